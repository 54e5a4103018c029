#!/usr/bin/env bash
# Builds and runs the benchmark under Xvfb; prints a table and one JSON line.
#   ./bench.sh           three runs of each measurement, medians (about a minute)
#   ./bench.sh --quick   a few seconds, once: a smoke check
#   ./bench.sh --soak [SECONDS]   four planets for a long while (300 s): memory flat, all still stepping
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_release
if [ "${1:-}" = "--soak" ]; then
    SOLAR_SOAK_SECONDS=${2:-300} QT_QPA_PLATFORM=offscreen build/tests/tst_stress soak
    exit
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime tests/support/on-xvfb.sh build/bench/solar-bench "$@"
