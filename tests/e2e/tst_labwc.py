#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program natively on labwc (wlroots, a stacking desktop),
headless: "Settings", "Ok", "Start", "Pause" and "Exit" by keys, the planets
painted once for each frame labwc asks for; ten seconds on another desktop
and back, the planets moving again; Exit at random moments, each end clean;
"Ok", Alt+F4 and Exit with a frame in flight held (frames_held.py).
Keys come from one virtual keyboard (virtual_keyboard.py), screenshots from grim; labwc has no command interface
of its own, so which windows stand is read from the program's protocol trace,
and the desktops are changed, and a window closed, by the keys on-wayland.sh
binds (Super+1, +2; Alt+F4).

Run by on-wayland.sh labwc. Usage: tst_labwc.py PROGRAM FRAME_HOLD_LIBRARY
"""

import sys
import time
import unittest

from frames_held import FramesHeldTests
from patience import wait_for
from picture import YELLOW, picture_mismatch
from wlroots_desktop import Screenshot, WlrootsSession, keys

PROGRAM = sys.argv.pop(1)
FRAME_HOLD = sys.argv.pop(1)  # preloaded, holds its frames in flight and catches a window going then
HIDDEN_SPELL = 10  # seconds on another desktop: the scenario's length, not a wait for anything


def dialog_open(program):
    """Whether the program's trace has the settings dialog's window standing."""
    standing = set()
    for m in list(program.trace):
        if m.sent and m.interface == "xdg_toplevel":
            if m.name == "set_title":
                (standing.add if '"Form2"' in m.arguments else standing.discard)(m.object_id)
            elif m.name == "destroy":
                standing.discard(m.object_id)
    return bool(standing)


def sun_shows():
    shot = Screenshot()
    return shot.bounds(YELLOW, {"x": 0, "y": 0, "width": shot.width, "height": shot.height}) is not None


class LabwcTest(FramesHeldTests, WlrootsSession):
    PROGRAM = PROGRAM
    FRAME_HOLD = FRAME_HOLD

    def choose_settings(self, press=lambda: keys("-k", "space"), speeds=True):
        """"Settings", speeds 1/10 to 4/10 and "Ok" (the space bar, or press),
        by keys alone; without speeds, the ones chosen before, and the focus
        where the dialog kept it, on "Ok"."""
        focused = self.program.focus_changes()
        keys("-M", "alt", "-k", "s", "-m", "alt")
        self.assertTrue(wait_for(lambda: dialog_open(self.program)), "no dialog; " + self.program.how_it_stands())
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "the dialog gets no keyboard")
        if speeds:
            keys("-k", "Down", "-k", "Tab", "-k", "2", "-k", "Tab", "-k", "3", "-k", "Tab", "-k", "4", "-k", "Tab")
        focused = self.program.focus_changes()
        press()
        self.assertTrue(
            wait_for(lambda: not dialog_open(self.program)), "the dialog stays; " + self.program.how_it_stands()
        )
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "no keyboard back")

    def close_by_the_desktop(self):
        keys("-M", "alt", "-k", "F4", "-m", "alt")

    def start_planets(self):
        """"Settings", speeds 1/10 to 4/10 and "Ok", then "Start", by keys alone."""
        self.choose_settings()
        self.menu("s")
        self.assertTrue(self.moves(), "the planets do not move; " + self.program.how_it_stands())

    def test_commands_by_keys_and_a_frame_a_callback(self):
        """The planets start, paint once for each frame labwc asks for, stop
        on Pause as labwc's picture shows them, exact, and Exit ends with code 0."""
        self.launch()
        self.start_planets()
        self.assert_a_paint_a_frame("labwc")
        self.menu("p")
        self.assertTrue(wait_for(lambda: Screenshot().pixels == Screenshot().pixels), "still moving after Pause")
        mismatch = picture_mismatch(Screenshot(), 1)
        self.assertIsNone(mismatch, mismatch)
        self.menu("e")
        self.ends_cleanly("Exit")

    def test_another_desktop_and_back(self):
        self.launch()
        self.start_planets()
        keys("-M", "logo", "-k", "2", "-m", "logo")
        self.assertTrue(wait_for(lambda: not sun_shows()), "the window still shows")
        time.sleep(HIDDEN_SPELL)
        keys("-M", "logo", "-k", "1", "-m", "logo")
        self.assertTrue(self.moves(), "the planets do not move again; " + self.program.how_it_stands())
        self.menu("e")
        self.ends_cleanly("Exit after the other desktop")

    def test_exit_at_random_moments_while_moving(self):
        self.assert_exits_cleanly_at_random_moments()


if __name__ == "__main__":
    unittest.main(verbosity=2)
