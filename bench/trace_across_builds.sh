#!/bin/sh
# Builds the source tree three ways (Release, RelWithDebInfo, -O3 -march=native), runs the
# same seeded headless scene with each and compares the traces and snapshots: the scene's
# results must not depend on build flags.
#   bench/trace_across_builds.sh [SOURCE_DIR] [SEED] [TICKS] [SIZE]
# Builds go into a temporary folder that is removed at the end (KEEP=1 keeps it).
set -eu
src=$(cd "${1:-$(dirname "$0")/..}" && pwd)
seed=${2:-3}
ticks=${3:-4000}
size=${4:-1024x768}
jobs=${JOBS:-6}
work=$(mktemp -d "${TMPDIR:-/tmp}/vandrel-flags.XXXXXX")
[ "${KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT

build() { # name, build type, extra C++ flags for that type
    name=$1; type=$2; flags=$3
    set -- -S "$src" -B "$work/$name" -DCMAKE_BUILD_TYPE="$type" -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF
    if [ -n "$flags" ]; then
        upper=$(echo "$type" | tr '[:lower:]' '[:upper:]')
        set -- "$@" "-DCMAKE_CXX_FLAGS_$upper=$flags"
    fi
    cmake "$@" >"$work/$name.log" 2>&1
    cmake --build "$work/$name" -j"$jobs" --target vandrel >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
    mkdir -p "$work/cfg-$name"
    XDG_CONFIG_HOME="$work/cfg-$name" "$work/$name/frontend/vandrel" --headless --size "$size" --ticks "$ticks" \
        --seed "$seed" --trace "$work/$name.jsonl" --snapshot "$work/$name.png" >"$work/$name.out"
}

build release Release ""
build relwithdebinfo RelWithDebInfo ""
build native Release "-O3 -march=native -DNDEBUG"

status=0
for other in relwithdebinfo native; do
    if cmp -s "$work/release.jsonl" "$work/$other.jsonl" && cmp -s "$work/release.png" "$work/$other.png"; then
        echo "release and $other: same trace ($(wc -l <"$work/release.jsonl") ticks) and same snapshot"
    else
        line=$(diff "$work/release.jsonl" "$work/$other.jsonl" | sed -n 's/^\([0-9]*\).*/\1/p' | head -1)
        tick=$(sed -n "${line:-1}p" "$work/release.jsonl" | sed -n 's/.*"tick":\([0-9]*\).*/\1/p')
        if [ -n "$line" ]; then
            echo "release and $other: traces part at tick $tick"
        else
            echo "release and $other: same trace, snapshots differ"
        fi
        status=1
    fi
done
exit $status
