#!/bin/sh
# Runs a Windows program under wine in a wine prefix of its own, made inside a temporary
# folder and removed with it afterwards, so nothing of the user's wine setup is read or
# changed. No display (a test needs none) unless VANDREL_WINE_DISPLAY names one; the
# downloads wine would offer (Mono, Gecko) are turned off. Exits with the program's status.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-wine-XXXXXX") || exit 1
export WINEPREFIX="$dir/prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
server=/usr/lib/wine/wineserver64
[ -x "$server" ] || server=$(command -v wineserver)
cleanup() {
    "$server" -k >/dev/null 2>&1
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [ -n "${VANDREL_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$VANDREL_WINE_DISPLAY"
else
    unset DISPLAY WAYLAND_DISPLAY
fi
"$wine" "$@"
status=$?
"$server" -w >/dev/null 2>&1
exit $status
