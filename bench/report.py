#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's report as Markdown, from the rounds bench.sh ran on each
display: every figure as the median of its rounds with a 95 % interval
(bootstrap over the rounds), and a verdict on a target only when the whole
interval lies on one side of it. Prints a summary of the figures that have
targets, display by display, and every figure in a table a display; with
--save, puts the summary into docs/benchmark.md between its figures markers
and every figure into docs/benchmark-figures.md, so that no figure in the
docs is copied by hand.

    report.py [--save DOCS] [--stack STACK] DIR ABOUT NAME...
        DIR holds NAME.out of each display's run (what the benchmark printed,
        its figures as JSON on the last line); ABOUT is a file of lines
        saying what was run, where. With a stack (a Debian of the chroots),
        the figures go beside this machine's: between that stack's markers,
        and into benchmark-figures-STACK.md.
    report.py --spread DIR... -- NAME...
        How the summary's ratios of whole runs (one DIR each) agree: each
        run's median, their spread, and whether every run's interval holds
        every other run's median.
"""
import json
import math
import random
import sys
from pathlib import Path

BEGIN = "<!-- figures: written by ./bench.sh --save, not by hand -->"
END = "<!-- end of figures -->"
WAYLAND_TO_X11 = 1.2  # target: a compositor's CPU per step within this of X11's
# Target: a frame on a compositor that lets buffers go at once (a GPU's) within
# this of an X11 frame; where the compositor keeps them, Qt's copy weighs on it.
FRAME_TO_X11 = {"weston-gl": 1.5}
RESAMPLES = 2000
CONFIDENCE = 0.95
# Fewer samples than this give no interval worth the name, and no verdict.
FEWEST_FOR_INTERVAL = 5
# Past this many more rounds, a verdict is out of reach of any run.
MOST_ROUNDS_TOLD = 1000
# Headline ratios of whole runs should agree this closely.
SPREAD = 0.05
# The written file's own header; reuse is not to take it for this file's.
# REUSE-IgnoreStart
LICENCE = ("<!-- SPDX-FileCopyrightText: 2026 The Solar system developers -->\n"
           "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n")
# REUSE-IgnoreEnd

# The summary's rows: a label, the figure's names (the first one a display
# has), and whether its ratio or its value is shown.
SUMMARY = [
    ("steps/s of planet 4 to the bare hand-over's", ["steps/s planet 4"], "ratio"),
    ("CPU per step, us", ["CPU per step"], "value"),
    ("CPU per step to the floor", ["CPU per step against the floor"], "ratio"),
    ("CPU per step to the expert Qt port", ["CPU per step against the expert port"], "ratio"),
    ("the same above the bare hand-over, to the expert port's above it",
     ["CPU per step above the bare hand-over against the expert port's"], "ratio"),
    ("steps/s to the expert port's", ["steps/s against the expert Qt port"], "ratio"),
    ("CPU per step to the naive Qt port", ["CPU per step against the naive port"], "ratio"),
    ("the same above the bare hand-over, to the naive port's above it",
     ["CPU per step above the bare hand-over against the naive port's"], "ratio"),
    ("frames/s to the refresh, 4 running",
     ["frames/s at the X server, 4 running", "frames/s painted, 4 running"], "ratio"),
    ("frame interval p99 to the period, 4 running", ["frame interval p99, 4 running"], "ratio"),
    ("frame interval p99, 400 running, to 4 among 396 bare",
     ["frame interval p99, 400 running against bare"], "ratio"),
    ("Alt+P to menu p99, 400 running, to 100 ms", ["Alt+P to menu, p99, 400 running"], "ratio"),
    ("first frame to a minimal window's", ["first frame"], "ratio"),
    ("peak memory to a minimal window's", ["peak memory"], "ratio"),
    ("exit with four running, ms", ["exit with four running"], "value"),
    ("CPU per frame beyond the bare hand-over, us", ["CPU per frame beyond the bare hand-over"], "value"),
]


# The statistics, as the benchmark itself takes them.

def percentile(values, share):
    """The value below which the given share of the values lies."""
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def median(values):
    return percentile(values, 0.5)


STATISTICS = {"median": median, "p99": lambda values: percentile(values, 0.99)}


def interval(statistic, *samples):
    """A 95 % bootstrap interval of statistic(*samples), each list of samples
    resampled on its own; None with too few samples. Seeded: a report of the
    same figures is the same report."""
    if min(len(s) for s in samples) < FEWEST_FOR_INTERVAL:
        return None
    chance = random.Random(0)
    estimates = [statistic(*[chance.choices(s, k=len(s)) for s in samples]) for _ in range(RESAMPLES)]
    tail = (1 - CONFIDENCE) / 2
    return percentile(estimates, tail), percentile(estimates, 1 - tail)


# The verdicts.

def judge(bounds, least=None, most=None):
    """met when the whole interval lies within the target, missed when the
    whole of it lies outside, undecided otherwise (or without an interval)."""
    if bounds is None:
        return "undecided"
    low, high = bounds
    inside = (least is None or low >= least) and (most is None or high <= most)
    outside = (least is not None and high < least) or (most is not None and low > most)
    return "met" if inside else "missed" if outside else "undecided"


def more_rounds(point, bounds, rounds, least=None, most=None):
    """About how many more rounds would narrow the interval (as 1/sqrt of
    the rounds) until it no longer reaches across a target's bound; None if
    no number would (the median on the bound)."""
    if bounds is None:
        return max(1, FEWEST_FOR_INTERVAL - rounds)
    low, high = bounds
    needed = rounds
    for bound in (b for b in (least, most) if b is not None):
        if not low < bound < high and bound not in (low, high):
            continue
        if point == bound:
            return None
        reach = high - point if bound > point else point - low
        needed = max(needed, math.ceil(rounds * (reach / abs(bound - point)) ** 2))
    return max(1, needed - rounds)


def verdict_text(target, point, bounds, rounds):
    least, most = target.get("least"), target.get("most")
    verdict = judge(bounds, least, most)
    if verdict != "undecided":
        return f"{target['text']}: {'met' if verdict == 'met' else '**MISSED**'}"
    more = more_rounds(point, bounds, rounds, least, most)
    if more is None:
        return f"{target['text']}: undecided, its median on the target"
    if more > MOST_ROUNDS_TOLD:
        return f"{target['text']}: undecided, its median all but on the target"
    return f"{target['text']}: undecided, about {more} more round{'' if more == 1 else 's'}"


# One display's figures.

def weigh(figure):
    """A figure's value and ratio, each a point and its interval, from its samples."""
    statistic = STATISTICS[figure.get("statistic", "median")]
    values = figure["values"]
    weighed = {"value": statistic(values), "value interval": interval(statistic, values), "rounds": len(values)}
    if "ratios" in figure:
        weighed["ratio"] = median(figure["ratios"])
        weighed["ratio interval"] = interval(median, figure["ratios"])
    elif "anchor" in figure:
        anchor = figure["anchor"]
        weighed["ratio"] = weighed["value"] / anchor
        bounds = weighed["value interval"]
        weighed["ratio interval"] = bounds and (bounds[0] / anchor, bounds[1] / anchor)
    return weighed


def number(point, bounds, digits):
    text = f"{point:.{digits}f}"
    return text if bounds is None else f"{text} [{bounds[0]:.{digits}f}, {bounds[1]:.{digits}f}]"


def cell(figure, shown):
    """A summary cell: the value or the ratio with its interval, and the verdict."""
    if figure is None or (shown == "ratio" and "to" not in figure):
        return "missing"
    weighed = weigh(figure)
    text = number(weighed[shown], weighed[f"{shown} interval"], 3 if shown == "ratio" else 1)
    if shown == "ratio" and "target" in figure:
        text += f" ({verdict_text(figure['target'], weighed['ratio'], weighed['ratio interval'], weighed['rounds'])})"
    return text


def table(run):
    """Every figure of one display's run, a row each."""
    lines = [f"### {run['title']}", "", run["about"], "",
             "| Figure | Value | Ratio | to | Target |", "|---|--:|--:|---|---|"]
    for name, figure in run["figures"].items():
        if figure is None:
            lines.append(f"| {name} | missing |  |  |  |")
            continue
        weighed = weigh(figure)
        value = number(weighed["value"], weighed["value interval"], 2) + (f" {figure['unit']}" if figure["unit"] else "")
        ratio = number(weighed["ratio"], weighed["ratio interval"], 3) if "ratio" in weighed else ""
        target = ""
        if "target" in figure:
            target = verdict_text(figure["target"], weighed["ratio"], weighed["ratio interval"], weighed["rounds"])
        lines.append(f"| {name} | {value} | {ratio} | {figure.get('to', '')} | {target} |")
    return lines


# The displays against one another.

def to_x11(runs, label, name, target_of):
    """A summary row: each Wayland display's figure to X11's, judged against
    the target that target_of gives the display's name, if any. The two are
    runs apart: each is resampled on its own."""
    x11 = runs.get("x11", {}).get(name)
    if not x11:
        return None
    row = [label]
    for display, run in runs.items():
        figure = run.get(name)
        if display == "x11" or not figure:
            row.append("" if display == "x11" else "missing")
            continue
        # A difference of spells can come out at or below zero; its ratio
        # would pass any target.
        if min(figure["values"] + x11["values"]) <= 0:
            row.append("not weighed: a figure at or below zero")
            continue
        ratio = median(figure["values"]) / median(x11["values"])
        bounds = interval(lambda a, b: median(a) / median(b), figure["values"], x11["values"])
        target = target_of(display)
        text = number(ratio, bounds, 3)
        if target is not None:
            rounds = min(len(figure["values"]), len(x11["values"]))
            text += f" ({verdict_text({'text': f'<= {target}', 'most': target}, ratio, bounds, rounds)})"
        row.append(text)
    return row


def summary(runs, titles):
    lines = ["| Figure | " + " | ".join(titles) + " |", "|---" + "|--:" * len(titles) + "|"]
    for label, names, shown in SUMMARY:
        cells = []
        for run in runs.values():
            name = next((name for name in names if name in run), None)
            cells.append(cell(run[name], shown) if name else "")
        if any(cells):
            lines.append(f"| {label} | " + " | ".join(cells) + " |")
    for row in (to_x11(runs, "CPU per step to X11's", "CPU per step", lambda name: WAYLAND_TO_X11),
                to_x11(runs, "CPU per frame beyond the hand-over to X11's", "CPU per frame beyond the bare hand-over",
                       FRAME_TO_X11.get)):
        if row:
            lines.append("| " + " | ".join(row) + " |")
    return lines


def load(directory, name):
    """One display's run: its title, what it says of itself, and its figures
    by name in the order the benchmark gave them (None if missing)."""
    run = json.loads((directory / f"{name}.out").read_text().splitlines()[-1])
    run["figures"] = {f["name"]: None if f.get("missing") else f for f in run["figures"]}
    return run


def report(directory, about, names):
    runs = {name: load(directory, name) for name in names}
    head = about.read_text().splitlines() + [""]
    brief = head + summary({name: run["figures"] for name, run in runs.items()},
                           [run["title"] for run in runs.values()]) + [""]
    full = ["# The benchmark's figures", "", "Written by `./bench.sh --save`; what they mean is in "
            "[benchmark.md](benchmark.md).", ""] + head
    for run in runs.values():
        full += [""] + table(run)
    return "\n".join(brief), "\n".join(full) + "\n"


# Whole runs against one another.

def spread(runs):
    """Each summary ratio of whole runs (a list of {display: figures}): the
    runs' medians, their spread, and whether every interval holds every
    other run's median. Rows of a figure some run lacks are left out."""
    rows = []
    for label, names, shown in SUMMARY:
        if shown != "ratio":
            continue
        for display in runs[0]:
            name = next((n for n in names if n in runs[0][display]), None)
            figures = [run.get(display, {}).get(name) for run in runs] if name else []
            if not figures or any(f is None or "to" not in f for f in figures):
                continue
            weighed = [weigh(f) for f in figures]
            medians = [w["ratio"] for w in weighed]
            held = all(w["ratio interval"] is not None and w["ratio interval"][0] <= m <= w["ratio interval"][1]
                       for w in weighed for m in medians)
            rows.append((display, label, medians, max(medians) - min(medians), held))
    return rows


def spread_report(directories, names):
    runs = [{name: load(Path(d), name)["figures"] for name in names} for d in directories]
    lines = ["| Display | Ratio | " + " | ".join(f"run {k + 1}" for k in range(len(runs))) + " | spread | held |",
             "|---|---|" + "--:|" * len(runs) + "--:|---|"]
    for display, label, medians, width, held in spread(runs):
        flag = "" if width <= SPREAD else " **over**"
        lines.append(f"| {display} | {label} | " + " | ".join(f"{m:.3f}" for m in medians)
                     + f" | {width:.3f}{flag} | {'yes' if held else '**no**'} |")
    return "\n".join(lines)


def markers(stack):
    """The figures' markers in benchmark.md: this machine's, or a stack's."""
    if not stack:
        return BEGIN, END
    return BEGIN.replace("figures:", f"figures of {stack}:"), END.replace("figures", f"figures of {stack}")


def put_between_markers(path, text, stack):
    begin, end = markers(stack)
    old = path.read_text()
    if begin not in old or end not in old:
        sys.exit(f"{path} has no markers {begin} ... {end}")
    before, rest = old.split(begin, 1)
    after = rest.split(end, 1)[1]
    path.write_text(before + begin + "\n\n" + text + "\n" + end + after)


def main(arguments):
    if arguments[:1] == ["--spread"]:
        if "--" not in arguments:
            sys.exit(__doc__)
        split = arguments.index("--")
        print(spread_report(arguments[1:split], arguments[split + 1:]))
        return
    docs = stack = None
    if arguments[:1] == ["--save"]:
        docs, arguments = Path(arguments[1]), arguments[2:]
    if arguments[:1] == ["--stack"]:
        stack, arguments = arguments[1], arguments[2:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    brief, full = report(Path(arguments[0]), Path(arguments[1]), arguments[2:])
    print(brief)
    print()
    print(full, end="")
    if docs:
        every = docs / (f"benchmark-figures-{stack}.md" if stack else "benchmark-figures.md")
        put_between_markers(docs / "benchmark.md", brief, stack)
        every.write_text(LICENCE + "\n" + full)
        print(f"figures saved in {docs / 'benchmark.md'} and {every}")


if __name__ == "__main__":
    main(sys.argv[1:])
