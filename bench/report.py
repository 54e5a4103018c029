#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's report as Markdown, from the runs bench.sh made on each
display: a summary of the figures that have targets, display by display, and
every figure in a table a display. Prints both; with --save, puts the summary
into docs/benchmark.md between its figures markers and every figure into
docs/benchmark-figures.md, so that no figure in the docs is copied by hand.

    report.py [--save DOCS] [--stack STACK] DIR ABOUT NAME...
        DIR holds NAME.md (the table the benchmark wrote) and NAME.out (what it
        printed, its figures as JSON on the last line) of each display's run;
        ABOUT is a file of lines saying what was run, where. With a stack (a
        Debian of the chroots), the figures go beside this machine's: between
        that stack's markers, and into benchmark-figures-STACK.md.
"""
import json
import sys
from pathlib import Path

BEGIN = "<!-- figures: written by ./bench.sh --save, not by hand -->"
END = "<!-- end of figures -->"
WAYLAND_TO_X11 = 1.2  # target: a compositor's CPU per step within this of X11's
# Target: a frame on a compositor that lets buffers go at once (a GPU's) within
# this of an X11 frame; where the compositor keeps them, Qt's copy weighs on it.
FRAME_TO_X11 = {"weston-gl": 1.5}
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
    ("steps/s to the expert port's", ["steps/s against the expert Qt port"], "ratio"),
    ("CPU per step to the naive Qt port", ["CPU per step against the naive port"], "ratio"),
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


def figures(directory, name):
    return json.loads((directory / f"{name}.out").read_text().splitlines()[-1])


def cell(figure, shown):
    if figure is None:
        return "missing"
    number = figure.get(shown)
    if number is None:
        return "missing"
    text = f"{number:.3f}" if shown == "ratio" else f"{number:.1f}"
    if "met" in figure:
        text += f" ({figure['target']}: {'met' if figure['met'] else '**MISSED**'})"
    return text


def to_x11(runs, label, figure, target_of):
    """A summary row: each Wayland display's figure to X11's, judged against
    the target that target_of gives the display's name, if any."""
    x11 = runs.get("x11")
    if not x11 or not x11.get(figure):
        return None
    row = [label]
    for name, run in runs.items():
        if name == "x11" or not run.get(figure):
            row.append("" if name == "x11" else "missing")
            continue
        # A difference of spells can come out at or below zero; its ratio
        # would pass any target.
        if min(run[figure]["value"], x11[figure]["value"]) <= 0:
            row.append("not weighed: a figure at or below zero")
            continue
        ratio = run[figure]["value"] / x11[figure]["value"]
        target = target_of(name)
        if target is None:
            row.append(f"{ratio:.3f}")
            continue
        verdict = "met" if ratio <= target else "**MISSED**"
        row.append(f"{ratio:.3f} (<= {target}: {verdict})")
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


def title(table):
    return table.read_text().splitlines()[0].removeprefix("### ")


def report(directory, about, names):
    runs = {name: figures(directory, name) for name in names}
    titles = [title(directory / f"{name}.md") for name in names]
    head = about.read_text().splitlines() + [""]
    brief = head + summary(runs, titles) + [""]
    full = ["# The benchmark's figures", "", "Written by `./bench.sh --save`; what they mean is in "
            "[benchmark.md](benchmark.md).", ""] + head
    for name in names:
        full += [""] + (directory / f"{name}.md").read_text().splitlines()
    return "\n".join(brief), "\n".join(full) + "\n"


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
