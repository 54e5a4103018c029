#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The commands the README shows, as written: ./run.sh passes its arguments to
# the program; ./bench.sh --help answers at once, and a wrong option is
# refused with code 2, both before anything is installed or built. The set-up
# is a stand-in that records its calls, and so is the program.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/src"
cp "$project/run.sh" "$project/bench.sh" "$work/"
cat >"$work/scripts/setup.sh" <<'STUB'
BUILD_PACKAGES=() TEST_PACKAGES=()
ensure_packages() { echo ensure_packages >>"$CALLS"; }
build_preset() { echo "build_preset $1" >>"$CALLS"; }
STUB
cat >"$work/build/src/solar-system" <<'STUB'
#!/bin/sh
printf '%s|' "$@"
STUB
chmod +x "$work/build/src/solar-system"
export CALLS=$work/calls
failed=0

started=$("$work/run.sh" --maximized -platform offscreen "two words")
[ "$started" = "--maximized|-platform|offscreen|two words|" ] ||
    { echo "run.sh started the program with '$started'"; failed=1; }

# expect CODE WHAT ARGS...: bench.sh ends with CODE, saying WHAT, having built nothing.
expect() {
    local code=$1 what=$2
    shift 2
    rm -f "$CALLS"
    "$work/bench.sh" "$@" >"$work/out" 2>&1
    local got=$?
    [ "$got" -eq "$code" ] || { echo "bench.sh $*: code $got, not $code"; failed=1; }
    grep -q -- "$what" "$work/out" || { echo "bench.sh $*: no '$what' in:"; cat "$work/out"; failed=1; }
    [ ! -e "$CALLS" ] || { echo "bench.sh $*: set up or built first:"; cat "$CALLS"; failed=1; }
}
expect 0 "Usage: ./bench.sh" --help
expect 0 "Usage: ./bench.sh" -h
expect 2 "unknown option '--bogus'" --bogus
expect 2 "takes a number of seconds" --soak soon
expect 2 "unexpected argument" --quick twice
expect 2 "unexpected argument 'docs'" --save docs
expect 2 "unexpected argument 'bookworm'" bookworm
expect 2 "unexpected argument 'bookworm'" --profile bookworm
exit $failed
