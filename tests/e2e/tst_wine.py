# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows build as a Windows user has it, under Wine on Xvfb: the
installer run silently, the installed program started from its Start menu
folder's target, typed at by keys (xdotool) and read from the X server as a
person sees it (ImageMagick's import), at Wine's 100 %, 125 % and 150 %
(its LogPixels); started by start /max and /min, shown so; --version and a
wrong option answered in a message box when started as Explorer starts it,
and in the files cmd redirects them to; the uninstaller and installer
refused over a copy that stays open; the uninstaller run silently while the
program runs, the program closed, and nothing of it left, neither file nor
registry key, nor anything of Wine's in the user's home.

Wine is not Windows: what this cannot show is in docs/testing.md.

Run by on-wine.sh. Usage: tst_wine.py INSTALLER
"""

import os
import subprocess
import sys
import tempfile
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
# How long a silent uninstall may take, as long as it waits for a running copy
# to close, and some.
SETUP_PATIENCE = 60
# What Wine 8 says of itself through Qt: it lacks the per-monitor call that
# Qt makes for the windows' frames (Windows 10 has it).
WINES_NOTES = ("EnableNonClientDpiScaling() failed",)


def wine(*arguments, patience=None):
    """What Wine ran, or, with a patience, an exception once that has run out."""
    return subprocess.run([WINE, *arguments], capture_output=True, text=True, timeout=patience)


def unix_path(windows_path):
    return subprocess.run(["winepath", "-u", windows_path], capture_output=True, text=True, check=True).stdout.strip()


def exists(windows_path):
    return subprocess.run(["test", "-e", unix_path(windows_path)]).returncode == 0


def registry_has(key):
    return wine("reg", "query", key).returncode == 0


def registry_values(key):
    """The key's values as reg query lists them: name -> (type, data)."""
    values = {}
    for line in wine("reg", "query", key).stdout.splitlines():
        fields = line.strip().split(None, 2)
        if len(fields) >= 2 and fields[1].startswith("REG_"):
            values[fields[0]] = (fields[1], fields[2] if len(fields) > 2 else "")
    return values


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


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], capture_output=True, text=True).stdout.split()


def shown_as(window):
    """How the X server shows a window: "minimized" when it is not mapped,
    "maximized" when it is as wide as the screen, "normal" otherwise."""
    if window not in xdotool("search", "--onlyvisible", "--name", "^Solar system$"):
        return "minimized"
    width = int(xdotool("getwindowgeometry", window)[-1].split("x")[0])
    return "maximized" if width >= int(xdotool("getdisplaygeometry")[0]) else "normal"


# Where Wine's menu builder would put a program's entries and icons, were it on.
HOME_FOLDERS = [os.path.expanduser(f) for f in ("~/.local/share/applications", "~/.local/share/icons", "~/.config/menus",
                                                  "~/.local/share/desktop-directories")]


def written_in_home_since(moment):
    """The files in those folders written at or after moment (time.time())."""
    found = [os.path.join(root, name) for folder in HOME_FOLDERS for root, _, names in os.walk(folder) for name in names]
    return [path for path in found if os.path.getmtime(path) >= moment]


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    time.sleep(0.1)


class Program:
    """The installed program, started as Explorer starts it: no console, no
    standard handles of its own (its stderr still reaches Wine's)."""

    def __init__(self, *arguments, start=()):
        """start: start's switches (/wait, /max), to be started as Explorer
        starts a program, with no standard handles; or, without, straight."""
        launcher = [WINE, "start", *start, PROGRAM] if start else [WINE, PROGRAM]
        self.process = subprocess.Popen(
            [*launcher, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True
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
            # Killing start leaves the program it started running.
            wine("taskkill", "/f", "/im", "solar-system.exe")
        self.process.communicate()


class WineTest(unittest.TestCase):
    """In order: installed, used at three scales, its command line, uninstalled."""

    @classmethod
    def setUpClass(cls):
        cls.started = time.time()
        installed = subprocess.run([WINE, INSTALLER, "/S"], capture_output=True, text=True)
        assert installed.returncode == 0, installed.stderr

    def launch(self, *arguments, start=()):
        program = Program(*arguments, start=start)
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

    def test_1_entry_in_the_installed_programs_as_windows_reads_it(self):
        """Every value Windows' list of programs and package managers read
        (winget's silent uninstall: QuietUninstallString), each of the type
        Windows documents; the home page only where one is configured."""
        values = registry_values(KEYS[0])
        uninstaller = '"%s"' % UNINSTALLER
        expected = {
            "DisplayName": ("REG_SZ", "Solar system"),
            "DisplayVersion": ("REG_SZ", "1.0"),
            "Publisher": ("REG_SZ", "The Solar system developers"),
            "UninstallString": ("REG_SZ", uninstaller),
            "QuietUninstallString": ("REG_SZ", uninstaller + " /S"),
            "InstallLocation": ("REG_SZ", INSTALL_DIR),
            "DisplayIcon": ("REG_SZ", PROGRAM),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
        }
        homepage = os.environ.get("SOLAR_HOMEPAGE", "")
        for name in ("URLInfoAbout", "HelpLink"):
            if homepage:
                expected[name] = ("REG_SZ", homepage)
            else:
                self.assertNotIn(name, values)
        for name, value in expected.items():
            self.assertEqual(values.get(name), value, name)
        kind, size = values.get("EstimatedSize", (None, "0"))
        self.assertEqual(kind, "REG_DWORD", "EstimatedSize")
        folder = unix_path(INSTALL_DIR)
        installed = sum(os.path.getsize(os.path.join(root, name)) for root, _, names in os.walk(folder) for name in names)
        self.assertAlmostEqual(int(size, 16), installed / 1024, delta=64, msg="EstimatedSize, in KiB")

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
        for arguments, code in ((["--version"], 0), (["--help"], 0), (["/?"], 0), (["--bogus"], 2)):
            with self.subTest(arguments=arguments):
                program = self.launch(*arguments, start=["/wait"])
                self.focus("solar-system")
                self.assertFalse(window_named("Solar system"), "a window opened")
                keys("Return")
                self.assertEqual(program.ended(), code)

    def test_3_command_line_answered_where_cmd_redirects_it(self):
        """From a batch file, the answers in the files they are redirected to,
        with their codes, and no message box (the batch would wait on it)."""
        answers = {
            "help": ("--help", ">", "Usage: solar-system [options]", 0),
            "version": ("--version", ">", "solar-system 1.0", 0),
            "slash": ("/?", ">", "Usage: solar-system [options]", 0),
            "bogus": ("--bogus", "2>", "solar-system: Unknown option 'bogus'.", 2),
        }
        with tempfile.TemporaryDirectory() as folder:
            lines = ["@echo off"]
            for name, (argument, redirect, _, _) in answers.items():
                lines += ['"%s" %s %s %s.txt' % (PROGRAM, argument, redirect, name), "> %s.code echo %%errorlevel%%" % name]
            with open(os.path.join(folder, "answers.bat"), "w", newline="\r\n") as batch:
                batch.write("\n".join(lines) + "\n")
            try:
                subprocess.run([WINE, "cmd", "/c", "answers.bat"], cwd=folder, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=PATIENCE)
            except subprocess.TimeoutExpired:
                wine("taskkill", "/f", "/im", "solar-system.exe")
                self.fail("the batch file waits: the program answered in a message box")
            for name, (argument, _, said, code) in answers.items():
                with self.subTest(argument=argument):
                    with open(os.path.join(folder, name + ".txt"), encoding="utf-8", errors="replace") as answer:
                        self.assertIn(said, answer.read())
                    with open(os.path.join(folder, name + ".code")) as written:
                        self.assertEqual(written.read().strip(), str(code))

    def test_3_show_command_followed(self):
        """start /max and /min, as a shortcut's "Run: Maximized" or
        "Minimized" does, show the window so, as the X server shows it."""
        for switches, state in ((["/max"], "maximized"), (["/min"], "minimized"), ([], "normal")):
            with self.subTest(switches=switches):
                program = Program(start=["/wait", *switches])
                try:
                    window = wait_for(lambda: xdotool("search", "--name", "^Solar system$"), START_PATIENCE)
                    self.assertTrue(window, "no window")
                    self.assertTrue(wait_for(lambda: shown_as(window[0]) == state), shown_as(window[0]))
                    subprocess.run(["xdotool", "windowactivate", "--sync", window[0]], capture_output=True)
                    self.focus("Solar system")
                    keys("alt+p", "e")
                    self.assertEqual(program.ended(), 0, "Exit")
                finally:
                    program.close()

    def installed_files(self):
        folder = unix_path(INSTALL_DIR)
        return sorted(os.path.relpath(os.path.join(root, name), folder) for root, _, names in os.walk(folder)
                      for name in names)

    def test_4_refused_while_a_copy_stays_open(self):
        """A running copy whose dialog is open ignores the close, as it does a
        user's: the silent uninstaller and installer both fail and change
        nothing, where Windows would refuse to replace or remove its files."""
        files = self.installed_files()
        program = self.launch()
        self.focus("Solar system")
        keys("alt+s")
        self.focus("Form2")
        # Run in place (_?=) to wait for it and have its exit code; NSIS
        # reads that switch only unquoted, so the folder by its short name.
        short = subprocess.run(["winepath", "-s", INSTALL_DIR], capture_output=True, text=True, check=True).stdout
        # A silent run that shows a message waits on it unseen.
        uninstalled = wine(UNINSTALLER, "/S", "_?=" + short.strip(), patience=SETUP_PATIENCE)
        self.assertNotEqual(uninstalled.returncode, 0, "the uninstaller said it succeeded")
        self.assertEqual(self.installed_files(), files, "the uninstaller changed the files")
        self.assertTrue(all(registry_has(key) for key in KEYS), "the uninstaller took a registry key")
        installed = wine(INSTALLER, "/S", patience=2 * SETUP_PATIENCE)
        self.assertNotEqual(installed.returncode, 0, "the installer said it succeeded")
        self.assertEqual(self.installed_files(), files, "the installer changed the files")
        self.focus("Form2")
        keys("Tab", "Tab", "Tab", "Tab", "Tab", "Return")  # past the lists and Ok, to Cancel
        self.assertTrue(wait_for(lambda: not window_named("Form2")), "the dialog stays")
        self.focus("Solar system")
        keys("alt+p", "e")
        self.assertEqual(program.ended(), 0, "Exit")

    def test_4_uninstalled_without_a_trace(self):
        """Even while the program runs: silent, the uninstaller closes it first."""
        self.assertTrue(exists(UNINSTALLER), "no uninstaller")
        program = self.launch()
        self.focus("Solar system")
        self.assertEqual(wine(UNINSTALLER, "/S").returncode, 0)
        self.assertEqual(program.ended(START_PATIENCE), 0, "the uninstaller did not close the running program")
        # The uninstaller runs on from a copy of itself once it has started it.
        self.assertTrue(wait_for(lambda: not exists(INSTALL_DIR)), "files left in " + INSTALL_DIR)
        self.assertTrue(wait_for(lambda: not exists(START_MENU)), "the Start menu entry is left")
        for key in KEYS:
            self.assertTrue(wait_for(lambda: not registry_has(key)), key + " is left")
        self.assertEqual(written_in_home_since(self.started), [], "Wine wrote into the user's home")


if __name__ == "__main__":
    unittest.main(verbosity=2)
