# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows build as a Windows user has it, under Wine on Xvfb: the
installer run silently, the installed program started from its Start menu
folder's target, typed at by keys (xdotool) and read from the X server as a
person sees it (ImageMagick's import), at Wine's 100 %, 125 % and 150 %
(its LogPixels); --version and a wrong option answered in a message box; the
uninstaller run silently, and nothing of the program's left, neither file
nor registry key.

Wine is not Windows: what this cannot show is in docs/testing.md.

Run by on-wine.sh. Usage: tst_wine.py INSTALLER
"""

import os
import subprocess
import sys
import time
import unittest

from patience import PATIENCE, START_PATIENCE, wait_for
from picture import Picture, picture_mismatch, sun_mismatch

INSTALLER = sys.argv.pop(1)
with open(os.path.join(os.path.dirname(__file__), "..", "data", "ellipse-40x40.txt")) as mask:
    SUN_MASK = mask.read().split()
WINE = "/usr/lib/wine/wine64"
INSTALL_DIR = r"C:\Program Files\Solar system"
PROGRAM = INSTALL_DIR + r"\solar-system.exe"
UNINSTALLER = INSTALL_DIR + r"\Uninstall.exe"
START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Solar system"
KEYS = (
    r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Solar system",
    r"HKLM\Software\The Solar system developers",
)
# What Wine 8 says of itself through Qt: it lacks the per-monitor call that
# Qt makes for the windows' frames (Windows 10 has it).
WINES_NOTES = ("EnableNonClientDpiScaling() failed",)


def wine(*arguments):
    return subprocess.run([WINE, *arguments], capture_output=True, text=True)


def unix_path(windows_path):
    return subprocess.run(["winepath", "-u", windows_path], capture_output=True, text=True, check=True).stdout.strip()


def exists(windows_path):
    return subprocess.run(["test", "-e", unix_path(windows_path)]).returncode == 0


def registry_has(key):
    return wine("reg", "query", key).returncode == 0


def set_display_scale(percent):
    """Wine's LogPixels, as winecfg sets it; a program started after reads it."""
    dpi = str(96 * percent // 100)
    for key in (r"HKCU\Control Panel\Desktop", r"HKCC\Software\Fonts"):
        assert wine("reg", "add", key, "/v", "LogPixels", "/t", "REG_DWORD", "/d", dpi, "/f").returncode == 0


def screenshot():
    return Picture(subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout)


def window_named(title):
    """The X window of that title, or None."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title], capture_output=True, text=True)
    return found.stdout.split()[0] if found.returncode == 0 and found.stdout.split() else None


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    time.sleep(0.1)


class Program:
    """The installed program, started as Explorer starts it: no console, no
    standard handles of its own (its stderr still reaches Wine's)."""

    def __init__(self, *arguments):
        self.process = subprocess.Popen(
            [WINE, PROGRAM, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
        )

    def ended(self, patience=PATIENCE):
        """Its exit code once it has ended by itself, or None."""
        try:
            _, said = self.process.communicate(timeout=patience)
        except subprocess.TimeoutExpired:
            return None
        self.said = said.splitlines()
        return self.process.returncode

    def complaints(self):
        return [line for line in self.said if not line.startswith(WINES_NOTES)]

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()


class WineTest(unittest.TestCase):
    """In order: installed, used at three scales, its command line, uninstalled."""

    @classmethod
    def setUpClass(cls):
        installed = subprocess.run([WINE, INSTALLER, "/S"], capture_output=True, text=True)
        assert installed.returncode == 0, installed.stderr

    def launch(self, *arguments):
        program = Program(*arguments)
        self.addCleanup(program.close)
        return program

    def focus(self, title):
        window = wait_for(lambda: window_named(title), START_PATIENCE)
        self.assertTrue(window, "no window " + title)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
        return window

    def test_1_installed_where_windows_users_look(self):
        for path in (PROGRAM, UNINSTALLER, INSTALL_DIR + r"\platforms\qwindows.dll", START_MENU + r"\Solar system.lnk"):
            self.assertTrue(exists(path), path + " is missing")
        self.assertTrue(registry_has(KEYS[0]), "not in the list of installed programs")

    def test_2_planets_by_keys_at_every_display_scale(self):
        for percent in (100, 125, 150):
            with self.subTest(scale=percent):
                self.run_the_planets(percent / 100)

    def run_the_planets(self, scale):
        set_display_scale(round(scale * 100))
        program = self.launch()
        self.focus("Solar system")
        self.assertTrue(wait_for(lambda: sun_mismatch(screenshot(), scale, SUN_MASK) is None),
                        sun_mismatch(screenshot(), scale, SUN_MASK))
        keys("alt+s")
        self.focus("Form2")
        keys("Down", "Tab", "2", "Tab", "3", "Tab", "4", "Tab", "space")
        self.assertTrue(wait_for(lambda: not window_named("Form2")), "the dialog stays")
        self.focus("Solar system")
        keys("alt+p", "s")
        first = screenshot().pixels
        self.assertTrue(wait_for(lambda: screenshot().pixels != first), "the planets do not move")
        keys("alt+p", "p")
        self.assertTrue(wait_for(lambda: screenshot().pixels == screenshot().pixels), "still moving after Pause")
        mismatch = picture_mismatch(screenshot(), scale)
        self.assertIsNone(mismatch, mismatch)
        keys("alt+p", "e")
        self.assertEqual(program.ended(), 0, "Exit")
        self.assertEqual(program.complaints(), [], "Exit")

    def test_3_command_line_answered_in_a_message_box(self):
        for arguments, code in ((["--version"], 0), (["--help"], 0), (["--bogus"], 2)):
            with self.subTest(arguments=arguments):
                program = self.launch(*arguments)
                self.focus("solar-system")
                self.assertFalse(window_named("Solar system"), "a window opened")
                keys("Return")
                self.assertEqual(program.ended(), code)

    def test_4_uninstalled_without_a_trace(self):
        self.assertTrue(exists(UNINSTALLER), "no uninstaller")
        self.assertEqual(wine(UNINSTALLER, "/S").returncode, 0)
        # The uninstaller runs on from a copy of itself once it has started it.
        self.assertTrue(wait_for(lambda: not exists(INSTALL_DIR)), "files left in " + INSTALL_DIR)
        self.assertTrue(wait_for(lambda: not exists(START_MENU)), "the Start menu entry is left")
        for key in KEYS:
            self.assertTrue(wait_for(lambda: not registry_has(key)), key + " is left")


if __name__ == "__main__":
    unittest.main(verbosity=2)
