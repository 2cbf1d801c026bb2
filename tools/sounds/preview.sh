#!/bin/sh
# Renders the shipped sounds for listening and looking: OUT/all_sounds.wav (every
# sound in index order at 22050 Hz, 0.4 s apart), its spectrogram, a waveform strip
# per sound, and each sound's peak and RMS levels. Needs sox.
#
#     tools/sounds/preview.sh [OUT_DIR]      (default: build/sound_preview)
set -e
here=$(cd "$(dirname "$0")" && pwd)
sounds="$here/../../resources/sounds"
out=${1:-"$here/../../build/sound_preview"}
mkdir -p "$out/parts"
names="ATTACK1A ATTACK1B ATTACK1C ATTACK3A ATTACK3B ATTACK3C ATTACK99 CONVERT_SPELL CONVERT
CONVERT2 FIRECAST PUNCH1 PUNCH2 PUNCH3 PUNCH4 PUNCH5 PUNCH6 PUNCH7 PUNCH8 SWORDS1 SWORDS2
SWORDS3 SWORDS4 SWORDS5 WARLOOP SITESPELL LIGHTNING SWIRL"
sox -n -r 22050 -c 1 -b 16 "$out/parts/gap.wav" trim 0 0.4
set --
for n in $names; do
    sox "$sounds/WAV_$n.wav" -r 22050 -b 16 "$out/parts/$n.wav"
    set -- "$@" "$out/parts/$n.wav" "$out/parts/gap.wav"
    printf '%-14s' "$n"
    sox "$sounds/WAV_$n.wav" -n stats 2>&1 | awk '/^Pk lev dB|^RMS lev dB|^RMS Pk dB/ {printf "  %s %s %s %7s", $1, $2, $3, $4} END {print ""}'
done
sox "$@" "$out/all_sounds.wav"
sox "$out/all_sounds.wav" -n spectrogram -x 3000 -y 400 -z 80 -t "Vandrel sounds" -o "$out/all_sounds_spectrogram.png"
python3 "$here/waveform_png.py" "$out/all_sounds_waveforms.png" $(for n in $names; do echo "$sounds/WAV_$n.wav"; done)
python3 "$here/band_loudness.py" "$sounds"
echo "wrote $out/all_sounds.wav and its PNGs"
