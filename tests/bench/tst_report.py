#!/usr/bin/python3
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The benchmark's report: the interval of a figure's rounds, a verdict only
when the interval is wholly on one side of a target, the rounds that would
decide one that is not, the rows that weigh one display against another,
and whole runs against one another.

    tst_report.py REPORT.PY
"""
import importlib.util
import random
import sys
import unittest

FRAME = "CPU per frame beyond the bare hand-over"
FRAME_ROW = "CPU per frame beyond the hand-over to X11's"
STEP_ROW = "CPU per step to X11's"
EXPERT = "CPU per step against the expert port"
EXPERT_ROW = "CPU per step to the expert Qt port"


def load(path):
    found = importlib.util.spec_from_file_location("report", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def spread_around(centre, width, count=10):
    """count samples evenly across centre +- width/2."""
    return [centre - width / 2 + width * k / (count - 1) for k in range(count)]


def display(step, frame, rounds=10):
    """A display's figures: CPU per step and a frame's CPU, each the same every round."""
    return {"CPU per step": {"values": [step] * rounds}, FRAME: {"values": [frame] * rounds}}


def beside_expert(ratios):
    return {"values": [100.0] * len(ratios), "ratios": ratios, "to": "expert Qt port", "unit": "us",
            "target": {"text": "<= 0.6", "most": 0.6}}


class Intervals(unittest.TestCase):
    def test_an_interval_holds_the_true_median_as_often_as_it_says(self):
        # Rounds drawn from a known spread: a 95 % interval that misses the
        # true median far more or far less often than 1 time in 20 says
        # nothing true (quartiles would hold it half the time, the extremes
        # nearly always).
        trials, held = 400, 0
        for trial in range(trials):
            chance = random.Random(trial)
            low, high = report.interval(report.median, [chance.gauss(0.7, 0.05) for _ in range(10)])
            held += low <= 0.7 <= high
        self.assertGreater(held / trials, 0.88)
        self.assertLess(held / trials, 0.995)

    def test_an_interval_narrows_with_rounds(self):
        chance = random.Random(1)
        widths = []
        for count in (10, 40, 160):
            low, high = report.interval(report.median, [chance.gauss(1, 0.1) for _ in range(count)])
            widths.append(high - low)
        self.assertGreater(widths[0], widths[1])
        self.assertGreater(widths[1], widths[2])

    def test_the_same_figures_give_the_same_interval(self):
        samples = spread_around(0.7, 0.2)
        self.assertEqual(report.interval(report.median, samples), report.interval(report.median, list(samples)))

    def test_too_few_rounds_give_no_interval(self):
        self.assertIsNone(report.interval(report.median, [0.5, 0.6, 0.7, 0.8]))
        self.assertIsNotNone(report.interval(report.median, [0.5, 0.6, 0.7, 0.8, 0.9]))

    def test_a_pooled_percentile_is_resampled_as_that_percentile(self):
        # Menu delays of every round pooled: the p99's interval lies among
        # the slowest, not around the middle.
        delays = spread_around(50, 100, 100)
        p99 = report.STATISTICS["p99"]
        low, _ = report.interval(p99, delays)
        self.assertGreater(low, 90)


class Verdicts(unittest.TestCase):
    def test_boundaries(self):
        at_most, at_least, within = {"most": 0.6}, {"least": 0.99}, {"least": 0.97, "most": 1.02}
        for bounds, target, verdict in (
                ((0.50, 0.60), at_most, "met"),  # the whole interval at or under
                ((0.50, 0.6001), at_most, "undecided"),
                ((0.60, 0.70), at_most, "undecided"),  # touches it: not wholly above
                ((0.6001, 0.70), at_most, "missed"),
                ((0.99, 1.01), at_least, "met"),
                ((0.9899, 1.01), at_least, "undecided"),
                ((0.95, 0.99), at_least, "undecided"),
                ((0.95, 0.9899), at_least, "missed"),
                ((0.97, 1.02), within, "met"),
                ((0.96, 1.00), within, "undecided"),
                ((1.00, 1.03), within, "undecided"),
                ((0.90, 1.10), within, "undecided"),  # across both bounds
                ((1.03, 1.05), within, "missed"),
                ((0.90, 0.96), within, "missed"),
                (None, at_most, "undecided")):  # no interval: never sure
            with self.subTest(bounds=bounds, target=target):
                self.assertEqual(report.judge(bounds, **target), verdict)

    def test_rounds_that_would_decide(self):
        for point, bounds, target, more in (
                (0.5, (0.4, 0.7), {"most": 0.6}, 30),  # reach 0.2 over distance 0.1: 4 times the rounds
                (0.7, (0.55, 0.8), {"most": 0.6}, 13),  # above it: the reach down, 0.15 over 0.1
                (0.5, (0.45, 0.61), {"most": 0.6}, 3),  # 10 * 1.1^2 = 12.1, so 13 in all
                (1.0, (0.96, 1.03), {"least": 0.97, "most": 1.02}, 13),  # the bound it reaches furthest over decides
                (0.6, (0.5, 0.7), {"most": 0.6}, None),  # on the bound: no number of rounds
                (0.5, None, {"most": 0.6}, 1)):  # 4 rounds: 1 more gives an interval
            with self.subTest(point=point, bounds=bounds, target=target):
                rounds = 4 if bounds is None else 10
                self.assertEqual(report.more_rounds(point, bounds, rounds, **target), more)

    def test_a_median_all_but_on_the_target_asks_for_no_count_of_rounds(self):
        target = {"text": "<= 0.6", "most": 0.6}
        self.assertEqual(report.verdict_text(target, 0.5999, (0.4, 0.8), 10),
                         "<= 0.6: undecided, its median all but on the target")
        self.assertEqual(report.verdict_text(target, 0.5, (0.4, 0.7), 10), "<= 0.6: undecided, about 30 more rounds")

    def test_a_cell_says_undecided_where_a_point_would_have_judged(self):
        # Medians under the target, intervals across it: a point verdict
        # would say met; the report must not.
        cell = report.cell(beside_expert(spread_around(0.55, 0.3)), "ratio")
        self.assertIn("undecided", cell)
        self.assertNotIn("met", cell)
        self.assertRegex(cell, r"^0\.5\d\d \[0\.\d+, 0\.\d+\]")
        self.assertIn("met", report.cell(beside_expert(spread_around(0.5, 0.1)), "ratio"))
        self.assertIn("**MISSED**", report.cell(beside_expert(spread_around(0.8, 0.1)), "ratio"))

    def test_a_ratio_to_a_constant_has_the_values_interval(self):
        figure = {"values": spread_around(50, 20), "anchor": 100, "to": "100 ms (target)", "unit": "ms"}
        weighed = report.weigh(figure)
        value_low, value_high = weighed["value interval"]
        self.assertEqual(weighed["ratio interval"], (value_low / 100, value_high / 100))


class CrossDisplayRows(unittest.TestCase):
    def cells(self, label, runs):
        lines = report.summary(runs, list(runs))
        row = next((line for line in lines if line.startswith(f"| {label} |")), None)
        self.assertIsNotNone(row, f"no row {label!r} in:\n" + "\n".join(lines))
        return dict(zip(runs, [cell.strip() for cell in row.split("|")[2:-1]]))

    def test_frames_weighed_on_the_gl_row_alone(self):
        cells = self.cells(FRAME_ROW, {"x11": display(60, 100), "weston": display(90, 400),
                                       "weston-gl": display(70, 160)})
        self.assertEqual(cells["x11"], "")
        self.assertTrue(cells["weston"].startswith("4.000"))  # Qt's copy weighs there: no target
        self.assertNotIn("(", cells["weston"])
        self.assertTrue(cells["weston-gl"].endswith("(<= 1.5: **MISSED**)"), cells["weston-gl"])

    def test_verdicts(self):
        for gl_frame, verdict in ((150, "met"), (151, "**MISSED**")):
            with self.subTest(gl_frame=gl_frame):
                cells = self.cells(FRAME_ROW, {"x11": display(60, 100), "weston-gl": display(70, gl_frame)})
                self.assertTrue(cells["weston-gl"].endswith(f"(<= 1.5: {verdict})"), cells["weston-gl"])

    def test_displays_runs_apart_are_resampled_apart(self):
        # Each display's rounds spread: the ratio's interval spans both
        # spreads, so a median under the target is not yet a verdict.
        x11 = {"CPU per step": {"values": spread_around(100, 20)}, FRAME: {"values": spread_around(100, 20)}}
        gl = {"CPU per step": {"values": spread_around(100, 20)}, FRAME: {"values": spread_around(140, 40)}}
        cells = self.cells(FRAME_ROW, {"x11": x11, "weston-gl": gl})
        self.assertIn("undecided", cells["weston-gl"])

    def test_a_figure_at_or_below_zero_is_not_weighed(self):
        # A difference of two spells can come out below zero, and its ratio
        # would then meet any target.
        for x11_frame, gl_frame in ((-70, 300), (100, -5), (0, 300)):
            with self.subTest(x11=x11_frame, gl=gl_frame):
                cells = self.cells(FRAME_ROW, {"x11": display(60, x11_frame), "weston-gl": display(70, gl_frame)})
                self.assertNotIn("met", cells["weston-gl"])
                self.assertIn("not weighed", cells["weston-gl"])

    def test_steps_weighed_on_every_wayland_row(self):
        cells = self.cells(STEP_ROW, {"x11": display(50, 100), "weston": display(61, 400),
                                      "mutter": display(59, 300)})
        self.assertTrue(cells["weston"].endswith("(<= 1.2: **MISSED**)"), cells["weston"])
        self.assertTrue(cells["mutter"].endswith("(<= 1.2: met)"), cells["mutter"])

    def test_a_display_that_did_not_run_is_missing(self):
        cells = self.cells(FRAME_ROW, {"x11": display(60, 100), "weston-gl": {}})
        self.assertEqual(cells["weston-gl"], "missing")


class WholeRuns(unittest.TestCase):
    def test_spread_and_held(self):
        runs = [{"x11": {EXPERT: beside_expert(spread_around(centre, 0.1))}} for centre in (0.70, 0.71, 0.72)]
        (display_name, label, medians, width, held), = report.spread(runs)
        self.assertEqual((display_name, label), ("x11", EXPERT_ROW))
        self.assertAlmostEqual(width, medians[-1] - medians[0])
        self.assertLess(width, report.SPREAD)
        self.assertTrue(held)
        runs.append({"x11": {EXPERT: beside_expert(spread_around(0.90, 0.1))}})
        (_, _, _, width, held), = report.spread(runs)
        self.assertGreater(width, report.SPREAD)
        self.assertFalse(held)


if __name__ == "__main__":
    report = load(sys.argv.pop(1))
    unittest.main()
