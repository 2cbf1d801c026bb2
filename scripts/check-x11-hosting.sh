#!/bin/sh
# Checks how the saver behaves as a daemon's hack on a real X server (Xvfb):
#   - closed standard streams: a start that fails, a silent start stopped by SIGTERM and
#     the settings dialog each end promptly with the right status;
#   - SIGTERM ends the saver by that signal, after its clean teardown;
#   - no D-Bus session bus is launched when DBUS_SESSION_BUS_ADDRESS is unset;
#   - a daemon's 1920x1080 window on a 5760x2160 screen (a 4K monitor beside a 1080p
#     one) runs at scale 1, not the whole screen's 2;
#   - a ~/.xscreensaver that is a link to /dev/zero, a FIFO or a 1 GB file: the saver
#     still starts, draws and stays under 64 MB.
# Usage: scripts/check-x11-hosting.sh BUILD_FOLDER   (needs Xvfb, xwininfo, xwd, python3)
# Times are reported; a run counts as hung only after several seconds, so a loaded
# machine does not fail it.
set -u
build=$1
vandrel="$build/frontend/vandrel"
dir=$(mktemp -d)
export SDL_AUDIODRIVER=dummy HOME="$dir/home" XDG_CONFIG_HOME="$dir/config"
mkdir -p "$HOME"
printf '[Vandrel Screensaver]\nSound Effects=0\n' > "$dir/settings.ini"
xvfb=""
helper=""
# Any bus a saver launched on this display (the very fault checked for) goes too.
stop_buses() {
    for p in $(pgrep -x dbus-daemon) $(pgrep -x dbus-launch); do
        if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
            echo "$p"
            kill "$p" 2>/dev/null
        fi
    done
}
cleanup() {
    stop_buses >/dev/null
    [ -n "$helper" ] && kill "$helper" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
# The server picks a free display number and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 5760x2160x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
xvfb=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$dir/display" ] || { echo "FAILED: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$dir/display")"
failures=0
say() {
    if [ "$1" = ok ]; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}
now_ms() { date +%s%3N; }
# Waits up to 10 s for process $1 (killing it then), started $2: sets status (or "hung")
# and took (milliseconds).
finish() {
    i=0
    while [ $i -lt 200 ] && [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" != Z ] && kill -0 "$1" 2>/dev/null; do
        sleep 0.05
        i=$((i + 1))
    done
    took=$(($(now_ms) - $2))
    if [ $i -ge 200 ]; then
        kill -KILL "$1" 2>/dev/null
        wait "$1" 2>/dev/null
        status=hung
        return
    fi
    wait "$1"
    status=$?
}
quick() { [ "$status" = "$1" ] && [ "$took" -le 5000 ]; }

# 1. Closed standard streams.
start=$(now_ms)
"$vandrel" --root --backdrop /nonexistent.png --settings "$dir/settings.ini" <&- >&- 2>&- &
finish $! "$start"
if quick 1; then say ok "closed streams, failed start: status 1 in $took ms"
else say no "closed streams, failed start: status $status after $took ms"; fi

SDL_AUDIODRIVER=no-such-driver "$vandrel" --root --sound --settings "$dir/settings.ini" <&- >&- 2>&- &
pid=$!
sleep 1.5
start=$(now_ms)
kill -TERM "$pid"
finish "$pid" "$start"
if quick 143; then say ok "closed streams, --sound without a device: SIGTERM ends it in $took ms"
else say no "closed streams, --sound without a device, then SIGTERM: status $status after $took ms"; fi

# GTK's warning on a system without its SVG loader, provoked with an empty loader list.
: > "$dir/no-loaders.cache"
GDK_PIXBUF_MODULE_FILE="$dir/no-loaders.cache" "$vandrel" --config --settings "$dir/settings.ini" 2>&- &
pid=$!
sleep 2
if kill -0 "$pid" 2>/dev/null && xwininfo -root -tree | grep -q '"Vandrel Screensaver"\|"Vandrel"'; then
    start=$(now_ms)
    kill -TERM "$pid"
    finish "$pid" "$start"
    if quick 143; then say ok "closed standard error, --config: the dialog shows and SIGTERM ends it in $took ms"
    else say no "closed standard error, --config: status $status after $took ms"; fi
else
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    say no "closed standard error, --config: the dialog did not show"
fi

# 2 and 3. A stop by SIGTERM, with no session bus address.
env -u DBUS_SESSION_BUS_ADDRESS "$vandrel" --root --settings "$dir/settings.ini" 2>"$dir/err" &
pid=$!
sleep 1.5
start=$(now_ms)
kill -TERM "$pid"
finish "$pid" "$start"
if quick 143 && [ ! -s "$dir/err" ]; then say ok "SIGTERM: ended by the signal in $took ms, nothing said"
else say no "SIGTERM: status $status after $took ms $(cat "$dir/err")"; fi
launched=$(stop_buses | tr '\n' ' ')
if [ -z "$launched" ]; then say ok "no D-Bus bus launched"; else say no "D-Bus processes launched:$launched"; fi

# 4. A daemon's window on one monitor of a wide screen: a plain 1920x1080 window made
# through libX11 stands in for the daemon's.
python3 -c '
import ctypes, sys, time
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
d = x.XOpenDisplay(None)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1920, 1080, 0, 0, 0)
x.XMapWindow(d, w)
x.XFlush(d)
print(hex(w), flush=True)
time.sleep(600)' > "$dir/target" &
helper=$!
sleep 1
target=$(cat "$dir/target")
# Counts the 2 x 2 blocks of the window that are not of one colour (a scale-2 scene has none).
mixed_blocks() {
    xwd -silent -id "$1" | python3 -c '
import struct, sys
d = sys.stdin.buffer.read()
h = struct.unpack(">25I", d[:100])
size, w, hgt, bpl, ncolors = h[0], h[4], h[5], h[12], h[19]
px = d[size + 12 * ncolors:]
def at(x, y): return px[y * bpl + 4 * x: y * bpl + 4 * x + 3]
print(sum(1 for y in range(0, hgt - 1, 2) for x in range(0, w - 1, 2)
          if not at(x, y) == at(x + 1, y) == at(x, y + 1) == at(x + 1, y + 1)))'
}
# Paints the window with its black background again, so the next run starts from nothing.
clear_window() {
    python3 -c '
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XClearWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
x.XClearWindow(d, int(sys.argv[1], 16))
x.XSync(d, 0)' "$1"
}
# Waits until the window holds some of the scene (up to 10 s): sets drawn and took.
wait_drawn() {
    start=$(now_ms)
    drawn=0
    while [ "${drawn:-0}" -eq 0 ] && [ $(($(now_ms) - start)) -lt 10000 ]; do
        sleep 0.5
        drawn=$(mixed_blocks "$1")
    done
    took=$(($(now_ms) - start))
}
if [ -n "$target" ]; then
    clear_window "$target"
    XSCREENSAVER_WINDOW=$target "$vandrel" --root --seed 3 --settings "$dir/settings.ini" &
    pid=$!
    wait_drawn "$target"
    mixed=$drawn
    kill -TERM "$pid"
    finish "$pid" "$(now_ms)"
    if [ "${mixed:-0}" -gt 0 ]; then say ok "1080p window on a 5760x2160 screen: scale 1 ($mixed mixed 2x2 blocks)"
    else say no "1080p window on a 5760x2160 screen: drawn at scale 2 (no mixed 2x2 blocks)"; fi
else
    say no "no window for the monitor test"
fi

# 5. Hostile ~/.xscreensaver files: the saver still starts and draws, under 64 MB.
hostile() {
    rm -f "$HOME/.xscreensaver"
    case $1 in
    zero) ln -s /dev/zero "$HOME/.xscreensaver" ;;
    fifo) mkfifo "$HOME/.xscreensaver" ;;
    huge) printf 'grabDesktopImages: False\n' > "$HOME/.xscreensaver" && truncate -s 1G "$HOME/.xscreensaver" ;;
    esac
}
for kind in zero fifo huge; do
    hostile $kind
    clear_window "$target"
    XSCREENSAVER_WINDOW=$target "$vandrel" --root --seed 3 --settings "$dir/settings.ini" 2>"$dir/err" &
    pid=$!
    wait_drawn "$target"
    drawn_after=$took
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
    kill -TERM "$pid"
    finish "$pid" "$(now_ms)"
    if [ "${drawn:-0}" -gt 0 ] && [ "${peak:-999999}" -lt 65536 ]; then
        say ok "~/.xscreensaver as $kind: drawn after $drawn_after ms, peak $peak kB: $(cat "$dir/err")"
    else
        say no "~/.xscreensaver as $kind: drawn blocks ${drawn:-none}, peak ${peak:-unknown} kB"
    fi
done
rm -f "$HOME/.xscreensaver"
[ "$failures" -eq 0 ]
