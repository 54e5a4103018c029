#!/usr/bin/python3
"""The real program natively on GNOME's compositor, mutter, headless: its title
and app id as mutter hears them, "Settings", "Ok" and "Start" by keys, planets
painted at the compositor's pace, and "Exit" and Alt+F4 ending it with code 0.
Keys come through mutter's remote-desktop interface; what the program tells
mutter is read from its own protocol trace (WAYLAND_DEBUG).

Run by on-wayland.sh mutter inside dbus-run-session.
Usage: tst_mutter.py PROGRAM APP_ID
"""

import os
import re
import subprocess
import sys
import threading
import time
import unittest

import dbus
from patience import PATIENCE, START_PATIENCE, wait_for

PROGRAM = sys.argv.pop(1)
APP_ID = sys.argv.pop(1)
REFRESH = 60  # Hz of mutter's virtual monitor

ALT, SHIFT, DOWN, TAB, SPACE, F4 = 0xFFE9, 0xFFE1, 0xFF54, 0xFF09, 0x20, 0xFFC1


class Keyboard:
    """A remote-desktop session of mutter's, typing into the focused window."""

    def __init__(self):
        bus = dbus.SessionBus()
        desktop = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
        path = desktop.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
        self.session = dbus.Interface(
            bus.get_object("org.gnome.Mutter.RemoteDesktop", path), "org.gnome.Mutter.RemoteDesktop.Session"
        )
        self.session.Start()
        # mutter sets its virtual keyboard up with the first key; the keys
        # right after it can be lost, and nothing tells when it is ready.
        self.tap(SHIFT)
        time.sleep(1)

    def key(self, keysym, pressed):
        self.session.NotifyKeyboardKeysym(dbus.UInt32(keysym), dbus.Boolean(pressed))

    def tap(self, keysym, times=1):
        for _ in range(times):
            self.key(keysym, True)
            self.key(keysym, False)
            time.sleep(0.08)

    def alt(self, keysym):
        self.key(ALT, True)
        self.tap(keysym)
        self.key(ALT, False)
        time.sleep(0.08)

    def stop(self):
        self.session.Stop()


class Program:
    """The real binary with its Wayland protocol trace collected as it comes."""

    def __init__(self):
        environment = dict(os.environ, WAYLAND_DEBUG="client")
        self.process = subprocess.Popen(
            [PROGRAM], env=environment, stderr=subprocess.PIPE, text=True, errors="replace"
        )
        self.trace = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            self.trace.append(line)

    def said(self, request):
        return any(request in line for line in list(self.trace))

    def focus_changes(self):
        """How many times a window of the program got the keyboard."""
        return sum(1 for line in list(self.trace) if re.search(r"wl_keyboard@\d+\.enter\(", line))

    def main_surface(self):
        """The wl_surface of the first window the program made."""
        for line in list(self.trace):
            made = re.search(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", line)
            if made:
                return made.group(1)
        return None

    def commits(self, surface):
        """Times (s) at which the surface committed a frame, from the trace."""
        pattern = re.compile(r"^\[\s*(\d+\.\d+)\]\s+-> wl_surface@%s\.commit\(\)" % surface)
        return [float(m.group(1)) / 1000 for m in map(pattern.match, list(self.trace)) if m]

    def ended(self):
        try:
            return self.process.wait(PATIENCE)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.reader.join(PATIENCE)
        self.process.stderr.close()


class MutterTest(unittest.TestCase):
    def setUp(self):
        self.keyboard = Keyboard()
        self.program = Program()
        self.addCleanup(self.keyboard.stop)
        self.addCleanup(self.program.close)
        self.assertTrue(wait_for(self.program.main_surface, START_PATIENCE), "no window")
        self.surface = self.program.main_surface()
        self.assertTrue(wait_for(self.program.focus_changes), "the window never gets the keyboard")

    def start_planets(self):
        focused = self.program.focus_changes()
        self.keyboard.alt(ord("s"))
        self.assertTrue(wait_for(lambda: self.program.focus_changes() > focused), "the dialog never gets the keyboard")
        for k in range(1, 5):
            self.keyboard.tap(DOWN, k)
            self.keyboard.tap(TAB)
        self.keyboard.tap(SPACE)
        before = len(self.program.commits(self.surface))
        self.keyboard.alt(ord("p"))
        self.keyboard.tap(ord("s"))
        # Moving planets keep the main surface committing.
        self.assertTrue(
            wait_for(lambda: len(self.program.commits(self.surface)) >= before + 120), "the planets do not move"
        )

    def test_title_and_app_id(self):
        self.assertTrue(self.program.said('set_title("Solar system")'))
        self.assertTrue(self.program.said('set_app_id("%s")' % APP_ID))

    def test_planets_paint_at_the_compositors_pace(self):
        self.start_planets()
        times = self.program.commits(self.surface)[-100:]
        # Never faster than the monitor refreshes; a busy machine only slows it.
        rate = (len(times) - 1) / (times[-1] - times[0])
        self.assertLessEqual(rate, REFRESH * 1.05, "%.1f commits a second" % rate)
        self.keyboard.alt(ord("p"))
        self.keyboard.tap(ord("e"))
        self.assertEqual(self.program.ended(), 0)

    def test_alt_f4_ends_it_cleanly(self):
        self.start_planets()
        self.keyboard.alt(F4)
        self.assertEqual(self.program.ended(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
