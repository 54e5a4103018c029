#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Where a step's CPU goes, by cause: reads `perf script` of each recorded
spell (program, bare, qt) and the CPU per step each spell measured, and prints
the microseconds per step of every cause, and the program's beyond the bare
hand-over's; the program's by thread (Qt's display reader wakes for every
batch of the display's events); then the program without Qt's platform part
to the bare hand-over. That ratio is weighed on spells run without the profiler, whose
own cost comes with every switch of threads and so weighs more on the bare
hand-over; the profile gives only the share of Qt's platform part. Each figure is the median over the rounds, whose
spells ran one after another.

    profile.py DIR          DIR holds SPELL-ROUND.script and SPELL-ROUND.cpu,
                            and plain-SPELL-ROUND.cpu of program and bare
"""
import re
import statistics
import sys
from collections import Counter
from pathlib import Path

# A sample's cause: the first of these that any frame of its call chain
# matches (symbol or library), in this order.
CAUSES = [
    ("Qt's platform plugin and backing store",
     r"libxcb|libX11|libQt6XcbQpa|libqxcb|libwayland|libQt6WaylandClient|libqwayland|BackingStore"),
    ("lock waits", r"pthread_mutex_lock|__lll_lock|lll_mutex|pthread_mutex_unlock"),
    ("the request's drawing",
     r"TPlanetThread::UpdatePosition|TForm1::DrawPlanets|TForm1::ErasePlanets|TCanvas::|TImage::PictureChanged"),
    ("the frame's repaint and flush",
     r"TImage::paintEvent|TImage::ShowChanges|QWidgetRepaintManager|FramePacer|TimerPacer|CompositorPacer"),
    ("context switches and wake-ups",
     r"schedule|switch_to|finish_task_switch|try_to_wake_up|futex|pthread_cond|eventfd|nanosleep"
     r"|QSocketNotifier|do_poll|do_sys_poll|ep_poll|select|clock_nanosleep"),
    ("the event loop", r"g_main_context|QEventDispatcher|QEventLoop|QTimerInfoList|QCoreApplication"),
]
# A sample's thread, by the name the program's threads carry.
THREADS = [
    ("the GUI thread", r"^solar-bench "),
    ("the workers", r"^solar-worker "),
    ("Qt's display reader", r"^(WaylandEventThr|QXcbEventQueue) "),
]
PLATFORM = CAUSES[0][0]
OTHER = "other"
ORDER = [name for name, _ in CAUSES] + [OTHER]
PATTERNS = [(name, re.compile(pattern)) for name, pattern in CAUSES]
THREAD_PATTERNS = [(name, re.compile(pattern)) for name, pattern in THREADS]
THREAD_ORDER = [name for name, _ in THREADS] + [OTHER]


def samples(script):
    """Each sample's call chain, as its frames' text."""
    chain = []
    for line in script.splitlines():
        if not line.strip():
            if chain:
                yield chain
            chain = []
        elif line.startswith(("\t", " " * 8)) and chain is not None:
            chain.append(line.strip())
        else:
            chain = [line.strip()]
    if chain:
        yield chain


def cause_of(chain):
    for name, pattern in PATTERNS:
        if any(pattern.search(frame) for frame in chain[1:]):
            return name
    return OTHER


def thread_of(chain):
    return next((name for name, pattern in THREAD_PATTERNS if pattern.search(chain[0])), OTHER)


def breakdown(directory, name, sort=cause_of, order=ORDER):
    """Microseconds per step of each cause (or thread) in one spell, their sum last."""
    cpu = float((directory / f"{name}.cpu").read_text().split()[-1])
    counts = Counter(sort(chain) for chain in samples((directory / f"{name}.script").read_text()))
    total = sum(counts.values())
    return {key: cpu * counts[key] / total if total else 0.0 for key in order} | {"all": cpu}


def ours_to_bare(program, bare, platform_share):
    """What the target holds the program to where the rest is the toolkit's."""
    return program * (1 - platform_share) / bare


def plain_cpu(directory, name):
    """CPU per step of a spell run without the profiler."""
    return float((directory / f"plain-{name}.cpu").read_text().split()[-1])


def main():
    directory = Path(sys.argv[1])
    rounds = sorted(path.stem.split("-")[1] for path in directory.glob("program-*.cpu"))
    spells = {spell: [breakdown(directory, f"{spell}-{r}") for r in rounds] for spell in ("program", "bare", "qt")}
    median = {spell: {cause: statistics.median(b[cause] for b in spells[spell]) for cause in ORDER + ["all"]}
              for spell in spells}
    heads = ("program", "bare", "Qt hand-over", "program - bare")
    print(f"{'us per step, by cause (median of %d)' % len(rounds):42}" + "".join(f"{head:>16}" for head in heads))
    for cause in ORDER + ["all"]:
        values = [median[spell][cause] for spell in spells]
        print(f"{cause:42}" + "".join(f"{value:16.1f}" for value in values + [values[0] - values[1]]))
    shares = [b[PLATFORM] / b["all"] for b in spells["program"]]
    plain = {spell: [plain_cpu(directory, f"{spell}-{r}") for r in rounds] for spell in ("program", "bare")}
    profiled = statistics.median(ours_to_bare(p["all"], b["all"], share)
                                 for p, b, share in zip(spells["program"], spells["bare"], shares))
    ours = statistics.median(ours_to_bare(p, b, share) for p, b, share in zip(plain["program"], plain["bare"], shares))
    threads = [breakdown(directory, f"program-{r}", thread_of, THREAD_ORDER) for r in rounds]
    print("the program's us per step, by thread: " + ", ".join(
        f"{thread} {statistics.median(b[thread] for b in threads):.1f}" for thread in THREAD_ORDER))
    print(f"Qt's platform part: {100 * statistics.median(shares):.0f} % of the program's CPU. Without the profiler: "
          f"the program {statistics.median(plain['program']):.1f} us a step, the bare hand-over "
          f"{statistics.median(plain['bare']):.1f}; the rest to the bare hand-over: {ours:.2f} "
          f"({profiled:.2f} under the profiler)")


if __name__ == "__main__":
    main()
