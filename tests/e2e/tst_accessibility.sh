#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs tst_accessibility.py PROGRAM with the accessibility bus and a window
# manager, inside the D-Bus session and on the X display it is given.
# Usage: tst_accessibility.sh PYTHON PROGRAM
set -eu
here=$(dirname "$0")
python=$1
shift
openbox --sm-disable &
openbox=$!
/usr/libexec/at-spi-bus-launcher --launch-immediately &
bus=$!
trap 'kill $openbox $bus 2>/dev/null' EXIT
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' && break
    sleep 0.1
done
"$python" "$here/tst_accessibility.py" "$@"
