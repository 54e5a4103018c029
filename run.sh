#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds into build/ and starts Solar system with
# the arguments given (./run.sh --maximized); the program itself says so
# where there is no display to show it on.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
build_preset release
exec build/src/solar-system "$@"
