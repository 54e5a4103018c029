#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program natively on sway (wlroots), headless, as a tiling desktop
runs it: "Settings", "Ok", "Start", "Pause" and "Exit" by keys, the dialog
floating and the main window tiled; the planets painted once for each frame
sway asks for; ten seconds on a hidden workspace and back, the planets moving
again; Exit at random moments, each end clean; and "Ok", the close and Exit
with a frame in flight held (frames_held.py). Keys come from one virtual
keyboard (virtual_keyboard.py), screenshots from grim, the window tree from
swaymsg; what the program tells sway is read from its own protocol trace.

Run by on-wayland.sh sway. Usage: tst_sway.py PROGRAM FRAME_HOLD_LIBRARY SwayTest|SwayScalesTest|SwayOutputsTest
(each in a sway of its own).
"""

import json
import math
import re
import subprocess
import sys
import time
import unittest

from frames_held import FramesHeldTests
from patience import wait_for
from picture import PICTURE, PLANETS, SUN_CORNER, WHITE, YELLOW, intersection, picture_mismatch
from wlroots_desktop import Screenshot, WlrootsSession, keys

PROGRAM = sys.argv.pop(1)
FRAME_HOLD = sys.argv.pop(1)  # preloaded, holds its frames in flight and catches a window going then
HIDDEN_SPELL = 10  # seconds on another workspace: the scenario's length, not a wait for anything

# What Qt says of sway's doing, not the program's: now and then, of a scale it
# learnt late as a window goes to an output of another scale (Qt asks for a
# report of it itself).
QT_NOTES_ON_SWAY = ("The cached device pixel ratio value was stale on window",)
def swaymsg(*arguments):
    return subprocess.run(["swaymsg", *arguments], capture_output=True, text=True, check=True).stdout


def windows():
    """Every window sway holds, tiled or floating: (name, the window's own
    area within its borders, floating)."""

    def walk(node, floating):
        if node.get("type") in ("con", "floating_con") and node.get("name"):
            outer, inner = node["rect"], node["window_rect"]
            area = dict(inner, x=outer["x"] + inner["x"], y=outer["y"] + inner["y"])
            yield node["name"], area, floating
        for child in node.get("nodes", []):
            yield from walk(child, floating)
        for child in node.get("floating_nodes", []):
            yield from walk(child, True)

    return list(walk(json.loads(swaymsg("-t", "get_tree")), False))


def window(name):
    return next((w for w in windows() if w[0] == name), None)


def wholly_on(name, output):
    """Whether sway shows the window of that name wholly on the output."""
    area = window(name)[1]
    rect = next(o["rect"] for o in json.loads(swaymsg("-t", "get_outputs")) if o["name"] == output)
    return (
        rect["x"] <= area["x"]
        and area["x"] + area["width"] <= rect["x"] + rect["width"]
        and rect["y"] <= area["y"]
        and area["y"] + area["height"] <= rect["y"] + rect["height"]
    )


def centred_on(name, output):
    """Centres the window of that name on the output it is on, and tells
    whether it now stands wholly on the one given."""
    swaymsg('[title="^%s$"]' % name, "move", "position", "center")
    return wholly_on(name, output)


def output_of(name):
    """The output that sway shows a window of that name on."""
    for output in json.loads(swaymsg("-t", "get_tree"))["nodes"]:
        stack = [output]
        while stack:
            node = stack.pop()
            if node.get("name") == name and node is not output:
                return output["name"]
            stack += node.get("nodes", []) + node.get("floating_nodes", [])
    return None


class SwaySession(WlrootsSession):
    """What the tests do on sway: the program launched on the first output,
    and the commands typed."""

    PROGRAM = PROGRAM
    QT_NOTES = QT_NOTES_ON_SWAY

    def launch(self, **settings):
        swaymsg("focus", "output", "HEADLESS-1")  # where a new window opens
        super().launch(**settings)

    def choose_settings(self, tiled=True, press=lambda: keys("-k", "space"), speeds=True):
        """"Settings", speeds 1/10 to 4/10 and "Ok" (the space bar, or press),
        by keys alone; the dialog floats over the main window, tiled unless
        told, while it is open. Without speeds, the ones chosen before, and
        the focus where the dialog kept it, on "Ok"."""
        focused = self.program.focus_changes()
        keys("-M", "alt", "-k", "s", "-m", "alt")
        self.assertTrue(wait_for(lambda: window("Form2")), "no dialog; " + self.program.how_it_stands())
        self.assertTrue(window("Form2")[2], "the dialog is tiled: %s" % windows())
        self.assertEqual(not window("Solar system")[2], tiled, "how the main window stands: %s" % windows())
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "the dialog gets no keyboard")
        if speeds:
            keys("-k", "Down", "-k", "Tab", "-k", "2", "-k", "Tab", "-k", "3", "-k", "Tab", "-k", "4", "-k", "Tab")
        focused = self.program.focus_changes()
        press()
        self.assertTrue(wait_for(lambda: not window("Form2")), "the dialog stays; " + self.program.how_it_stands())
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "no keyboard back")

    def start_planets(self, tiled=True):
        self.choose_settings(tiled)
        self.menu("s")
        self.assertTrue(self.moves(), "the planets do not move; " + self.program.how_it_stands())


class SwayTest(FramesHeldTests, SwaySession):
    FRAME_HOLD = FRAME_HOLD

    def close_by_the_desktop(self):
        swaymsg("kill")

    def test_planets_paint_once_a_frame_at_the_outputs_pace(self):
        self.launch()
        self.start_planets()
        times = self.assert_a_paint_a_frame("sway")
        print("%.1f frames a second on a 60 Hz output" % ((len(times) - 1) / (times[-1] - times[0])), file=sys.stderr)
        self.menu("p")
        self.menu("e")
        self.ends_cleanly("Exit")

    def test_a_hidden_workspace_and_back(self):
        self.launch()
        self.start_planets()
        swaymsg("workspace", "2")
        time.sleep(HIDDEN_SPELL)
        swaymsg("workspace", "1")
        self.assertTrue(self.moves(), "the planets do not move again; " + self.program.how_it_stands())
        self.menu("e")
        self.ends_cleanly("Exit after the hidden workspace")

    def test_exit_at_random_moments_while_moving(self):
        self.assert_exits_cleanly_at_random_moments()

    def test_tiled_window_keeps_its_first_picture(self):
        """Tiled, the window gets its size after the picture was made: the
        picture keeps its first size and the sun its first place, grey beyond
        it, while the planets stand round the tiled window's centre."""
        self.launch()
        self.choose_settings()
        name, rect, _ = window("Solar system")
        shot = Screenshot()
        sun = shot.bounds(YELLOW, rect)
        self.assertIsNotNone(sun, "no sun")
        self.assertEqual(sun[2:], (40, 40))
        origin = (sun[0] - SUN_CORNER[0], sun[1] - SUN_CORNER[1])
        width, height = rect["x"] + rect["width"] - origin[0], rect["y"] + rect["height"] - origin[1]
        self.assertGreater((width, height), PICTURE, "the tiled window is no larger than the picture")
        self.assertNotEqual(shot.pixel(origin[0] + PICTURE[0] + 2, origin[1] + 10), WHITE)
        spacing = (height // 2) // 5
        picture = {"x": origin[0], "y": origin[1], "width": PICTURE[0], "height": PICTURE[1]}
        for k, color in enumerate(PLANETS, 1):
            mark = shot.bounds(color, picture)
            centre = (origin[0] + width // 2 + k * spacing, origin[1] + height // 2)
            box = (centre[0] - 3, centre[1] - 3, 6, 6)
            # Beyond the picture's edge a mark is cut off, and not drawn at all wholly beyond it.
            seen = intersection(box, (origin[0], origin[1], *PICTURE))
            if seen == box:
                self.assertEqual(mark, box, "planet %d" % k)
            elif seen:
                self.assertTrue(mark and intersection(mark, seen) == mark, "planet %d: %s in %s" % (k, mark, seen))
            else:
                self.assertIsNone(mark, "planet %d drawn beyond the picture" % k)
        self.menu("e")
        self.ends_cleanly("Exit, tiled")


class SwayScalesTest(SwaySession):
    """A sway of its own, where the main window floats from the start, with
    no border, at the output's corner, whole device pixels at every scale: sway
    keeps a floating window's place in fractions of a logical pixel, and
    draws a surface placed between device pixels blended with its
    neighbours (sway's doing, and no picture of the program's)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for rule in ("floating enable", "border none", "move absolute position 0 0"):
            swaymsg('for_window [title="^Solar system$"] ' + rule)

    def test_picture_exact_at_the_outputs_scale(self):
        """At whole and fractional scales of the output, the planets moved a
        while, then paused: at a whole scale sway's picture shows them as
        the program draws them. At a fractional one the program's buffers
        are of the output's scale: where sway offers fractional scales
        (wp_fractional_scale_v1, sway 1.8 on), the window's size times the
        scale, rounded; elsewhere the next whole scale. sway then draws them
        scaled: sway 1.7 from the next whole scale, sway 1.10 by a little at
        1.5 and 1.75, although the buffer holds the exact blocks, blending
        them with their neighbours (sway's doing): there no planet leaves a
        trail, each pixel counted as the color it is mostly made of."""
        for scale in (2, 1.25, 1.5, 1.75):
            with self.subTest(scale=scale):
                self.use_scale(scale)
                self.launch()
                self.start_planets(tiled=False)
                self.assertTrue(wait_for(lambda: self.buffers_of_the_scale(scale)), self.program.how_it_stands())
                mismatch = self.paused_picture_mismatch(scale)
                self.assertIsNone(mismatch, mismatch)
                self.menu("e")
                self.ends_cleanly("Exit at scale %s" % scale)

    def test_picture_exact_across_scale_changes(self):
        """The output's scale changed under the moving planets, from 1
        through fractional scales to 2 and back: after each change, told to
        the program, the planets moving on, and once paused, each planet its
        one mark, nothing left of where it was before the change. (Qt 6.4
        makes no new buffer on a live change of the output's scale, and
        sway scales the old one.)"""
        self.use_scale(1)
        self.launch()
        self.start_planets(tiled=False)
        for scale in (1.25, 1.75, 1.5, 2, 1):
            with self.subTest(scale=scale):
                told = len(self.program.trace)
                self.use_scale(scale)
                self.assertTrue(wait_for(lambda: self.told_of_a_scale(told)), self.program.how_it_stands())
                self.assertTrue(self.moves(), "the planets stop at scale %s" % scale)
                mismatch = self.paused_picture_mismatch(scale)
                self.menu("p")  # on again
                self.assertIsNone(mismatch, mismatch)
        self.menu("e")
        self.ends_cleanly("Exit after the scale changes")

    @staticmethod
    def use_scale(scale):
        # Room for the whole window at every scale.
        swaymsg("output", "HEADLESS-1", "resolution", "2000x1400", "scale", str(scale), "scale_filter", "nearest")

    def told_of_a_scale(self, since):
        """Whether sway has told the program of its output's or its window's
        scale since the trace's message number since."""
        told = {("wl_output", "done"), ("wp_fractional_scale_v1", "preferred_scale")}
        return any(not m.sent and (m.interface, m.name) in told for m in list(self.program.trace)[since:])

    def paused_picture_mismatch(self, scale):
        """Pauses the planets and judges sway's picture once still."""
        self.menu("p")
        self.assertTrue(wait_for(lambda: Screenshot().pixels == Screenshot().pixels), "still moving")
        return picture_mismatch(Screenshot(), scale, blended=scale != int(scale))

    def buffers_of_the_scale(self, scale):
        """Whether the program has made a buffer of the output's scale for
        its main window, as the compositor asks for one."""
        offered = any(
            "wp_fractional_scale_manager_v1" in m.arguments
            for m in self.program.messages("wl_registry", "global", sent=False)
        )
        if not offered:
            return self.program.said("wl_surface", "set_buffer_scale", str(math.ceil(scale)))
        sizes = [tuple(map(int, re.findall(r"-?\d+", m.arguments)[:2])) for m in self.program.messages("wp_viewport", "set_destination", sent=True)]
        made = [tuple(map(int, m.arguments.split(",")[2:4])) for m in self.program.messages("wl_shm_pool", "create_buffer", sent=True)]
        window = max(sizes, default=None)
        half_up = lambda length: math.floor(length * scale + 0.5)  # as Qt rounds
        return window is not None and (half_up(window[0]), half_up(window[1])) in made


class SwayOutputsTest(SwaySession):
    """A sway of its own: the output it adds stays."""

    def test_outputs_of_two_scales(self):
        """With a second output at scale 2 beside the first at 1: the dialog
        opens on the output the main window is on, and the picture of the
        moving planets is exact on each, the window moved from one to the
        other and back."""
        swaymsg("create_output")
        swaymsg("output", "HEADLESS-2", "pos", "1280", "0", "resolution", "2000x1400", "scale", "2")
        main = '[title="^Solar system$"]'
        # Floating from the start, at its own size: floated once tiled, it
        # may keep the tiled size, larger than the second output.
        swaymsg("for_window", main, "floating", "enable")
        self.launch()
        self.start_planets(tiled=False)
        for output, scale in (("HEADLESS-2", 2), ("HEADLESS-1", 1)):
            with self.subTest(output=output):
                focused = self.program.focus_changes()
                swaymsg(main, "move", "to", "output", output)
                swaymsg(main, "focus")
                self.assertTrue(wait_for(lambda: output_of("Solar system") == output), windows())
                # sway now and then places a window moved to another output
                # across its edge, and centres it on the output it left.
                self.assertTrue(wait_for(lambda: centred_on("Solar system", output)), windows())
                self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "no keyboard there")
                since = len(self.program.trace)
                keys("-M", "alt", "-k", "s", "-m", "alt")
                self.assertTrue(
                    wait_for(lambda: window("Form2")),
                    "no dialog; heard:%s\n%s" % (self.program.keyboard_story(since), self.program.how_it_stands()),
                )
                self.assertEqual(output_of("Form2"), output)
                swaymsg('[title="^Form2$"]', "kill")  # as its close box: nothing changes
                self.assertTrue(wait_for(lambda: not window("Form2")), "the dialog stays")
                wait_for(lambda: not picture_mismatch(Screenshot(output), scale))
                mismatch = picture_mismatch(Screenshot(output), scale)
                self.assertIsNone(mismatch, mismatch)
        self.menu("e")
        self.ends_cleanly("Exit after two outputs")


if __name__ == "__main__":
    unittest.main(verbosity=2)
