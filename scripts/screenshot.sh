#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes docs/screenshot.png: the program under Xvfb after Settings (1/10 to 4/10), Ok
# and Start, driven from the keyboard as in the end-to-end tests.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_preset release >/dev/null

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime tests/support/on-xvfb.sh bash -c '
    set -e
    find_window=tests/support/find-window.sh
    build/src/solar-system & program=$!
    window=$($find_window "Solar system")
    xdotool windowfocus --sync "$window" key alt+s
    dialog=$($find_window Form2)
    xdotool windowfocus --sync "$dialog" key --delay 80 Down Tab 2 Tab 3 Tab 4 Tab space
    sleep 0.5
    xdotool windowfocus --sync "$window" key --delay 80 alt+p s
    sleep 4
    import -window "$window" docs/screenshot.png
    xdotool key --delay 80 alt+p e
    wait $program'
echo "docs/screenshot.png written"
