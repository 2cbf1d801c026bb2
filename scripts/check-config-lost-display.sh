#!/bin/sh
# Checks that the settings dialog says why it ends when its X server goes away.
# Usage: scripts/check-config-lost-display.sh PROGRAM DISPLAY_NUMBER   (needs Xvfb)
# Runs a private Xvfb on :DISPLAY_NUMBER, opens `PROGRAM --config` on it with a settings
# file in a fresh temporary folder, kills the server, and expects status 1 and one line.
set -u
program=$1
number=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[Vandrel Screensaver]\nNumber of People=177\n' > "$dir/settings.ini"
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
DISPLAY=":$number" "$program" --config --settings "$dir/settings.ini" 2> "$dir/err" &
dialog=$!
sleep 3
kill "$xvfb"
wait "$dialog"
status=$?
wait "$xvfb" 2>/dev/null
said=$(cat "$dir/err")
lines=$(grep -c . "$dir/err")
if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && echo "$said" | grep -q "lost the connection to the display"; then
    echo "ok: status $status, said: $said"
    exit 0
fi
echo "FAILED: status $status, said: $said"
exit 1
