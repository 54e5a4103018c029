#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command on an X server of its own: on-xvfb.sh [--screen WIDTHxHEIGHT] COMMAND...
# The server must not reset between programs (-noreset), or a program started
# right after another finds it gone.
set -eu
screen=1280x1024
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi
exec xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" "$@"
