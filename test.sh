#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest:
# once as built for use, once under AddressSanitizer with UndefinedBehaviorSanitizer,
# and once under ThreadSanitizer (all but the tests on a real display server, where Qt
# runs a D-Bus thread of its own that ThreadSanitizer cannot see into).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

run_suite() {
    local dir=$1 exclude=$2
    shift 2
    echo "== $dir"
    build_into "$dir" "$@"
    ctest --test-dir "$dir" --output-on-failure --parallel 2 ${exclude:+--label-exclude "$exclude"}
}

run_suite build ""
run_suite build-asan "" -DSOLAR_SANITIZE=address,undefined
run_suite build-tsan display -DSOLAR_SANITIZE=thread
