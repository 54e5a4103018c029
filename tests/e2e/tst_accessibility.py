#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program through the accessibility bus, as a screen reader sees it:
names and roles of the menu items, lists and buttons, and a drawing surface
whose description follows what it shows. Driven with keys, as its user would.

Run inside a D-Bus session on an X display: tst_accessibility.sh sets them up.
Usage: tst_accessibility.py PROGRAM
"""

import os
import re
import subprocess
import sys
import tempfile
import unittest

import pyatspi
from patience import PATIENCE, START_PATIENCE, wait_for

PROGRAM = sys.argv.pop(1)


def keys(*strokes):
    subprocess.run(["xdotool", "key", "--delay", "80", *strokes], check=True, timeout=PATIENCE)


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    """The first node of an AT-SPI role (a constant: its name changed between
    versions, "push button" becoming "button"), and of the name if given."""
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


# Qt's AT-SPI bridge on a call of the screen reader's that it does not
# implement (Qt 6.11 under at-spi 2.62: GetApplicationBusAddress).
NOT_IMPLEMENTED = re.compile(r"^qt\.accessibility\.atspi: .* does not implement ")


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.runtime = tempfile.TemporaryDirectory()
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           XDG_RUNTIME_DIR=self.runtime.name)
        environment.pop("QT_QPA_PLATFORM", None)
        self.program = subprocess.Popen([PROGRAM], env=environment, stderr=subprocess.PIPE)
        self.app = wait_for(lambda: application(self.program.pid), START_PATIENCE)
        self.assertIsNotNone(self.app, "the program never showed up on the accessibility bus")
        self.window = wait_for(lambda: find(self.app, pyatspi.ROLE_FRAME, "Solar system"))
        self.assertIsNotNone(self.window)

    def tearDown(self):
        if self.program.poll() is None:
            self.program.kill()
            self.program.wait()
        self.program.stderr.close()
        self.runtime.cleanup()

    def assert_ends_cleanly(self):
        """Ended by itself with 0, having said nothing on stderr but Qt's
        notes on what the screen reader asked of it that it lacks."""
        self.assertEqual(self.program.wait(PATIENCE), 0)
        said = self.program.stderr.read().decode(errors="replace").splitlines()
        self.assertEqual([line for line in said if line.strip() and not NOT_IMPLEMENTED.match(line)], [])

    def surface_says(self, words):
        surface = find(self.window, pyatspi.ROLE_ANIMATION)

        def says():
            surface.clearCache()
            return words in surface.description
        return surface is not None and wait_for(says)

    def test_menu_lists_and_buttons_carry_names_and_roles(self):
        for name in ("Planets", "Start", "Pause", "Exit", "Settings"):
            self.assertIsNotNone(find(self.window, pyatspi.ROLE_MENU_ITEM, name), name)
        keys("alt+s")
        dialog = wait_for(lambda: find(self.app, pyatspi.ROLE_DIALOG, "Form2"))
        self.assertIsNotNone(dialog, "the settings dialog did not open")
        for k in range(1, 5):
            self.assertIsNotNone(find(dialog, pyatspi.ROLE_COMBO_BOX, f"Rychlost planety {k}"), k)
        for name in ("Ok", "Cancel"):
            self.assertIsNotNone(find(dialog, pyatspi.ROLE_PUSH_BUTTON, name), name)
        keys("alt+F4")
        keys("alt+p", "e")
        self.assert_ends_cleanly()

    def test_surface_tells_what_it_shows(self):
        surface = find(self.window, pyatspi.ROLE_ANIMATION)
        self.assertIsNotNone(surface, "the drawing surface is not announced as an animation")
        self.assertTrue(surface.name)
        self.assertTrue(self.surface_says("no planets"))
        keys("alt+s")
        self.assertIsNotNone(wait_for(lambda: find(self.app, pyatspi.ROLE_DIALOG, "Form2")))
        keys("Down", "Tab", "2", "Tab", "3", "Tab", "4", "Tab", "space")
        self.assertTrue(self.surface_says("standing still"), "after Ok")
        keys("alt+p", "s")
        self.assertTrue(self.surface_says("moving"), "after Start")
        keys("alt+p", "p")
        self.assertTrue(self.surface_says("standing still"), "after Pause")
        keys("alt+p", "p")
        self.assertTrue(self.surface_says("moving"), "after Pause again")
        keys("alt+p", "e")
        self.assert_ends_cleanly()


if __name__ == "__main__":
    unittest.main(verbosity=2)
