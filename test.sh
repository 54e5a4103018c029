#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest, by the
# workflow presets of CMakePresets.json: as built for use, under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer (all but the tests on a display
# server, where Qt runs a D-Bus thread of its own that ThreadSanitizer cannot see into);
# then cross-built for arm64, with the in-process tests run under qemu.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# As many build jobs and tests at a time as the machine has cores, unless set.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

# One workflow a build: configure (always, so changed options take), build, test.
for preset in release asan tsan; do
    echo "== $preset"
    cmake --workflow --preset "$preset"
done

# The same program for arm64, its in-process suite run under qemu.
echo "== arm64"
ensure_arm64_cross
cmake --workflow --preset arm64
