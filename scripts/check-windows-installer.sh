#!/bin/sh
# The installer under wine: a silent install (/S) puts the screen saver and its notes in
# %LOCALAPPDATA%\Programs\Vandrel, lists the uninstaller in Apps & features and makes
# Vandrel the screen saver; the silent uninstall removes every file and key it made and
# puts back the screen saver chosen before.
# Usage: check-windows-installer.sh BUILD-WINDOWS-FOLDER
. "$(dirname "$0")/windows-test-env.sh"
BUILD=$(cd "$1" && pwd)
SETUP=$(ls "$BUILD"/vandrel-setup-*.exe | head -n 1)
[ -f "$SETUP" ] || fail "no installer in $BUILD"
init_prefix
DESKTOP='HKCU\Control Panel\Desktop'
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel'
query() { "$WINE" reg query "$@" 2>/dev/null | tr -d '\r'; }
exists() { "$WINE" reg query "$1" >/dev/null 2>&1; }

"$WINE" reg add "$DESKTOP" /v SCRNSAVE.EXE /d 'C:\windows\system32\before.scr' /f >/dev/null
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
before=$(find "$WINEPREFIX/drive_c" | sort)
"$WINE" reg export HKCU "$WORK/before.reg" >/dev/null

"$WINE" "$SETUP" /S || fail "the silent install failed"
"$WINESERVER" -w
for f in vandrel.scr LICENSE.txt README.txt Uninstall.exe; do
    [ -f "$folder/$f" ] || fail "$f is not in $folder"
done
cmp "$folder/vandrel.scr" "$BUILD/vandrel.scr" || fail "the installed screen saver is not the one built"
query "$DESKTOP" /v SCRNSAVE.EXE | grep -qi 'Programs\\Vandrel\\vandrel.scr' || fail "SCRNSAVE.EXE is not set"
query "$UNINSTALL" /v UninstallString | grep -q 'Uninstall.exe' || fail "no entry in Apps & features"
# Apps & features shows the size written: at least the screen saver's own, in KB.
listed=$(query "$UNINSTALL" /v EstimatedSize | sed -n 's/.*REG_DWORD *0x\([0-9a-fA-F]*\).*/\1/p')
scr_kb=$(( $(wc -c <"$BUILD/vandrel.scr") / 1024 ))
[ -n "$listed" ] && [ $((0x$listed)) -ge "$scr_kb" ] || fail "Apps & features lists ${listed:+0x}$listed KB, the saver alone is $scr_kb KB"
printf 'installed: %sand%s\n' "$(ls "$folder" | tr '\n' ' ')" "$(query "$DESKTOP" /v SCRNSAVE.EXE | sed -n 's/ *REG_SZ */ = /p')"

# The uninstaller copies itself away and runs from there; wait for the copy too.
"$WINE" "$folder/Uninstall.exe" /S || fail "the silent uninstall failed"
"$WINESERVER" -w
[ -e "$folder" ] && fail "the uninstall left $(ls -A "$folder")"
exists "$UNINSTALL" && fail "the uninstall left its Apps & features entry"
exists 'HKCU\Software\Vandrel' && fail "the uninstall left HKCU\\Software\\Vandrel"
query "$DESKTOP" /v SCRNSAVE.EXE | grep -q 'before.scr' || fail "the screen saver chosen before is not back"
after=$(find "$WINEPREFIX/drive_c" | sort)
left=$(printf '%s\n' "$before" "$after" | sort | uniq -u | grep -v -i -e '/temp' -e '/windows/' || true)
[ -z "$left" ] || fail "the uninstall left files: $left"
"$WINE" reg export HKCU "$WORK/after.reg" >/dev/null
added=$(diff "$WORK/before.reg" "$WORK/after.reg" | grep '^>' | grep -i -e vandrel -e 'uninstall' || true)
[ -z "$added" ] || fail "the uninstall left registry entries: $added"
echo "uninstalled: no file or key of Vandrel's left, the earlier screen saver back"
echo "Windows installer checks passed"
