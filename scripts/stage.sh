#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one stage of ./test.sh alone: scripts/stage.sh NAME, where NAME is one of
# STAGES (scripts/stages.sh), as its usage lists them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/chroot.sh
source scripts/stages.sh
[ $# -eq 1 ] || { echo "Usage: scripts/stage.sh NAME (${STAGES[*]})" >&2; exit 2; }
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHROOT_TOOLS[@]}"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
run_stage "$1"
