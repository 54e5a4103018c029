#!/usr/bin/python3
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's summary rows that weigh one display against another: each
Wayland display's figure to X11's, judged by that display's target.

    tst_report.py REPORT.PY
"""
import importlib.util
import sys
import unittest

FRAME = "CPU per frame beyond the bare hand-over"
FRAME_ROW = "CPU per frame beyond the hand-over to X11's"
STEP_ROW = "CPU per step to X11's"


def load(path):
    found = importlib.util.spec_from_file_location("report", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def run(step, frame):
    return {"CPU per step": {"value": step}, FRAME: {"value": frame}}


class CrossDisplayRows(unittest.TestCase):
    def cells(self, label, runs):
        lines = report.summary(runs, list(runs))
        row = next((line for line in lines if line.startswith(f"| {label} |")), None)
        self.assertIsNotNone(row, f"no row {label!r} in:\n" + "\n".join(lines))
        return dict(zip(runs, [cell.strip() for cell in row.split("|")[2:-1]]))

    def test_frames_weighed_on_the_gl_row_alone(self):
        cells = self.cells(FRAME_ROW, {"x11": run(60, 100), "weston": run(90, 400), "weston-gl": run(70, 160)})
        self.assertEqual(cells["x11"], "")
        self.assertEqual(cells["weston"], "4.000")  # Qt's copy weighs there: no target
        self.assertEqual(cells["weston-gl"], "1.600 (<= 1.5: **MISSED**)")

    def test_verdicts(self):
        for gl_frame, expected in ((150, "1.500 (<= 1.5: met)"), (151, "1.510 (<= 1.5: **MISSED**)")):
            with self.subTest(gl_frame=gl_frame):
                cells = self.cells(FRAME_ROW, {"x11": run(60, 100), "weston-gl": run(70, gl_frame)})
                self.assertEqual(cells["weston-gl"], expected)

    def test_a_figure_at_or_below_zero_is_not_weighed(self):
        # A difference of two spells can come out below zero, and its ratio
        # would then meet any target.
        for x11_frame, gl_frame in ((-70, 300), (100, -5), (0, 300)):
            with self.subTest(x11=x11_frame, gl=gl_frame):
                cells = self.cells(FRAME_ROW, {"x11": run(60, x11_frame), "weston-gl": run(70, gl_frame)})
                self.assertNotIn("met", cells["weston-gl"])
                self.assertIn("not weighed", cells["weston-gl"])

    def test_steps_weighed_on_every_wayland_row(self):
        cells = self.cells(STEP_ROW, {"x11": run(50, 100), "weston": run(61, 400), "mutter": run(59, 300)})
        self.assertEqual(cells["weston"], "1.220 (<= 1.2: **MISSED**)")
        self.assertEqual(cells["mutter"], "1.180 (<= 1.2: met)")

    def test_a_display_that_did_not_run_is_missing(self):
        cells = self.cells(FRAME_ROW, {"x11": run(60, 100), "weston-gl": {}})
        self.assertEqual(cells["weston-gl"], "missing")


if __name__ == "__main__":
    report = load(sys.argv.pop(1))
    unittest.main()
