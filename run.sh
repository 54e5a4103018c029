#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is missing, builds into build/ and starts Solar system with
# the arguments given (./run.sh --maximized); the program itself says so
# where there is no display to show it on. ./run.sh --web builds the
# browser's page instead (in the web chroot, scripts/web-qt.sh) and serves
# it on localhost (scripts/serve-web.py), printing its address.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh

if [ "${1-}" = --web ]; then
    source scripts/chroot.sh
    ensure_packages "${CHROOT_TOOLS[@]}" python3
    ensure_chroot web trixie amd64 "${WEB_PACKAGES[@]}"
    in_chroot web sh -c 'scripts/web-qt.sh && cmake --preset wasm >/dev/null && cmake --build --preset wasm'
    exec python3 scripts/serve-web.py "${@:2}"
fi
ensure_packages "${BUILD_PACKAGES[@]}"
build_preset release
exec build/src/solar-system "$@"
