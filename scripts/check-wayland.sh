#!/bin/sh
# The saver under a real Wayland compositor: headless sway (no GPU, no input devices),
# run as an unprivileged user, driven with a virtual pointer and wtype, looked at with grim.
#   check-wayland.sh BUILD_DIR fullscreen    --fullscreen through SDL's Wayland driver
#   check-wayland.sh BUILD_DIR layer-shell   --layer-shell on two outputs of different sizes
# Exits 77 (a skip) with a message when sway cannot run here; 0 when every check holds.
set -u
BUILD=$(cd "$1" && pwd)
HERE=$(cd "$(dirname "$0")" && pwd)
WHAT=$2
SKIP=77

say() { echo "check-wayland: $*"; }
for tool in sway grim wtype foot; do
    command -v $tool >/dev/null 2>&1 || { say "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit $SKIP; }
done
[ -x "$BUILD/frontend/vandrel" ] || { say "no program at $BUILD/frontend/vandrel"; exit 1; }
[ -x "$BUILD/frontend/wayland/vandrel-test-pointer" ] || { say "no test pointer tool (build vandrel-test-pointer)"; exit 1; }

# Everything lives in a folder of our own; sway refuses to run as root, so as root the
# compositor and its clients run as nobody, in a runtime folder nobody owns.
ROOT=$(mktemp -d /tmp/vandrel-wl-check.XXXXXX)
chmod 755 "$ROOT"
# The clients run as nobody and start in the working folder (foot runs its command there),
# which nobody may not enter (a checkout under /root): work from our own folder instead.
cd "$ROOT"
SWAY_PID=""
cleanup() {
    [ -n "$SWAY_PID" ] && kill "$SWAY_PID" 2>/dev/null
    [ -n "${POINTER_PID:-}" ] && kill "$POINTER_PID" 2>/dev/null
    sleep 0.2
    rm -rf "$ROOT"
}
trap cleanup EXIT INT TERM
mkdir -p "$ROOT/bin" "$ROOT/run" "$ROOT/home/.config/vandrel" "$ROOT/home/shots"
SHOTS=$ROOT/home/shots  # screenshots, written by the compositor's user
cp "$BUILD/frontend/vandrel" "$BUILD/frontend/wayland/vandrel-test-pointer" "$ROOT/bin/"
printf '[Vandrel Screensaver]\nSound Effects=0\n' >"$ROOT/home/.config/vandrel/settings.ini"
chmod 700 "$ROOT/run"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$ROOT/run" "$ROOT/home"
    AS="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
else
    AS=""
fi
SOCKET=vandrel-wl-$$
# The clients' environment: the compositor's socket under our own name.
run_as() {
    $AS env -i PATH=/usr/bin:/bin HOME="$ROOT/home" XDG_RUNTIME_DIR="$ROOT/run" XDG_CONFIG_HOME="$ROOT/home/.config" \
        WAYLAND_DISPLAY=$SOCKET SDL_AUDIODRIVER=dummy "$@"
}
# The same in the background, the client itself in LAST_PID (not a shell around it).
run_as_bg() {
    (exec $AS env -i PATH=/usr/bin:/bin HOME="$ROOT/home" XDG_RUNTIME_DIR="$ROOT/run" \
        XDG_CONFIG_HOME="$ROOT/home/.config" WAYLAND_DISPLAY=$SOCKET SDL_AUDIODRIVER=dummy "$@") &
    LAST_PID=$!
}

# $1: number of headless outputs; the rest: lines of sway's configuration.
start_sway() {
    outputs=$1
    shift
    printf '%s\n' "$@" >"$ROOT/sway.conf"
    chmod 644 "$ROOT/sway.conf"
    $AS env -i PATH=/usr/bin:/bin HOME="$ROOT/home" XDG_RUNTIME_DIR="$ROOT/run" WLR_BACKENDS=headless \
        WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=$outputs \
        sway -c "$ROOT/sway.conf" >"$ROOT/sway.log" 2>&1 &
    SWAY_PID=$!
    for _ in $(seq 50); do
        sock=$(ls "$ROOT/run" 2>/dev/null | grep -E '^wayland-[0-9]+$' | head -1)
        if [ -n "$sock" ]; then
            ln -s "$ROOT/run/$sock" "$ROOT/run/$SOCKET"
            sleep 0.5
            return 0
        fi
        kill -0 $SWAY_PID 2>/dev/null || break
        sleep 0.1
    done
    say "SKIP: headless sway did not start here:"
    tail -5 "$ROOT/sway.log"
    exit $SKIP
}

# The virtual pointer, fed through a FIFO so it stays on the seat between commands.
start_pointer() {
    mkfifo "$ROOT/pointer.in"
    chmod 666 "$ROOT/pointer.in"
    run_as "$ROOT/bin/vandrel-test-pointer" <"$ROOT/pointer.in" >"$ROOT/pointer.out" 2>&1 &
    POINTER_PID=$!
    exec 9>"$ROOT/pointer.in"
    sleep 0.3
}
pointer() {
    echo "$*" >&9
    sleep 0.3
}

# Waits up to $2 tenths of a second for process $1 to end; true when it did, with
# ENDED_AFTER the tenths it took. (Limits are generous so a loaded machine does not fail
# them; the times are reported.)
ended_within() {
    ENDED_AFTER=0
    for _ in $(seq "$2"); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
        ENDED_AFTER=$((ENDED_AFTER + 1))
    done
    return 1
}

FAILED=0
fail() {
    say "FAIL: $*"
    FAILED=1
}

. "$HERE/check-wayland-cases.sh"
case "$WHAT" in
fullscreen) check_fullscreen ;;
layer-shell) check_layer_shell ;;
*) say "unknown check '$WHAT'"; exit 2 ;;
esac
[ $FAILED -eq 0 ] && say "all checks hold ($WHAT)"
exit $FAILED
