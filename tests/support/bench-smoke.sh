#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The benchmark's smoke run: one quick run on a display, then its report as
# bench.sh makes it. Passes if the run had every figure and anchor (exit 0)
# and the Markdown report holds a row for each anchor; never weighs a figure
# (a frame's CPU, a difference of two spells, may come out below zero).
#   bench-smoke.sh REPORT.PY NAME COMMAND...   (COMMAND runs the benchmark)
set -eu
report=$1 name=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$@" --quick --title="$name" | tee "$work/$name.out"
echo "a smoke run" >"$work/about"
python3 "$report" "$work" "$work/about" "$name" >"$work/report.md"
cat "$work/report.md"
for row in "CPU per step to the expert Qt port" "steps/s planet 4" "CPU per step against the floor" "CPU per step against the expert port" \
    "CPU per step against the naive port" "Qt hand-over: CPU per step" "expert Qt port: frames/s" \
    "CPU per frame beyond the bare hand-over"; do
    grep -Eq "^\| $row \| -?[0-9]" "$work/report.md" || { echo "bench-smoke.sh: no row \"$row\" in the report" >&2; exit 1; }
done
