#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program natively on labwc (wlroots, a stacking desktop),
headless: "Settings", "Ok", "Start", "Pause" and "Exit" by keys, the planets
painted once for each frame labwc asks for; ten seconds on another desktop
and back, the planets moving again; Exit at random moments, each end clean.
Keys come from wtype, screenshots from grim; labwc has no command interface
of its own, so which windows stand is read from the program's protocol trace,
and the desktops are changed by the keys on-wayland.sh binds (Super+1, +2).

Run by on-wayland.sh labwc. Usage: tst_labwc.py PROGRAM
"""

import random
import subprocess
import sys
import time
import unittest

from patience import START_PATIENCE, wait_for
from wayland_client import TRACE_STAMP, Program, commits_between_callbacks
from wlroots_desktop import YELLOW, Screenshot, keys, picture_mismatch

PROGRAM = sys.argv.pop(1)
FRAMES_JUDGED = 120  # frame callbacks of the planets moving, each with its commit
HIDDEN_SPELL = 10  # seconds on another desktop: the scenario's length, not a wait for anything
# What Qt 6.8 and later say of the keymap-less virtual keyboards wtype adds
# and takes away: labwc's (wlroots') doing, not the program's.
QT_NOTES_ON_WLROOTS = ("qt.qpa.wayland: unknown keymap format: 0",)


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


class LabwcTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # One keyboard kept attached all along: Qt drops the first key of a
        # seat whose only keyboard has just come.
        keyboard = subprocess.Popen(["wtype", "-s", "100000000"])
        cls.addClassCleanup(keyboard.wait)
        cls.addClassCleanup(keyboard.kill)

    def launch(self):
        self.program = Program(PROGRAM)
        self.addCleanup(self.program.close)
        self.assertTrue(wait_for(self.program.main_surface, START_PATIENCE), "no window")
        self.surface = self.program.main_surface()
        self.assertTrue(wait_for(self.program.focus_changes), "the window never gets the keyboard")

    def menu(self, letter):
        keys("-M", "alt", "-k", "p", "-m", "alt")
        keys("-k", letter)

    def start_planets(self):
        """"Settings", speeds 1/10 to 4/10 and "Ok", then "Start", by keys alone."""
        focused = self.program.focus_changes()
        keys("-M", "alt", "-k", "s", "-m", "alt")
        self.assertTrue(wait_for(lambda: dialog_open(self.program)), "no dialog; " + self.program.how_it_stands())
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "the dialog gets no keyboard")
        keys("-k", "Down", "-k", "Tab", "-k", "2", "-k", "Tab", "-k", "3", "-k", "Tab", "-k", "4", "-k", "Tab")
        focused = self.program.focus_changes()
        keys("-k", "space")
        self.assertTrue(wait_for(lambda: not dialog_open(self.program)), "the dialog stays")
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "no keyboard back")
        self.assertTrue(self.moves(), "the planets do not move; " + self.program.how_it_stands())

    def moves(self, start=True):
        """Whether the planets move, after "Start" if asked: commits of the
        main window's surface come."""
        if start:
            self.menu("s")
        before = len(self.program.commits(self.surface))
        return wait_for(lambda: len(self.program.commits(self.surface)) > before + 30)

    def ends_cleanly(self, what):
        self.assertEqual(self.program.ended(), 0, "%s: %s" % (what, self.program.how_it_stands()))
        said = [
            line
            for line in self.program.complaints
            if not TRACE_STAMP.match(line) and not line.strip().startswith(QT_NOTES_ON_WLROOTS)
        ]
        self.assertEqual(said, [], what)

    def test_commands_by_keys_and_a_frame_a_callback(self):
        """The planets start, paint once for each frame labwc asks for, stop
        on Pause as labwc's picture shows them, exact, and Exit ends with code 0."""
        self.launch()
        self.start_planets()
        callbacks = lambda: sum(kind == "done" for kind, _ in self.program.frames(self.surface))
        first = callbacks()
        self.assertTrue(wait_for(lambda: callbacks() >= first + FRAMES_JUDGED), "labwc stops asking for frames")
        spans = commits_between_callbacks(self.program.frames(self.surface))[-FRAMES_JUDGED:]
        self.assertLessEqual(max(spans), 1, "two commits between callbacks: %s" % spans)
        self.assertGreaterEqual(spans.count(1), 0.9 * len(spans), "frames asked for and not painted: %s" % spans)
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
        self.assertTrue(self.moves(start=False), "the planets do not move again; " + self.program.how_it_stands())
        self.menu("e")
        self.ends_cleanly("Exit after the other desktop")

    def test_exit_at_random_moments_while_moving(self):
        choose = random.Random()
        for moment in range(5):
            self.launch()
            self.start_planets()
            time.sleep(choose.uniform(0.05, 0.6))  # a moment anywhere in a step
            self.menu("e")
            self.ends_cleanly("Exit, moment %d" % moment)


if __name__ == "__main__":
    unittest.main(verbosity=2)
