#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds and runs the benchmark under Xvfb and on headless Wayland compositors;
# prints each one's figures and one JSON line of them, then all as Markdown.
# ./bench.sh --help names the other runs.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'USAGE'
Usage: ./bench.sh [--quick | --rounds N] [--save] [trixie|forky] | --soak [SECONDS] | --profile [trixie|forky]
Builds the benchmark (build-ci/) and weighs the program against anchors run beside it.
  (no option)          ten rounds on X11 (Xvfb) and on Wayland (Weston with pixman and with GL,
                       mutter, KWin), each spell of the program beside its anchors'; prints every
                       figure, then all of them as Markdown tables, each the median of the rounds
                       with a 95 % interval (about 10 minutes); the run is kept in
                       build-ci/bench-runs/ (bench/report.py --spread weighs runs)
  --rounds N           N rounds instead of ten: more narrow the intervals
  --quick              one round of fewer spells: a smoke check
  --save               puts the figures into the docs: the summary into docs/benchmark.md,
                       every figure into docs/benchmark-figures.md (-trixie.md, -forky.md)
  trixie, forky        the runs on that Debian's stack, in the chroot the suite makes for it
  --soak [SECONDS]     four planets for a long while (300 s): memory flat, all still stepping
  --profile [STACK]    where a step's CPU goes, by cause (perf, as root), on X11 and each Wayland
                       compositor; with trixie or forky, on that Debian's stack in its chroot
  -h, --help           shows this and ends
USAGE
}
refuse() {
    echo "bench.sh: $1" >&2
    echo "Try './bench.sh --help' for more information." >&2
    exit 2
}
quick="" save="" stack="" rounds=10
case "${1:-}" in
-h | --help) usage; exit 0 ;;
"" | --quick | --rounds | --save | [!-]*)
    while [ $# -gt 0 ]; do
        case $1 in
        --quick) quick=--quick ;;
        --rounds)
            [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || refuse "--rounds takes a whole number of at least 1"
            rounds=$2
            shift ;;
        --save) save=docs ;;
        -*) refuse "unexpected argument '$1'" ;;
        *) [ -z "$stack" ] || refuse "unexpected argument '$1'"; stack=$1 ;;
        esac
        shift
    done
    set -- ;;
--soak) [ $# -le 2 ] && [[ "${2:-300}" =~ ^[0-9]+$ ]] || refuse "--soak takes a number of seconds" ;;
--profile) [ $# -le 2 ] || refuse "unexpected argument '$3'"; stack=${2:-} ;;
*) refuse "unknown option '$1'" ;;
esac
source scripts/setup.sh
if [ -n "$stack" ]; then
    case " ${STACKS[*]:-} " in
    *" $stack "*) ;;
    *) refuse "unexpected argument '$stack' (the stacks are: ${STACKS[*]:-none})" ;;
    esac
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_preset ci
if [ "${1:-}" = "--soak" ]; then
    SOLAR_SOAK_SECONDS=${2:-300} QT_QPA_PLATFORM=offscreen build-ci/tests/tst_stress soak
    exit
fi
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"

# Where the runs are made: this machine, or the stack's chroot and its build.
build=build-ci
if [ -n "$stack" ]; then
    source scripts/chroot.sh
    ensure_chroot "$stack" "$stack" amd64 "${STACK_PACKAGES[@]}"
    in_chroot "$stack" sh -c 'cmake --preset "$0" >/dev/null && cmake --build --preset "$0" --target solar-bench solar_crash_trace' "$stack"
    build=build-$stack
fi
# The command as given, here or in the chroot, with a runtime folder of its own.
on_stack() { # COMMAND...
    if [ -z "$stack" ]; then
        XDG_RUNTIME_DIR=$runtime "$@"
    else
        in_chroot "$stack" sh -c 'XDG_RUNTIME_DIR=$(mktemp -d) exec "$@"' sh "$@"
    fi
}

# Records one spell for its measured 5 s only, with call chains, into
# NAME.script, and its CPU per step into NAME.cpu. With a stack, the spell
# runs in its chroot and this machine's perf follows it by its process.
record_spell() { # NAME SPELL SERVER-WRAPPER...
    local name=$1 spell=$2 fifos=$runtime pid
    shift 2
    [ -z "$stack" ] || fifos=$PWD/build-$stack # seen in the chroot too
    rm -f "$fifos/ctl" "$fifos/ack"
    mkfifo "$fifos/ctl" "$fifos/ack"
    local perf_record=(perf record -q -e cpu-clock -F 4999 --call-graph dwarf,16384 -D -1
        --control="fifo:$fifos/ctl,$fifos/ack" -o "$runtime/$name.data")
    local control=(env SOLAR_PERF_CONTROL="$fifos/ctl" SOLAR_PERF_ACK="$fifos/ack")
    if [ -z "$stack" ]; then
        on_stack "${control[@]}" "$@" "${perf_record[@]}" -- "$build/bench/solar-bench" --profile=$spell \
            >"$runtime/$name.cpu"
        perf script -i "$runtime/$name.data" -F comm,tid,ip,sym,dso 2>/dev/null >"$runtime/$name.script"
        return
    fi
    on_stack "${control[@]}" "$@" "$build/bench/solar-bench" --profile=$spell >"$runtime/$name.cpu" &
    local program="^$build/bench/solar-bench --profile=$spell\$"
    for _ in $(seq 300); do
        pid=$(pgrep -f "$program" | head -n 1) && break
        sleep 0.1
    done
    if [ -z "${pid:-}" ]; then
        echo "bench.sh: the $spell spell did not start in $stack within 30 s" >&2
        pkill -f "$program" || true # one that starts late would wait for perf for ever
        return 1
    fi
    "${perf_record[@]}" -p "$pid"
    wait $!
    # The program's own file, for its symbols, where the chroot saw it.
    unshare --mount sh -c 'mount --bind "$1" "$2" && perf script -i "$3" -F comm,tid,ip,sym,dso 2>/dev/null' \
        sh "$PWD" "$CHROOT_CACHE/$stack$PWD" "$runtime/$name.data" >"$runtime/$name.script"
}

# One spell with no profiler, its CPU per step into NAME.cpu. The profiler's
# own cost comes with every switch of threads, and so weighs more on the bare
# hand-over, which is little else: ratios under it flatter the program.
plain_spell() { # NAME SPELL SERVER-WRAPPER...
    local name=$1 spell=$2
    shift 2
    on_stack "$@" "$build/bench/solar-bench" --profile=$spell >"$runtime/$name.cpu"
}

# The program with four planets, the bare hand-over and the hand-over in
# plain Qt, in three rounds of the three and of the program and the bare
# hand-over once more without the profiler; then the samples sorted by cause.
profile() { # SERVER-WRAPPER...
    local round spell
    for round in 1 2 3; do
        for spell in program bare qt; do
            record_spell "$spell-$round" "$spell" "$@"
        done
        for spell in program bare; do
            plain_spell "plain-$spell-$round" "$spell" "$@"
        done
    done
    /usr/bin/python3 bench/profile.py "$runtime"
}
if [ "${1:-}" = "--profile" ]; then
    ensure_packages linux-perf
    [ -z "$stack" ] || echo "== on ${STACK_NAMES[$stack]}"
    echo "== X11 (Xvfb): CPU per step under the profiler, by cause"
    profile tests/support/on-xvfb.sh
    echo "== Wayland (Weston, headless, pixman): CPU per step under the profiler, by cause"
    profile tests/support/on-wayland.sh weston
    echo "== Wayland (Weston, headless, GL on llvmpipe): CPU per step under the profiler, by cause"
    profile tests/support/on-wayland.sh weston-gl
    echo "== Wayland (mutter, headless): CPU per step under the profiler, by cause"
    profile dbus-run-session -- tests/support/on-wayland.sh mutter
    echo "== Wayland (KWin, virtual): CPU per step under the profiler, by cause"
    profile dbus-run-session -- tests/support/on-wayland.sh kwin
    exit
fi
# The run's figures, kept where the chroot sees them too.
tables=$PWD/$build/bench-runs/$(date -u +%Y%m%dT%H%M%SZ)
mkdir -p "$tables"
# A crash of the benchmark says where (the display tests' preloaded library).
crash_trace=LD_PRELOAD=$PWD/$build/tests/libsolar_crash_trace.so
failed=0
# One display's run: all it printed into NAME.out, its figures last.
# KEPT says whether the compositor keeps the buffer shown (software) or not.
# The benchmark, and the ports' processes it starts, are held to the last two
# cores this shell may use; the display server is not. A hand-over's cost is
# mostly waking a thread on another core or the same one, and on a machine's
# every core the spells met a different mix of the two (a round's CPU per step
# moved by half). The server held there too would take the program's cores.
held_cores=$(/usr/bin/python3 -c 'import os; print(",".join(map(str, sorted(os.sched_getaffinity(0))[-2:])))')
display_run() { # NAME TITLE KEPT|LET-GO SERVER-WRAPPER...
    local name=$1 title=$2 kept=""
    [ "$3" = kept ] && kept=--buffers-kept
    shift 3
    echo "== $title"
    on_stack env "$crash_trace" "$@" taskset -c "$held_cores" "$build/bench/solar-bench" $quick --rounds=$rounds \
        $kept --title="$title" | tee "$tables/$name.out" || failed=1
}
version() { on_stack dpkg-query -W -f='${Version}' "$1"; }
# What was built, told before the runs: the tree may change while they run.
commit=$(git rev-parse --short HEAD 2>/dev/null || echo "not a git checkout")
git diff --quiet HEAD 2>/dev/null || commit="$commit with changes not committed"
display_run x11 "X11 (Xvfb)" let-go tests/support/on-xvfb.sh
display_run weston "Wayland (Weston, headless, pixman)" kept tests/support/on-wayland.sh weston
display_run weston-gl "Wayland (Weston, headless, GL on llvmpipe)" let-go tests/support/on-wayland.sh weston-gl
display_run mutter "Wayland (mutter, headless)" kept dbus-run-session -- tests/support/on-wayland.sh mutter
display_run kwin "Wayland (KWin, virtual)" kept dbus-run-session -- tests/support/on-wayland.sh kwin
source "${stack:+$CHROOT_CACHE/$stack}/etc/os-release"
cat >"$tables/about" <<ABOUT
\`./bench.sh${quick:+ $quick}${stack:+ $stack}\` of $commit on $(date -u +%Y-%m-%d): $(nproc) cores, $PRETTY_NAME, Qt $(on_stack qtpaths6 --qt-version),
Xvfb $(version xvfb), Weston $(version weston), Mesa $(version libgl1-mesa-dri), mutter $(version mutter),
KWin $(version kwin-wayland).
The benchmark held to two cores ($held_cores), its display server not. Each figure is the median of its rounds, [its 95 %
interval]; each ratio the median of the rounds' own, every anchor measured in the same round; a
target is judged only when the whole interval lies on one side of it.
ABOUT
/usr/bin/python3 bench/report.py ${save:+--save "$save"} ${stack:+--stack "$stack"} "$tables" "$tables/about" \
    x11 weston weston-gl mutter kwin
echo "this run's figures are kept in $tables"
exit $failed
