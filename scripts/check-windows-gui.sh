#!/bin/sh
# The Windows screen saver under wine on an Xvfb display of its own, as a user meets it:
#   /s  over a known desktop picture shows people within 2 s, survives a 1-pixel nudge of
#       the mouse and closes within 1 s of a 50-pixel move;
#   /c  shows the configuration dialog; OK writes the seven values, Cancel writes nothing;
#       at 192 DPI its pictures are drawn at twice their size;
#   /p  inside a 152 x 112 child of another program's window runs by the preview rules and
#       ends with that window.
# Screenshots are left in $VANDREL_SHOTS when it names a folder.
# Usage: check-windows-gui.sh BUILD-WINDOWS-FOLDER
. "$(dirname "$0")/windows-test-env.sh"
BUILD=$(cd "$1" && pwd)
SCR="$BUILD/vandrel.scr"
REPORT="$WORK/report.txt"
export VANDREL_REPORT="Z:$REPORT"
KEY='HKCU\Software\Vandrel\Vandrel Screensaver'

start_display 1024x768
init_prefix
shot() {
    import -window root "$WORK/$1.png"
    [ -n "${VANDREL_SHOTS:-}" ] && cp "$WORK/$1.png" "$VANDREL_SHOTS/"
    return 0
}
# Waits up to $2 seconds for the report to hold a line matching $1.
wait_report() {
    start=$(now)
    while ! grep -q "$1" "$REPORT" 2>/dev/null; do
        holds "$(elapsed "$start") > $2" && return 1
        sleep 0.05
    done
}

# ---- /s over a known desktop picture -------------------------------------------------
convert -size 1024x768 gradient:'#3060a0-#a0c0e0' -fill '#f0d020' -draw 'rectangle 100,100 400,300' \
    -fill '#c03030' -draw 'circle 700,500 800,500' "BMP3:$WORK/desktop.bmp"
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /d "Z:$WORK/desktop.bmp" /f >/dev/null
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v WallpaperStyle /d 2 /f >/dev/null
"$WINESERVER" -w
# Wine shows the wallpaper, and lets a program copy the screen, in a desktop window of its own.
"$WINE" explorer /desktop=vandrel,1024x768 "$SCR" /s >"$WORK/saver.log" 2>&1 &
wait_report '^mode=fullscreen' 30 || fail "/s did not start"
sleep 2
shot fullscreen
grep -q '^mode=fullscreen window=1024x768 scene=1024x768 scale=1 people=150 sound=1 blacken=0' "$REPORT" ||
    fail "/s took other settings: $(cat "$REPORT")"
# The picture is the desktop's (most pixels unchanged) with people on it (a few hundred changed).
convert "$WORK/desktop.bmp" "$WORK/desktop.png"
changed=$(compare -metric AE -fuzz 6% "$WORK/fullscreen.png" "$WORK/desktop.png" null: 2>&1 | cut -d' ' -f1)
echo "/s after 2 s: $changed of 786432 pixels differ from the desktop picture"
[ "$changed" -gt 300 ] || fail "/s shows no people after 2 s"
[ "$changed" -lt 200000 ] || fail "/s does not show the desktop picture"

xdotool mousemove 512 384
sleep 0.5
xdotool mousemove_relative 1 0
sleep 1.5
grep -q '^frames=' "$REPORT" && fail "/s closed on a 1-pixel mouse move"
moved=$(now)
xdotool mousemove_relative 50 0
wait_report '^frames=' 5 || fail "/s did not close on a 50-pixel mouse move"
took=$(elapsed "$moved")
echo "/s closed $took s after a 50-pixel move; $(grep '^frames=' "$REPORT")"
holds "$took < 1" || fail "/s took $took s to close"
rate=$(sed -n 's/.*rate=\([0-9.]*\).*/\1/p' "$REPORT")
holds "$rate > 31 && $rate < 35" || fail "frame rate $rate Hz, not 33"
"$WINESERVER" -w

# ---- /c: the dialog, OK and Cancel ----------------------------------------------------
# Opens the dialog, presses $1 (keys) in it, and waits for it to close.
dialog() {
    "$WINE" "$SCR" /c >"$WORK/dialog.log" 2>&1 &
    pid=$!
    window=$(timeout 30 xdotool search --sync --name '^Vandrel Screensaver$' | head -n 1)
    [ -n "$window" ] || fail "/c shows no dialog"
    sleep 0.5
    [ -n "${2:-}" ] && shot "$2"
    xdotool windowfocus --sync "$window"
    for k in $1; do
        case $k in
        help)  # the help window is up: look at it, then give it the keys
            help=$(timeout 10 xdotool search --sync --name '^Vandrel Screensaver Help$' | head -n 1)
            [ -n "$help" ] || fail "Help shows no help window"
            sleep 0.5
            shot help
            xdotool windowfocus --sync "$help"
            ;;
        *)
            xdotool key "$k"
            sleep 0.3
            ;;
        esac
        # After the help window closes, the dialog takes the keys again.
        if [ "$k" = Return ]; then
            for _ in $(seq 30); do
                xdotool search --name '^Vandrel Screensaver Help$' >/dev/null || break
                sleep 0.1
            done
            xdotool search --name '^Vandrel Screensaver Help$' >/dev/null && fail "Enter left the help window open"
            xdotool windowfocus --sync "$window"
        fi
    done
    for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null && fail "the dialog did not close on $1"
    "$WINESERVER" -w
}
value() { "$WINE" reg query "$KEY" /v "$1" 2>/dev/null | sed -n "s/.*REG_DWORD *0x\([0-9a-f]*\).*/\1/p"; }

dialog "Right alt+o" dialog  # the people bar has the focus: one step right, then OK
for name in "Number of People:97" "Armageddon time:78" "Darken amount:14" "Footprint amount:64" \
    "Sound Effects:1" "Blacken Screen:0" "Show Plinth:1"; do
    got=$(value "${name%:*}")
    [ "$got" = "${name#*:}" ] || fail "after OK, ${name%:*} is '$got', not 0x${name#*:}"
done
echo "/c: OK wrote the seven values (Number of People 150 -> 151)"
dialog "Right Right alt+h help Return alt+c"
[ "$(value 'Number of People')" = 97 ] || fail "Cancel wrote Number of People"
echo "/c: the help window opened and closed; Cancel wrote nothing"

# ---- /c on a 192-DPI monitor: the dialog's frames grow with its font, and its pictures
# are drawn at the monitor's scale to fill them (the banner's blue-green sky counted) ----
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
"$WINESERVER" -k
bluegreen() { convert "$1" -colorspace sRGB -fx '(b > r + 0.15 && g > r + 0.08) ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:; }
dialog "alt+c" dialog-192dpi
banner=$(bluegreen "$(dirname "$0")/../resources/bitmaps/157.bmp")
shown=$(bluegreen "$WORK/dialog-192dpi.png")
holds "$shown >= 3 * $banner" ||
    fail "at 192 DPI the dialog's banner is not drawn larger: $shown blue-green pixels, the picture has $banner"
echo "/c at 192 DPI: the banner drawn at twice its size ($shown blue-green pixels, the picture $banner)"

# ---- /s on a 192-DPI monitor: the scene at half the size, each pixel drawn 2 x 2; a key
# closes it ---------------------------------------------------------------------------
: >"$REPORT"
"$WINESERVER" -k
"$WINE" explorer /desktop=vandrel,1024x768 "$SCR" /s >"$WORK/saver.log" 2>&1 &
wait_report '^mode=fullscreen' 30 || fail "/s did not start at 192 DPI"
grep -q 'window=1024x768 scene=512x384 scale=2' "$REPORT" || fail "at 192 DPI: $(cat "$REPORT")"
sleep 1
shot fullscreen-192dpi
xdotool key space
wait_report '^frames=' 5 || fail "/s did not close on a key"
echo "/s at 192 DPI: $(head -n 1 "$REPORT"); closed by a key"
"$WINE" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null
"$WINESERVER" -k

# ---- /p inside another program's 152 x 112 window ---------------------------------------
: >"$REPORT"
"$WINE" "$BUILD/vandrel-preview-parent.exe" "Z:$SCR" 152 112 3 ||
    fail "the preview did not end with its window"
grep -q '^mode=preview window=152x112 scene=152x112 scale=1 people=10 sound=0 blacken=1 darken=0 footprints=0' \
    "$REPORT" || fail "the preview did not take the preview rules: $(cat "$REPORT")"
grep -q '^frames=' "$REPORT" || fail "the preview did not run"
echo "/p: $(head -n 1 "$REPORT"); $(grep '^frames=' "$REPORT")"
echo "Windows screen saver checks passed"
