# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the tests on wlroots desktops (sway, labwc) share: the compositor's
picture of its output (grim), keys typed on one virtual keyboard, and a
session of the program typed at."""

import random
import subprocess
import time
import unittest

from patience import START_PATIENCE, wait_for
from picture import Picture
from virtual_keyboard import VirtualKeyboard
from wayland_client import TRACE_STAMP, Program, commits_between_callbacks

FRAMES_JUDGED = 120  # frame callbacks of the planets moving, each with its commit


class Screenshot(Picture):
    """sway's picture of its output, read from grim's PPM."""

    def __init__(self, output=None):
        super().__init__(
            subprocess.run(
                ["grim", *(["-o", output] if output else []), "-t", "ppm", "-"], capture_output=True, check=True
            ).stdout
        )


KEYBOARD = []  # the session's one keyboard, while a test class runs


def keys(*arguments):
    """Keys in wtype's words (-M alt -k s -m alt), on the session's keyboard."""
    KEYBOARD[0].type(*arguments)
    time.sleep(0.08)


class WlrootsSession(unittest.TestCase):
    """The program on a wlroots desktop: one keyboard attached all along, the
    program launched and typed at, its frames and its end judged. A test
    module sets PROGRAM, and QT_NOTES to what Qt says of the desktop's doing."""

    PROGRAM = None
    QT_NOTES = ()

    @classmethod
    def setUpClass(cls):
        # One keyboard attached all along, as a person's is: Qt drops the
        # first key of a seat whose only keyboard has just come, and a new
        # keyboard for each few keys has the compositor switch keyboards
        # before each.
        KEYBOARD.append(VirtualKeyboard())
        cls.addClassCleanup(KEYBOARD.clear)
        cls.addClassCleanup(KEYBOARD[0].close)

    def launch(self, **settings):
        self.program = Program(self.PROGRAM, **settings)
        self.addCleanup(self.program.close)
        self.assertTrue(wait_for(self.program.main_surface, START_PATIENCE), "no window")
        self.surface = self.program.main_surface()
        self.assertTrue(wait_for(self.program.focus_changes), "the window never gets the keyboard")

    def open_menu(self):
        keys("-M", "alt", "-k", "p", "-m", "alt")

    def tap(self, key):
        keys("-k", key)

    def menu(self, letter):
        self.open_menu()
        self.tap(letter)

    def moves(self):
        """Whether the planets move: commits of the main window's surface come."""
        before = len(self.program.commits(self.surface))
        return wait_for(lambda: len(self.program.commits(self.surface)) > before + 30)

    def assert_a_paint_a_frame(self, desktop):
        """The planets painted once for each frame the desktop asks for;
        returns the times of the callbacks judged."""
        callbacks = lambda: sum(kind == "done" for kind, _ in self.program.frames(self.surface))
        first = callbacks()
        self.assertTrue(wait_for(lambda: callbacks() >= first + FRAMES_JUDGED), desktop + " stops asking for frames")
        frames = self.program.frames(self.surface)
        spans = commits_between_callbacks(frames)[-FRAMES_JUDGED:]
        self.assertLessEqual(max(spans), 1, "two commits between callbacks: %s" % spans)
        self.assertGreaterEqual(spans.count(1), 0.9 * len(spans), "frames asked for and not painted: %s" % spans)
        return [t for kind, t in frames if kind == "done"][-FRAMES_JUDGED:]

    def assert_exits_cleanly_at_random_moments(self):
        choose = random.Random()
        for moment in range(5):
            self.launch()
            self.start_planets()
            time.sleep(choose.uniform(0.05, 0.6))  # a moment anywhere in a step
            self.menu("e")
            self.ends_cleanly("Exit, moment %d" % moment)

    def ends_cleanly(self, what):
        self.assertEqual(self.program.ended(), 0, "%s: %s" % (what, self.program.how_it_stands()))
        said = [
            line
            for line in self.program.complaints
            if not TRACE_STAMP.match(line) and not line.strip().startswith(self.QT_NOTES)
        ]
        self.assertEqual(said, [], what)
