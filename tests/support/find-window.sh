#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the id of the visible window titled exactly TITLE, waiting for it up to
# a minute; fails if none comes. Usage: find-window.sh TITLE
for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$id" ] && { echo "$id"; exit 0; }
    sleep 0.2
done
exit 1
