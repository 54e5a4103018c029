#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command and passes only if it exits 0 and its output holds the text:
# expect-output.sh TEXT COMMAND...
set -eu
text=$1
shift
output=$("$@")
printf '%s\n' "$output"
case $output in
*"$text"*) ;;
*) echo "expect-output.sh: no \"$text\" in the output" >&2; exit 1 ;;
esac
