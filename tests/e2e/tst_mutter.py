#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program natively on GNOME's compositor, mutter, headless: its title
and app id as mutter hears them, "Settings", "Ok" and "Start" by keys, planets
painted once for each frame mutter asks for on a 144 Hz monitor, and "Exit"
and Alt+F4 ending it with code 0: Exit at random moments while the planets move
too; Ok, Alt+F4 and Exit with a frame in flight held (support/wayland/FrameHold.cpp).
Keys come through mutter's remote-desktop interface; what the program tells
mutter is read from its own protocol trace (WAYLAND_DEBUG).

Run by on-wayland.sh mutter inside dbus-run-session.
Usage: tst_mutter.py PROGRAM APP_ID SLOW_CLOSE_LIBRARY FRAME_HOLD_LIBRARY
"""

import random
import subprocess
import sys
import time
import unittest

import dbus
from frames_held import FramesHeldTests
from patience import START_PATIENCE, wait_for
from wayland_client import TRACE_STAMP, Program, commits_between_callbacks, commits_too_soon, preloading

PROGRAM = sys.argv.pop(1)
APP_ID = sys.argv.pop(1)
SLOW_CLOSE = sys.argv.pop(1)  # preloaded, makes what the program closes slow to close
FRAME_HOLD = sys.argv.pop(1)  # preloaded, holds its frames in flight and catches a window going then
TEARDOWN_LIMIT = 5  # s, the guard's on Qt's Wayland teardown
REFRESH = 144  # Hz of mutter's virtual monitor (on-wayland.sh)
COMPOSITOR_PATIENCE = 6  # frame periods the program waits for a callback (TCompositorPacer::Patience)
COARSE_TIMER_SLACK = 0.05  # of its interval, how early Qt's default (coarse) timer may fire
FRAMES_JUDGED = 200  # frame callbacks of the planets moving, each with its commit

GUARD_NOTICE = "ending before the libraries finished closing down"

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
        # mutter gives its seat a keyboard with the first key: the program's
        # windows get the keyboard only from then on.
        self.tap(SHIFT)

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

class MutterTest(FramesHeldTests, unittest.TestCase):
    FRAME_HOLD = FRAME_HOLD

    def setUp(self):
        self.keyboard = Keyboard()
        self.addCleanup(self.keyboard.stop)
        self.launch()

    def launch(self, **settings):
        """A fresh program, shown and typed at."""
        if hasattr(self, "program"):
            self.program.close()
        self.program = Program(PROGRAM, **settings)
        self.addCleanup(self.program.close)
        self.assertTrue(wait_for(self.program.main_surface, START_PATIENCE), "no window")
        self.surface = self.program.main_surface()
        self.assertTrue(wait_for(self.program.focus_changes), "the window never gets the keyboard")
        # Taps only: a program stalled under load would take a tap for a held key (on-wayland.sh).
        self.assertEqual(set(self.program.key_repeat_rates()), {0}, "mutter repeats held keys")
        self.assertTrue(wait_for(self.keys_arrive), "mutter's virtual keyboard types nothing")

    def keys_arrive(self):
        """mutter sets its virtual keyboard up with the first key, and keys
        can be lost until it is ready: Shift, harmless, until one arrives."""
        received = self.program.keys_received()
        self.keyboard.tap(SHIFT)
        return wait_for(lambda: self.program.keys_received() > received, 0.5)

    def choose_settings(self, speeds=True, press=None):
        """"Settings", a speed in each list, and "Ok" pressed with the space
        bar (by press, where given); without speeds, the ones chosen before,
        and the focus where the dialog kept it, on "Ok"."""
        since = len(self.program.trace)
        focused = self.program.focus_changes()
        self.keyboard.alt(ord("s"))
        self.assertTrue(
            wait_for(lambda: self.program.focus_changes() > focused),
            "the dialog never gets the keyboard; " + self.program.how_it_stands(),
        )
        for k in range(1, 5 if speeds else 1):
            self.keyboard.tap(DOWN, k)
            self.keyboard.tap(TAB)
        focused = self.program.focus_changes()
        (press or (lambda: self.keyboard.tap(SPACE)))()
        # The closed dialog gives the keyboard back before the menu can take Alt+P.
        self.assertTrue(
            wait_for(lambda: self.program.focus_changes() > focused),
            "the main window never gets the keyboard back:%s\n%s"
            % (self.program.keyboard_story(since), self.program.how_it_stands()),
        )

    def start_planets(self):
        self.choose_settings()
        before = len(self.program.commits(self.surface))
        self.open_menu()
        self.tap("s")
        # Moving planets keep the main surface committing.
        self.assertTrue(
            wait_for(lambda: len(self.program.commits(self.surface)) >= before + 120),
            "the planets do not move: %d commits; %s" % (len(self.program.commits(self.surface)) - before,
                                                        self.program.how_it_stands()),
        )

    def test_title_and_app_id(self):
        self.assertTrue(self.program.said("xdg_toplevel", "set_title", '"Solar system"'))
        self.assertTrue(self.program.said("xdg_toplevel", "set_app_id", '"%s"' % APP_ID))

    def test_planets_paint_once_a_frame_at_the_compositors_pace(self):
        self.start_planets()
        # Judged while the planets move, from well after "Start" repainted the menu.
        seen = len(self.program.frames(self.surface))
        self.assertTrue(
            wait_for(lambda: len(self.program.frames(self.surface)) >= seen + 2 * FRAMES_JUDGED),
            "the planets stop painting",
        )
        frames = self.program.frames(self.surface)[seen:]
        between = commits_between_callbacks(frames)
        spans = {n: between.count(n) for n in sorted(set(between))}
        # A frame mutter asked for, and no more: a second commit before the
        # next callback is a frame paced by something else, unless mutter's
        # callback was later than the program waits for one (a busy machine).
        too_soon = commits_too_soon(frames, COMPOSITOR_PATIENCE * (1 - COARSE_TIMER_SLACK) / REFRESH)
        self.assertEqual(
            [gap for _, gap in too_soon],
            [],
            "commits between two callbacks, and how often: %s; around the first:%s"
            % (spans, too_soon and self.program.story_around(too_soon[0][0])),
        )
        # Every callback answered with a frame while the planets move.
        self.assertGreaterEqual(between.count(1), 0.9 * len(between), "commits between callbacks: %s" % spans)
        # Never faster than the monitor refreshes; a busy machine only slows it.
        times = [t for kind, t in frames if kind == "commit"]
        rate = (len(times) - 1) / (times[-1] - times[0])
        self.assertLessEqual(rate, REFRESH * 1.05, "%.1f commits a second" % rate)
        print("%.1f commits a second on a %d Hz monitor" % (rate, REFRESH), file=sys.stderr)
        self.keyboard.alt(ord("p"))
        self.keyboard.tap(ord("e"))
        self.ends_cleanly("Exit")

    def ends_cleanly(self, what):
        """Ended with 0, having said nothing but, on Wayland, the line of the
        guard that ends a hung teardown of Qt's plugin."""
        code = self.program.ended()
        said = [
            line
            for line in self.program.complaints
            if not line.endswith(GUARD_NOTICE + "\n") and not TRACE_STAMP.match(line)  # "discarded ..." lines
        ]
        self.assertEqual((code, said), (0, []), "%s: %s" % (what, "".join(self.program.complaints[-20:])))

    def test_exit_at_random_moments_while_moving(self):
        choose = random.Random()
        for run in range(1, 6):
            if run > 1:
                self.launch()
            self.start_planets()
            time.sleep(choose.uniform(0.05, 0.6))  # a moment anywhere in a step
            self.keyboard.alt(ord("p"))
            self.keyboard.tap(ord("e"))
            self.ends_cleanly("run %d" % run)

    def launch_slow_to_close(self, what):
        """A fresh program, with what it closes made slow to close."""
        self.launch(**preloading(SLOW_CLOSE), SOLAR_SLOW_TO_CLOSE=what)

    def open_menu(self):
        self.keyboard.alt(ord("p"))

    def tap(self, key):
        self.keyboard.tap(SPACE if key == "space" else ord(key))

    def close_by_the_desktop(self):
        self.keyboard.alt(F4)

    def test_a_hang_of_its_own_teardown_is_not_hidden(self):
        """The guard on Qt's Wayland teardown does not end a hang of the
        program's own (here its workers' joins after Exit): that stays."""
        self.launch_slow_to_close("workers")
        self.start_planets()
        self.keyboard.alt(ord("p"))
        self.keyboard.tap(ord("e"))
        with self.assertRaises(subprocess.TimeoutExpired, msg="".join(self.program.complaints[-20:])):
            self.program.process.wait(3 * TEARDOWN_LIMIT)
        self.assertEqual([line for line in self.program.complaints if not TRACE_STAMP.match(line)], [])

    def test_alt_f4_ends_it_cleanly(self):
        self.start_planets()
        self.keyboard.alt(F4)
        self.ends_cleanly("Alt+F4")


if __name__ == "__main__":
    unittest.main(verbosity=2)
