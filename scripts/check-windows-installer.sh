#!/bin/sh
# The installer under wine: a silent install (/S) puts the screen saver and its notes in
# %LOCALAPPDATA%\Programs\Vandrel, lists the uninstaller in Apps & features and makes
# Vandrel the screen saver, with screen saving on; the silent uninstall removes every
# file and key it made and puts back the screen saver chosen before and whether screen
# saving was on. Both go through SystemParametersInfo, which writes ScreenSaveActive.
# Usage: check-windows-installer.sh BUILD-WINDOWS-FOLDER
. "$(dirname "$0")/windows-test-env.sh"
BUILD=$(cd "$1" && pwd)
SETUP=$(ls "$BUILD"/vandrel-setup-*.exe | head -n 1)
[ -f "$SETUP" ] || fail "no installer in $BUILD"
# No X display: with one, wine answers SPI_GETSCREENSAVEACTIVE from the X server's own
# screen saver, not from the user's setting as Windows does.
init_prefix
DESKTOP='HKCU\Control Panel\Desktop'
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel'
query() { "$WINE" reg query "$@" 2>/dev/null | tr -d '\r'; }
exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }

# Asked again when a loaded machine's wine answers nothing the first time.
folder=""
for _ in 1 2 3 4 5; do
    local_appdata=$("$WINE" cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
    case $local_appdata in
    *%* | "") ;;
    *) folder=$("$WINE" winepath -u "$local_appdata\\Programs\\Vandrel" 2>/dev/null | tr -d '\r') ;;
    esac
    [ -n "$folder" ] && break
    sleep 1
done
[ -n "$folder" ] || fail "cannot find %LOCALAPPDATA% in the prefix (wine said '$local_appdata')"

# Reads a Control Panel\Desktop value, or "none" where there is none.
desktop_value() {
    value=$(query "$DESKTOP" /v "$1" | sed -n 's/.*REG_SZ *//p')
    printf '%s\n' "${value:-none}"
}

# True when wine's trace (FILE) shows SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, STATE)
# with SPIF_UPDATEINIFILE | SPIF_SENDCHANGE, the call that writes the user's profile and
# sends WM_SETTINGCHANGE to every window, and that it succeeded.
told_windows() {
    grep -q "SystemParametersInfo (17, $2, (nil), 3) ret 1" "$1"
}

install() {
    WINEDEBUG=+system "$WINE" "$SETUP" /S 2>"$WORK/install.trace" || fail "the silent install failed"
    "$WINESERVER" -w
    told_windows "$WORK/install.trace" 1 || fail "the install did not tell Windows (SystemParametersInfo SPI_SETSCREENSAVEACTIVE 1, change sent)"
    for f in vandrel.scr LICENSE.txt README.txt Uninstall.exe; do
        [ -f "$folder/$f" ] || fail "$f is not in $folder"
    done
    cmp "$folder/vandrel.scr" "$BUILD/vandrel.scr" || fail "the installed screen saver is not the one built"
    query "$DESKTOP" /v SCRNSAVE.EXE | grep -qi 'Programs\\Vandrel\\vandrel.scr' || fail "SCRNSAVE.EXE is not set"
    [ "$(desktop_value ScreenSaveActive)" = 1 ] || fail "the install did not turn screen saving on (ScreenSaveActive = $(desktop_value ScreenSaveActive))"
    query "$UNINSTALL" /v UninstallString | grep -q 'Uninstall.exe' || fail "no entry in Apps & features"
    query "$UNINSTALL" /v DisplayIcon | grep -qi 'Programs\\Vandrel\\vandrel.scr,0$' || fail "Apps & features does not show the screen saver's icon (DisplayIcon)"
    # Apps & features shows the size written: at least the screen saver's own, in KB.
    listed=$(query "$UNINSTALL" /v EstimatedSize | sed -n 's/.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p')
    scr_kb=$(( $(wc -c <"$BUILD/vandrel.scr") / 1024 ))
    [ -n "$listed" ] && [ $((0x$listed)) -ge "$scr_kb" ] || fail "Apps & features lists ${listed:+0x}$listed KB, the saver alone is $scr_kb KB"
    printf 'installed: %sand%s, ScreenSaveActive = %s\n' "$(ls "$folder" | tr '\n' ' ')" "$(query "$DESKTOP" /v SCRNSAVE.EXE | sed -n 's/ *REG_SZ */ = /p')" "$(desktop_value ScreenSaveActive)"
}

uninstall() {
    # The uninstaller copies itself away and runs from there; wait for the copy too.
    WINEDEBUG=+system "$WINE" "$folder/Uninstall.exe" /S 2>"$WORK/uninstall.trace" || fail "the silent uninstall failed"
    "$WINESERVER" -w
    told_windows "$WORK/uninstall.trace" "$1" || fail "the uninstall did not tell Windows (SystemParametersInfo SPI_SETSCREENSAVEACTIVE $1, change sent)"
    [ -e "$folder" ] && fail "the uninstall left $(ls -A "$folder")"
    exists "$UNINSTALL" && fail "the uninstall left its Apps & features entry"
    exists 'HKCU\Software\Vandrel' && fail "the uninstall left HKCU\\Software\\Vandrel"
    after=$(find "$WINEPREFIX/drive_c" | sort)
    left=$(printf '%s\n' "$before" "$after" | sort | uniq -u | grep -v -i -e '/temp' -e '/windows/' || true)
    [ -z "$left" ] || fail "the uninstall left files: $left"
    "$WINE" reg export HKCU "$WORK/after.reg" >/dev/null
    added=$(diff "$WORK/before.reg" "$WORK/after.reg" | grep '^>' | grep -i -e vandrel -e 'uninstall' || true)
    [ -z "$added" ] || fail "the uninstall left registry entries: $added"
}

# One install and uninstall. SAVER: the one chosen before, or "none"; ACTIVE: screen saving
# on (1) or off (0) before; SINCE: what happens while Vandrel is the saver ("-", "off": the
# user turns screen saving off, "reinstall": the installer runs again); ACTIVE_AFTER:
# screen saving after the uninstall.
round() {
    saver=$1 active=$2 since=$3 active_after=$4
    if [ "$saver" = none ]; then
        "$WINE" reg delete "$DESKTOP" /v SCRNSAVE.EXE /f >/dev/null 2>&1
    else
        "$WINE" reg add "$DESKTOP" /v SCRNSAVE.EXE /d "$saver" /f >/dev/null
    fi
    "$WINE" reg add "$DESKTOP" /v ScreenSaveActive /d "$active" /f >/dev/null
    printf 'before: SCRNSAVE.EXE = %s, ScreenSaveActive = %s\n' "$saver" "$active"
    rm -f "$WORK/before.reg" "$WORK/after.reg"
    before=$(find "$WINEPREFIX/drive_c" | sort)
    "$WINE" reg export HKCU "$WORK/before.reg" >/dev/null
    install
    case $since in
    off)
        "$WINE" reg add "$DESKTOP" /v ScreenSaveActive /d 0 /f >/dev/null
        echo "turned off since: ScreenSaveActive = 0"
        ;;
    reinstall) install ;;
    esac
    uninstall "$active_after"
    [ "$(desktop_value SCRNSAVE.EXE)" = "$saver" ] || fail "the screen saver chosen before is not back: SCRNSAVE.EXE = $(desktop_value SCRNSAVE.EXE), was $saver"
    [ "$(desktop_value ScreenSaveActive)" = "$active_after" ] || fail "after the uninstall ScreenSaveActive = $(desktop_value ScreenSaveActive), not $active_after"
    printf "uninstalled: no file or key of Vandrel's left, SCRNSAVE.EXE = %s, ScreenSaveActive = %s\n" "$saver" "$active_after"
}

# A saver chosen before; none chosen with screen saving off, and on (as on a new Windows
# account); screen saving turned off by the user since the install, which stays off; and
# an install over the installed one, which keeps what the first install found.
round 'C:\windows\system32\before.scr' 1 - 1
round none 0 - 0
round none 1 - 1
round 'C:\windows\system32\before.scr' 1 off 0
round none 0 reinstall 0
echo "Windows installer checks passed"
