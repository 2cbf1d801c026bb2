# Shared by the Windows checks (sourced): a temporary folder of the check's own holding
# a fresh wine prefix, removed with everything in it on exit; wine without its Mono and
# Gecko downloads; and, on request, an Xvfb display of its own from :60-:69.
set -u
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-check-XXXXXX") || exit 1
export WINEPREFIX="$WORK/prefix" WINEARCH=win64 WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="mscoree,mshtml="
WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine)
WINESERVER=/usr/lib/wine/wineserver64
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
XVFB_PID=""
unset DISPLAY WAYLAND_DISPLAY

finish() {
    "$WINESERVER" -k >/dev/null 2>&1
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap finish EXIT
trap 'exit 130' INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts Xvfb on the first free display of :60-:69 (WIDTHxHEIGHT) and exports DISPLAY.
start_display() {
    for n in 60 61 62 63 64 65 66 67 68 69; do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 "${1}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && export DISPLAY=":$n" && return 0
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        XVFB_PID=""
    done
    fail "no free X display in :60-:69"
}

# Makes the prefix (wine's first start takes a few seconds).
init_prefix() {
    "$WINE" wineboot -i >/dev/null 2>&1
    "$WINESERVER" -w
}

# Seconds since the epoch, with fractions.
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }'; }
# True when the arithmetic condition on numbers holds, e.g. holds "1.5 < 2".
holds() { awk "BEGIN { exit !($1) }"; }
