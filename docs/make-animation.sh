#!/bin/sh
# Makes docs/animation.webp, the moving picture at the top of the README, with the
# headless driver: seed 4 at 640x400 on the built-in test desktop with the default
# settings, one scene pixel per screen pixel. Every 4th frame from tick 3840 to 4320
# (play, a raid of the green tribe on the red one, then the first Armageddon: the
# line-up from tick 4000 and the start of the battle from 4200), shown at 80 ms a frame,
# about 1.5 times as fast as the saver runs; 121 frames, 9.7 seconds, looping.
# Encoded by img2webp (Debian package webp) as lossy WebP, quality 40, so that the file
# stays under 2 MB. The same build gives the same file byte for byte.
# Usage: docs/make-animation.sh [VANDREL [OUT.webp]]   (default: build/frontend/vandrel,
# docs/animation.webp)
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
vandrel=${1:-$src/build/frontend/vandrel}
out=${2:-$src/docs/animation.webp}
if ! command -v img2webp >/dev/null 2>&1; then
    echo "make-animation.sh needs img2webp: sudo apt-get install webp" >&2
    exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-animation-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/frames"
# A settings file of its own (so the user's settings do not leak in) and no display
# or desktop scale (so the automatic sprite size stays 1).
env -u DISPLAY -u GDK_SCALE "$vandrel" --headless --size 640x400 --seed 4 --settings "$work/settings.ini" \
    --ticks 4320 --frames "$work/frames" --frames-from 3840 --every 4
# The names sort by tick, so the shell's order is the film's.
if ! img2webp -loop 0 -lossy -q 40 -m 4 -d 80 "$work"/frames/frame-*.png -o "$work/animation.webp" \
    >"$work/img2webp.log" 2>&1; then
    cat "$work/img2webp.log" >&2
    exit 1
fi
mv "$work/animation.webp" "$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
