#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, then runs every stage of the suite through ctest, each
# by its presets in CMakePresets.json, here or in a chroot: the stages are
# STAGES of scripts/stages.sh, which ./test.sh --help lists. docs/testing.md
# says what each runs; scripts/stage.sh NAME runs one alone.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
source scripts/chroot.sh
source scripts/stages.sh

case ${1-} in
"") ;;
-h | --help) echo "Usage: ./test.sh (runs every stage in turn: ${STAGES[*]})"; exit 0 ;;
*) echo "./test.sh takes no arguments; scripts/stage.sh NAME runs one stage (${STAGES[*]})" >&2; exit 2 ;;
esac

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${CHROOT_TOOLS[@]}"

# As many build jobs and tests at a time as the machine has cores, unless set.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}

for stage in "${STAGES[@]}"; do
    run_stage "$stage"
done
stage_banner done
