# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The dialog closed, and the program ended, with a frame in flight, on any
Wayland desktop: support/wayland/FrameHold.cpp, preloaded into the real program, holds each
frame the compositor answers before the window takes it, from SIGUSR1 to
SIGUSR2, and ends the program with code 70, saying why, where a window goes
while one of its frames is in flight. Each moment is held, not hit by chance."""

import signal
import tempfile

from patience import wait_for

TEARDOWN_LIMIT = 5  # seconds: TExitGuard::TeardownLimit
from wayland_client import preloading

def a_key_tapped(program):
    """Whether the program's trace, from a message on, has a key pressed and
    let go (a virtual keyboard's codes are its own)."""

    def tapped(since):
        states = [
            m.arguments.rsplit(", ", 1)[-1]
            for m in list(program.trace)[since:]
            if m.interface == "wl_keyboard" and m.name == "key" and not m.sent
        ]
        return "1" in states and "0" in states[states.index("1") :]

    return tapped


def closed_by_the_desktop(program):
    """Whether the trace, from a message on, has the desktop closing a window."""
    return lambda since: any(
        m.interface == "xdg_toplevel" and m.name == "close" and not m.sent for m in list(program.trace)[since:]
    )


class FramesHeldTests:
    """Mixed into a desktop's tests, which give FRAME_HOLD (the library's
    path) and: launch(**settings), choose_settings(press, speeds) (without
    speeds, "Ok" has the focus the dialog kept), start_planets(),
    ends_cleanly(what), the keys open_menu(), tap(name) ("space", "e") and
    close_by_the_desktop(), and self.program."""

    FRAME_HOLD = None

    def launch_with_frames_held(self):
        self.frame_log = tempfile.NamedTemporaryFile(prefix="frame-hold-")
        self.addCleanup(self.frame_log.close)
        self.launch(**preloading(self.FRAME_HOLD), SOLAR_FRAME_LOG=self.frame_log.name)

    def told(self, word):
        with open(self.frame_log.name) as log:
            return log.read().split().count(word)

    def with_frames_held(self, action, heard, let_go=True):
        """action done while every frame the compositor answers is held before
        the window takes it; let go once the program has heard what it did,
        unless told not to."""
        held = self.told("held")
        self.program.process.send_signal(signal.SIGUSR1)
        self.assertTrue(wait_for(lambda: self.told("holding")), "the frames are not held")
        since = len(self.program.trace)
        action()
        # Unless the program has ended by then (how, its code and what it said show).
        ended = lambda: self.program.process.poll() is not None
        self.assertTrue(
            wait_for(lambda: heard(self.program)(since) or ended()),
            "the program never heard it; " + self.program.how_it_stands(),
        )
        # A frame the window asked for before it heard, answered now.
        self.assertTrue(wait_for(lambda: self.told("held") > held or ended()), "no frame was in flight")
        if let_go:
            self.program.process.send_signal(signal.SIGUSR2)

    def test_settings_closed_with_a_frame_in_flight(self):
        """"Ok" pressed while the dialog's last frame is asked for and not yet
        taken: the dialog goes once it is, and opens again; the main window's
        frames held too once the planets move."""
        self.launch_with_frames_held()
        press_ok = lambda: self.with_frames_held(lambda: self.tap("space"), a_key_tapped)
        self.choose_settings(press=press_ok)
        self.open_menu()
        self.tap("s")
        for _ in range(2):
            self.choose_settings(speeds=False, press=press_ok)
        self.close_by_the_desktop()
        self.ends_cleanly("closed by the desktop")

    def ends(self, let_go):
        """The desktop's close, and Exit, while the main window's frame is in
        flight, let go or held for ever."""
        return {
            "closed by the desktop": lambda: self.with_frames_held(
                self.close_by_the_desktop, closed_by_the_desktop, let_go
            ),
            "Exit": lambda: (
                self.open_menu(),
                self.with_frames_held(lambda: self.tap("e"), a_key_tapped, let_go),
            ),
        }

    def test_ended_with_a_frame_in_flight(self):
        """The program ends once the frame in flight is taken, with code 0."""
        for way, end in self.ends(let_go=True).items():
            with self.subTest(way):
                self.launch_with_frames_held()
                self.start_planets()
                end()
                self.ends_cleanly(way)

    def test_ended_with_a_frame_that_never_comes(self):
        """A frame held for ever (a compositor stalled, a window on no
        output): past its patience the program ends all the same, with code
        0 and saying nothing, within the limit it sets its own teardown
        (TExitGuard::TeardownLimit), and destroys no window Qt's frame thread
        may still hand that frame to."""
        for way, end in self.ends(let_go=False).items():
            with self.subTest(way):
                self.launch_with_frames_held()
                self.start_planets()
                end()
                self.assertTrue(
                    wait_for(lambda: self.program.process.poll() is not None, patience=TEARDOWN_LIMIT),
                    "%s: still running; %s" % (way, self.program.how_it_stands()),
                )
                self.ends_cleanly(way)
