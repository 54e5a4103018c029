#!/usr/bin/env bash
# Builds and runs the benchmark under Xvfb and on a headless Weston; prints a
# table and one JSON line for each, then their CPU per step side by side.
#   ./bench.sh           three runs of each measurement, medians (about a minute)
#   ./bench.sh --quick   a few seconds, once: a smoke check
#   ./bench.sh --soak [SECONDS]   four planets for a long while (300 s): memory flat, all still stepping
#   ./bench.sh --profile   where a step's CPU goes, by cause, on X11 and Wayland (perf, as root)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_preset ci
if [ "${1:-}" = "--soak" ]; then
    SOLAR_SOAK_SECONDS=${2:-300} QT_QPA_PLATFORM=offscreen build-ci/tests/tst_stress soak
    exit
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# Records each spell (the program with four planets, the bare hand-over, the
# hand-over in plain Qt) for its measured 5 s only, with call chains, then
# sorts the samples by cause.
profile() { # TARGET SERVER-WRAPPER...
    local target=$1 spell
    shift
    for spell in program bare qt; do
        rm -f "$runtime/ctl" "$runtime/ack"
        mkfifo "$runtime/ctl" "$runtime/ack"
        SOLAR_PERF_CONTROL=$runtime/ctl SOLAR_PERF_ACK=$runtime/ack XDG_RUNTIME_DIR=$runtime "$@" \
            perf record -q -e cpu-clock -F 4999 --call-graph dwarf,16384 -D -1 \
            --control="fifo:$runtime/ctl,$runtime/ack" -o "$runtime/$spell.data" \
            -- build-ci/bench/solar-bench --profile=$spell >"$runtime/$spell.cpu"
        perf script -i "$runtime/$spell.data" -F comm,tid,ip,sym,dso 2>/dev/null >"$runtime/$spell.script"
    done
    /usr/bin/python3 bench/profile.py "$runtime" "$target"
}
if [ "${1:-}" = "--profile" ]; then
    ensure_packages linux-perf
    echo "== X11 (Xvfb): CPU per step under the profiler, by cause"
    profile 1.3 tests/support/on-xvfb.sh
    echo "== Wayland (Weston, headless): CPU per step under the profiler, by cause"
    profile 1.5 tests/support/on-wayland.sh weston
    exit
fi
# A crash of the benchmark says where (the display tests' preloaded library).
crash_trace=LD_PRELOAD=$PWD/build-ci/tests/libsolar_crash_trace.so
echo "== X11 (Xvfb)"
env "$crash_trace" XDG_RUNTIME_DIR="$runtime" tests/support/on-xvfb.sh build-ci/bench/solar-bench "$@" | tee "$runtime/x11"
echo "== Wayland (Weston, headless)"
env "$crash_trace" tests/support/on-wayland.sh weston build-ci/bench/solar-bench "$@" | tee "$runtime/wayland"
# The two runs' CPU per step side by side: the goal is Wayland within 1.2 x of X11.
python3 - "$runtime/x11" "$runtime/wayland" <<'EOF'
import json, sys
x11, wayland = (json.loads(open(path).read().splitlines()[-1])["CPU per step"]["value"] for path in sys.argv[1:])
ratio = wayland / x11
print("CPU per step, Wayland to X11: %.1f / %.1f us, ratio %.3f (target <= 1.2: %s)"
      % (wayland, x11, ratio, "met" if ratio <= 1.2 else "MISSED"))
EOF
