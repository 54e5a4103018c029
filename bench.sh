#!/usr/bin/env bash
# Builds and runs the benchmark under Xvfb and on a headless Weston; prints a
# table and one JSON line for each, then their CPU per step side by side.
#   ./bench.sh           three runs of each measurement, medians (about a minute)
#   ./bench.sh --quick   a few seconds, once: a smoke check
#   ./bench.sh --soak [SECONDS]   four planets for a long while (300 s): memory flat, all still stepping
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
echo "== X11 (Xvfb)"
XDG_RUNTIME_DIR=$runtime tests/support/on-xvfb.sh build-ci/bench/solar-bench "$@" | tee "$runtime/x11"
echo "== Wayland (Weston, headless)"
tests/support/on-wayland.sh weston build-ci/bench/solar-bench "$@" | tee "$runtime/wayland"
# The two runs' CPU per step side by side: the goal is Wayland within 1.2 x of X11.
python3 - "$runtime/x11" "$runtime/wayland" <<'EOF'
import json, sys
x11, wayland = (json.loads(open(path).read().splitlines()[-1])["CPU per step"]["value"] for path in sys.argv[1:])
ratio = wayland / x11
print("CPU per step, Wayland to X11: %.1f / %.1f us, ratio %.3f (target <= 1.2: %s)"
      % (wayland, x11, ratio, "met" if ratio <= 1.2 else "MISSED"))
EOF
