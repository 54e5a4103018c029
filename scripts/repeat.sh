#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs one stage of ./test.sh N times in a row (scripts/stage.sh NAME), then
# prints each test that failed with its failures out of N, and the stage's
# own (a build that broke) as "the stage". Ends with 0 only if every run was
# green. Held to cores as the caller is: taskset -c 0,1 scripts/repeat.sh ci 10.
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
source scripts/stages.sh
usage="Usage: scripts/repeat.sh NAME N, NAME one of the stages (${STAGES[*]})"
[ $# -eq 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "$usage" >&2; exit 2; }
case " ${STAGES[*]} " in
*" $1 "*) ;;
*) echo "$usage" >&2; exit 2 ;;
esac
stage=$1 runs=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
declare -A failures=()
red=0
for run in $(seq "$runs"); do
    started=$SECONDS
    if scripts/stage.sh "$stage" >"$log" 2>&1; then
        echo "run $run of $runs: green in $((SECONDS - started)) s"
        continue
    fi
    red=$((red + 1))
    # ctest's closing list: "	 12 - tst_name (Failed)", one line a test.
    named=$(sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' "$log" |
        sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) .*/\1/p')
    for test in ${named:-"the stage"}; do
        failures[$test]=$((${failures[$test]:-0} + 1))
    done
    echo "run $run of $runs: red in $((SECONDS - started)) s:" ${named:-"the stage"}
done
echo "== $stage: $((runs - red)) of $runs green"
for test in "${!failures[@]}"; do
    echo "$test: failed ${failures[$test]} of $runs"
done | sort
[ "$red" -eq 0 ]
