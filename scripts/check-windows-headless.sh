#!/bin/sh
# One seed, one scene on both systems: the headless driver built for Windows, run under
# wine, writes the same trace bytes and the same snapshot pixels as the Linux program for
# the golden test's four cases. (The Windows snapshot is an uncompressed PNG, so the
# pixels are compared, not the files.)
# Usage: check-windows-headless.sh LINUX-VANDREL BUILD-WINDOWS-FOLDER
. "$(dirname "$0")/windows-test-env.sh"
LINUX=$1
HEADLESS="$(cd "$2" && pwd)/vandrel-headless.exe"
if [ ! -x "$LINUX" ]; then
    echo "SKIP: no Linux program at $LINUX (make build first)"
    exit 77
fi
init_prefix

# name size seed ticks demo settings (Name=value, comma-separated)
CASES="default 1024x768 1 3000 no -
armageddon 1920x1080 7 3000 no Armageddon_time=10
finale 1024x768 11 3200 yes -
blacken 800x600 3 2000 no Number_of_People=120,Darken_amount=50,Footprint_amount=50,Show_Plinth=0,Blacken_Screen=1"

echo "$CASES" | while read -r name size seed ticks demo settings; do
    ini="$WORK/$name.ini"
    key="Software\\Vandrel\\Check\\$name"
    echo "[Vandrel Screensaver]" >"$ini"
    "$WINE" reg add "HKCU\\$key" /f >/dev/null
    if [ "$settings" != - ]; then
        for pair in $(echo "$settings" | tr ',' ' '); do
            setting=$(echo "${pair%=*}" | tr '_' ' ')
            echo "$setting=${pair#*=}" >>"$ini"
            "$WINE" reg add "HKCU\\$key" /v "$setting" /t REG_DWORD /d "${pair#*=}" /f >/dev/null
        done
    fi
    demoFlag=""
    [ "$demo" = yes ] && demoFlag="--demo-finale"
    "$LINUX" --headless --size "$size" --seed "$seed" --ticks "$ticks" $demoFlag --settings "$ini" \
        --trace "$WORK/$name-linux.jsonl" --snapshot "$WORK/$name-linux.png" || fail "$name: the Linux run failed"
    "$WINE" "$HEADLESS" --headless --size "$size" --seed "$seed" --ticks "$ticks" $demoFlag --settings "$key" \
        --trace "Z:$WORK/$name-windows.jsonl" --snapshot "Z:$WORK/$name-windows.png" ||
        fail "$name: the Windows run failed"
    cmp "$WORK/$name-linux.jsonl" "$WORK/$name-windows.jsonl" || fail "$name: the traces differ"
    linux=$(convert "$WORK/$name-linux.png" rgb:- | sha256sum | cut -c1-16)
    windows=$(convert "$WORK/$name-windows.png" rgb:- | sha256sum | cut -c1-16)
    [ "$linux" = "$windows" ] || fail "$name: the final frames differ"
    echo "$name: $(wc -l <"$WORK/$name-linux.jsonl") trace lines and the final frame ($linux) the same"
done || exit 1
echo "The Windows headless driver matches the Linux program"
