#!/bin/sh
# Runs two builds of the saver side by side, each as `vandrel --root` on its own Xvfb, with
# the same settings (a settings file in a temporary folder), and reports for each:
# CPU seconds per minute (user + system, from /proc/PID/stat), peak memory (VmHWM), the
# time from exec to the first frame handed to the window, the X server's CPU, and the
# main thread's wake-ups per second (its voluntary context switches: each is a sleep that
# ends in a wake-up). CPU, the X server's CPU and wake-ups are counted over SECONDS after
# a warm-up of WARMUP seconds (default 5), so the start-up is not in them.
#   bench/measure_window.sh BEFORE_BINARY AFTER_BINARY [SIZE] [SECONDS] [DISPLAY_A] [DISPLAY_B]
# SIZE defaults to 1920x1080, SECONDS to 60, the displays to :60 and :61. Extra saver
# options can be given in VANDREL_ARGS for both, or BEFORE_ARGS and AFTER_ARGS for one
# (for example AFTER_ARGS="--scale 1" where only the newer build knows the option).
# The machine's load moves every figure: compare the two builds of one run, and repeat.
set -eu
before=$1
after=$2
size=${3:-1920x1080}
seconds=${4:-60}
dispA=${5:-:60}
dispB=${6:-:61}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-measure.XXXXXX")
pids=""
cleanup() {
    for p in $pids; do kill "$p" 2>>"$work/cleanup.log" || true; done
    sleep 0.3
    for p in $pids; do kill -9 "$p" 2>>"$work/cleanup.log" || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cc -O2 -shared -fPIC -o "$work/probe.so" "$here/first_frame_probe.c" -ldl
mkdir -p "$work/config/vandrel"
cat >"$work/config/vandrel/settings.ini" <<'EOF'
[Vandrel Screensaver]
Number of People=150
Armageddon time=120
Darken amount=20
Footprint amount=100
Sound Effects=1
Blacken Screen=0
Show Plinth=1
EOF
ticks=$(getconf CLK_TCK)

# start_x DISPLAY NAME: an Xvfb of SIZE with a grey desktop, its pid in $work/NAME.xpid.
start_x() {
    Xvfb "$1" -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/$2.xlog" 2>&1 &
    echo $! >"$work/$2.xpid"
    pids="$pids $!"
    for _ in $(seq 50); do
        DISPLAY=$1 xdpyinfo >"$work/$2.xdpyinfo" 2>&1 && break
        sleep 0.1
    done
    DISPLAY=$1 xsetroot -solid '#4a6d8c' 2>>"$work/$2.xlog" || true
}

# start_saver DISPLAY NAME BINARY ARGS: records the exec time, then execs the saver.
start_saver() {
    HOME="$work" XDG_CONFIG_HOME="$work/config" DISPLAY=$1 SDL_AUDIODRIVER=dummy LD_PRELOAD="$work/probe.so" \
        VANDREL_PROBE_FILE="$work/$2.frames" \
        sh -c 'date +%s.%N >"$0"; exec "$@"' "$work/$2.exec" "$3" --root $4 \
        >"$work/$2.log" 2>&1 &
    echo $! >"$work/$2.pid"
    pids="$pids $!"
}

cpu_seconds() { # PID: user + system seconds so far
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / t }' "/proc/$1/stat"
}

main_switches() { # PID: voluntary context switches of the process's main thread so far
    awk '/^voluntary_ctxt_switches:/ { print $2 }' "/proc/$1/task/$1/status"
}

start_x "$dispA" before
start_x "$dispB" after
# A second apart, so the two start-ups do not compete for the processor.
start_saver "$dispA" before "$before" "${BEFORE_ARGS:-${VANDREL_ARGS:-}}"
sleep 1
start_saver "$dispB" after "$after" "${AFTER_ARGS:-${VANDREL_ARGS:-}}"
warmup=${WARMUP:-5}
sleep "$warmup"
# The counters at the end of the warm-up: NAME.start holds "cpu xcpu switches time".
for name in before after; do
    if [ -d "/proc/$(cat "$work/$name.pid")" ]; then
        echo "$(cpu_seconds "$(cat "$work/$name.pid")") $(cpu_seconds "$(cat "$work/$name.xpid")")" \
            "$(main_switches "$(cat "$work/$name.pid")") $(date +%s.%N)" >"$work/$name.start"
    fi
done
sleep "$seconds"

report() { # NAME BINARY
    pid=$(cat "$work/$1.pid")
    xpid=$(cat "$work/$1.xpid")
    if [ ! -d "/proc/$pid" ]; then
        echo "$1: the saver exited early:"
        cat "$work/$1.log"
        return
    fi
    read -r cpu0 xcpu0 switches0 time0 <"$work/$1.start"
    cpu=$(awk -v a="$cpu0" -v b="$(cpu_seconds "$pid")" 'BEGIN { printf "%.2f", b - a }')
    xcpu=$(awk -v a="$xcpu0" -v b="$(cpu_seconds "$xpid")" 'BEGIN { printf "%.2f", b - a }')
    switches=$(($(main_switches "$pid") - switches0))
    elapsed=$(awk -v start="$time0" -v now="$(date +%s.%N)" 'BEGIN { printf "%.2f", now - start }')
    wakeups=$(awk -v n="$switches" -v s="$elapsed" 'BEGIN { printf "%.1f", n / s }')
    hwm=$(awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")
    first=""
    if [ -s "$work/$1.frames" ]; then
        first=$(awk -v start="$(cat "$work/$1.exec")" 'NR == 1 { printf "%.0f", ($2 - start) * 1000 }' "$work/$1.frames")
    fi
    perMinute=$(awk -v c="$cpu" -v s="$elapsed" 'BEGIN { printf "%.2f", c * 60 / s }')
    xPerMinute=$(awk -v c="$xcpu" -v s="$elapsed" 'BEGIN { printf "%.2f", c * 60 / s }')
    echo "$1 ($2, $size, ${elapsed} s): CPU $perMinute s/min, VmHWM $hwm MB, exec to first frame ${first:-?} ms," \
        "main-thread wake-ups $wakeups/s; Xvfb CPU $xPerMinute s/min"
}
report before "$before"
report after "$after"
