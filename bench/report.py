#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's report as Markdown: what was measured and where, each
display's table as the benchmark wrote it, and the CPU per step of each
Wayland compositor against X11's. Prints it, or puts it into a Markdown file
between the lines FIGURES_BEGIN and FIGURES_END, leaving the rest as it is.

    report.py [--save FILE] DIR ABOUT NAME...
        DIR holds NAME.md (the table) and NAME.out (what the benchmark printed,
        its figures as JSON on the last line) of each display's run; ABOUT is
        a file of lines saying what was run, where.
"""
import json
import sys
from pathlib import Path

FIGURES_BEGIN = "<!-- figures: written by ./bench.sh --save, not by hand -->"
FIGURES_END = "<!-- end of figures -->"
WAYLAND_TO_X11 = 1.2  # target: a compositor's CPU per step within this of X11's


def figures(run):
    return json.loads(run.with_suffix(".out").read_text().splitlines()[-1])


def across_displays(runs):
    x11 = next((run for run in runs if run.stem == "x11"), None)
    if x11 is None:
        return []
    base = figures(x11)["CPU per step"]["value"]
    lines = ["### Wayland against X11", "",
             "| Compositor | CPU per step | Ratio to X11's | Target |", "|---|--:|--:|---|"]
    for run in runs:
        if run is x11:
            continue
        value = figures(run)["CPU per step"]["value"]
        ratio = value / base
        verdict = "met" if ratio <= WAYLAND_TO_X11 else "**MISSED**"
        lines.append(f"| {run.stem} | {value:.2f} us | {ratio:.3f} | <= {WAYLAND_TO_X11}: {verdict} |")
    return lines + [""]


def report(directory, about, names):
    runs = [directory / f"{name}.md" for name in names]
    lines = [FIGURES_BEGIN, ""] + about.read_text().splitlines() + [""]
    for run in runs:
        lines += run.read_text().splitlines() + [""]
    return "\n".join(lines + across_displays(runs) + [FIGURES_END]) + "\n"


def save(path, text):
    """Replaces the figures in the file, or appends them if it has none."""
    old = path.read_text() if path.exists() else ""
    if FIGURES_BEGIN in old and FIGURES_END in old:
        before = old[:old.index(FIGURES_BEGIN)]
        after = old[old.index(FIGURES_END) + len(FIGURES_END):].lstrip("\n")
        text = before + text + ("\n" + after if after else "")
    else:
        text = old + ("\n" if old else "") + text
    path.write_text(text)


def main(arguments):
    target = None
    if arguments[:1] == ["--save"]:
        target, arguments = Path(arguments[1]), arguments[2:]
    if len(arguments) < 3:
        sys.exit(__doc__)
    text = report(Path(arguments[0]), Path(arguments[1]), arguments[2:])
    if target:
        save(target, text)
        print(f"figures saved in {target}")
    else:
        print(text, end="")


if __name__ == "__main__":
    main(sys.argv[1:])
