#!/bin/sh
# Re-runs the three generators into a fresh folder and fails if anything they make
# differs from what is committed: resources/ and the generated sources must match
# their generators byte for byte.
set -eu
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-generated-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$src/tools" "$work/tools"
mkdir -p "$work/resources/bitmaps" "$work/resources/sounds" "$work/world" "$work/installer"
python3 "$work/tools/sprites/generate.py" "$work" >/dev/null
python3 "$work/tools/sounds/make_sounds.py" "$work/resources/sounds" >/dev/null
python3 "$work/tools/finale_path/make_path.py" >/dev/null
status=0
for made in "$work"/resources/bitmaps/* "$work"/resources/sounds/* \
            "$work/world/sprite_frames.cpp" "$work/world/sprite_frames.h" "$work/world/finale_path.h" \
            "$work/resources/vandrel.ico" "$work/installer/welcome.bmp"; do
    rel=${made#"$work"/}
    if ! cmp -s "$made" "$src/$rel"; then
        echo "generated file differs from its generator's output: $rel"
        status=1
    fi
done
for kept in "$src"/resources/bitmaps/* "$src"/resources/sounds/*; do
    rel=${kept#"$src"/}
    [ -e "$work/$rel" ] || { echo "no generator makes: $rel"; status=1; }
done
[ $status -eq 0 ] && echo "generated files match their generators"
exit $status
