#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest, by the
# workflow presets of CMakePresets.json: as built for use, under AddressSanitizer with
# UndefinedBehaviorSanitizer, and under ThreadSanitizer (all but the tests on a display
# server, where Qt runs a D-Bus thread of its own that ThreadSanitizer cannot see into);
# then a distribution's plain build in a chroot with the build dependencies alone;
# then the release build and suite on Debian 13 and Debian testing, each in a chroot;
# then cross-built for arm64, armhf, s390x and i386 in a chroot of Debian 12, each
# in-process suite run under qemu, and each Debian package checked.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/chroot.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHROOT_TOOLS[@]}"

# As many build jobs and tests at a time as the machine has cores, unless set.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

stage() {
    echo "== $1 ($(date -u +%H:%M:%S))"
}

# One workflow a build: configure (always, so changed options take), build, test.
for preset in release asan tsan; do
    stage "$preset"
    cmake --workflow --preset "$preset"
done

# A distribution's plain build, on a Debian 12 with the build dependencies alone.
stage "plain build"
ensure_chroot plain bookworm amd64 "${PLAIN_PACKAGES[@]}"
in_chroot plain sh -c 'cmake -S . -B build-plain && cmake --build build-plain && ctest --test-dir build-plain' ||
    { echo "test.sh: the plain build failed (in the Debian 12 chroot with the build dependencies alone)" >&2; exit 1; }

# The release build and its suite on the newer Debian suites people run.
for stack in "${STACKS[@]}"; do
    stage "${STACK_NAMES[$stack]}"
    ensure_chroot "$stack" "$stack" amd64 "${STACK_PACKAGES[@]}"
    in_chroot "$stack" cmake --workflow --preset "$stack" ||
        { echo "test.sh: the release suite failed on ${STACK_NAMES[$stack]}, in its chroot" >&2; exit 1; }
done

stage "cross: ${CROSS_ARCHITECTURES[*]}"
ensure_chroot cross bookworm "amd64,$(IFS=,; echo "${CROSS_ARCHITECTURES[*]}")" "${CROSS_PACKAGES[@]}"
for architecture in "${CROSS_ARCHITECTURES[@]}"; do
    stage "$architecture"
    in_chroot cross cmake --workflow --preset "$architecture" ||
        { echo "test.sh: the $architecture stage failed (cross-built in the Debian 12 chroot)" >&2; exit 1; }
done
stage done
