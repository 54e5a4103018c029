#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest, one
# workflow preset of CMakePresets.json a stage (scripts/stages.sh): as built for use,
# under AddressSanitizer with UndefinedBehaviorSanitizer, and under ThreadSanitizer (all
# but the tests on a display server, where Qt runs a D-Bus thread of its own that
# ThreadSanitizer cannot see into); a distribution's plain build in a chroot with the
# build dependencies alone; the release build and its suite on Debian 13 and on Debian
# testing, each in a chroot of its own (all but the stress soak, run once above); then
# cross-built for arm64, armhf, s390x and i386 in a chroot of Debian 12, each in-process
# suite run under qemu and each package checked. scripts/stage.sh NAME runs one stage alone.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/chroot.sh
source scripts/stages.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHROOT_TOOLS[@]}"

# As many build jobs and tests at a time as the machine has cores, unless set.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

for stage in "${STAGES[@]}"; do
    run_stage "$stage"
done
stage_banner done
