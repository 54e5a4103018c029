#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The commands the README shows, as written: ./run.sh passes its arguments to
# the program; ./bench.sh --help answers at once, and a wrong option is
# refused with code 2, both before anything is installed or built; ./test.sh
# --help, scripts/stage.sh and scripts/repeat.sh list the stages as STAGES
# has them, whatever they are, and repeat.sh counts each test's failures.
# The set-up is a stand-in that records its calls, and so is the program.
set -uo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/build/src"
cp "$project/run.sh" "$project/bench.sh" "$project/test.sh" "$work/"
cp "$project/scripts/stage.sh" "$project/scripts/stages.sh" "$project/scripts/repeat.sh" "$work/scripts/"
# Stacks and architectures of the stand-in's own, so that a list written out
# by hand cannot pass for one made from STAGES.
cat >"$work/scripts/setup.sh" <<'STUB'
BUILD_PACKAGES=() TEST_PACKAGES=() CHROOT_TOOLS=()
STACKS=(stack-one stack-two) CROSS_ARCHITECTURES=(arch-one)
ensure_packages() { echo ensure_packages >>"$CALLS"; }
build_preset() { echo "build_preset $1" >>"$CALLS"; }
STUB
: >"$work/scripts/chroot.sh"
stages="ci asan tsan plain stack-one stack-two arch-one windows web"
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

# expect CODE WHAT SCRIPT ARGS...: the script ends with CODE, saying WHAT, having set up and built nothing.
expect() {
    local code=$1 what=$2 script=$3
    shift 3
    rm -f "$CALLS"
    "$work/$script" "$@" >"$work/out" 2>&1
    local got=$?
    [ "$got" -eq "$code" ] || { echo "$script $*: code $got, not $code"; failed=1; }
    grep -qF -- "$what" "$work/out" || { echo "$script $*: no '$what' in:"; cat "$work/out"; failed=1; }
    [ ! -e "$CALLS" ] || { echo "$script $*: set up or built first:"; cat "$CALLS"; failed=1; }
}
expect 0 "Usage: ./bench.sh" bench.sh --help
expect 0 "Usage: ./bench.sh" bench.sh -h
expect 2 "unknown option '--bogus'" bench.sh --bogus
expect 2 "takes a number of seconds" bench.sh --soak soon
expect 2 "unexpected argument" bench.sh --quick twice
expect 2 "unexpected argument 'docs'" bench.sh --save docs
expect 2 "unexpected argument 'bookworm'" bench.sh bookworm
expect 2 "unexpected argument 'bookworm'" bench.sh --profile bookworm

expect 0 "every stage in turn: $stages)" test.sh --help
expect 2 "scripts/stage.sh NAME runs one stage ($stages)" test.sh bogus
expect 2 "Usage: scripts/stage.sh NAME ($stages)" scripts/stage.sh
expect 2 "one of the stages ($stages)" scripts/repeat.sh ci
expect 2 "one of the stages ($stages)" scripts/repeat.sh ci ten
expect 2 "one of the stages ($stages)" scripts/repeat.sh bookworm 3

# scripts/repeat.sh's tally, over a stage that is green, loses two tests, one
# of them again, then breaks before any test: a stand-in scripts/stage.sh
# prints what ctest and the stage print.
cat >"$work/scripts/stage.sh" <<'STUB'
#!/bin/sh
run=$(($(cat "$CALLS.runs" 2>/dev/null || echo 0) + 1))
echo "$run" >"$CALLS.runs"
case $run in
1) exit 0 ;;
2) printf 'The following tests FAILED:\n\t  3 - tst_a (Failed)\n\t 12 - tst_b (Timeout)\nErrors while running CTest\n' ;;
3) printf 'The following tests FAILED:\n\t  3 - tst_a (Failed)\nErrors while running CTest\n' ;;
*) echo "gmake: *** [all] Error 2" ;;
esac
exit 1
STUB
chmod +x "$work/scripts/stage.sh"
"$work/scripts/repeat.sh" ci 4 >"$work/out" 2>&1
got=$?
tally=$(grep -E '^(==|tst_|the stage)' "$work/out")
expected=$(printf '%s\n' "== ci: 1 of 4 green" "the stage: failed 1 of 4" "tst_a: failed 2 of 4" "tst_b: failed 1 of 4")
[ "$got" -eq 1 ] && [ "$tally" = "$expected" ] ||
    { echo "repeat.sh ci 4: code $got, tally:"; cat "$work/out"; failed=1; }
exit $failed
