# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program as a Wayland client, as the Python end-to-end tests watch
it: its protocol trace (WAYLAND_DEBUG), read as it comes, and what it tells
the compositor of its surfaces, frames and keyboard."""

import os
import re
import subprocess
import threading
from dataclasses import dataclass

from patience import PATIENCE


@dataclass
class Message:
    """One line of libwayland's protocol trace: a request the program sent or
    an event it received."""

    time: float  # seconds, on the trace's own clock
    sent: bool
    interface: str
    object_id: str
    name: str
    arguments: str


# libwayland up to 1.22: "[1234567.890]  -> wl_surface@12.commit()", time in
# milliseconds; from 1.23: "[12:34:56.789012] {Default Queue}  -> wl_surface#12
# .commit()", wall-clock time, a queue's name, object ids after '#'.
TRACE_LINE = re.compile(
    r"^\[\s*(?P<time>[\d:.]+)\]\s+(?:\{[^}]*\}\s+)?(?P<sent>-> )?"
    r"(?P<interface>\w+)[@#](?P<id>\d+)\.(?P<name>\w+)\((?P<arguments>.*)\)\s*$"
)


def trace_seconds(stamp):
    if ":" in stamp:
        hours, minutes, seconds = stamp.split(":")
        return int(hours) * 3600 + int(minutes) * 60 + float(seconds)
    return float(stamp) / 1000


def parse_trace_line(line):
    """The message a trace line tells of, or None for any other line."""
    match = TRACE_LINE.match(line)
    if not match:
        return None
    return Message(
        trace_seconds(match["time"]),
        bool(match["sent"]),
        match["interface"],
        match["id"],
        match["name"],
        match["arguments"],
    )


def commits_between_callbacks(frames):
    """For each span between two frame callbacks in a run of frames(), how
    many commits it holds."""
    counts, commits = [], None
    for kind, _ in frames:
        if kind == "done":
            if commits is not None:
                counts.append(commits)
            commits = 0
        elif commits is not None:
            commits += 1
    return counts


def commits_too_soon(frames, patience):
    """Commits that followed another in the same span between two frame
    callbacks sooner than patience (seconds): frames paced by anything but
    the compositor. A callback later than the program's patience lets the
    changes through without it, once the patience has passed."""
    too_soon, last_commit = [], None
    for kind, time in frames:
        if kind == "done":
            last_commit = None
        else:
            if last_commit is not None and time - last_commit < patience:
                too_soon.append((time, round(time - last_commit, 4)))
            last_commit = time
    return too_soon


def tells_of_typing(m):
    """A keyboard event, or a window's surface made or ended."""
    if m.interface == "wl_keyboard":
        return m.name in ("keymap", "enter", "leave", "key", "modifiers")
    return m.sent and (m.name in ("get_xdg_surface", "get_popup") or (m.interface, m.name) == ("wl_surface", "destroy"))


def story(messages):
    """Messages as the trace told them, one a line, timed from the first."""
    first = messages[0].time if messages else 0
    return "".join(
        "\n  %+.4f %s%s@%s.%s(%s)"
        % (m.time - first, "-> " if m.sent else "", m.interface, m.object_id, m.name, m.arguments)
        for m in messages
    )


def new_ids(arguments, interface):
    """The ids of the objects of an interface that a message's arguments name."""
    return re.findall(r"\b%s[@#](\d+)" % interface, arguments)


def preloading(library):
    """The program's environment with a library of the tests' preloaded
    beside any other; AddressSanitizer, which wants its runtime first, is told
    not to mind."""
    preloaded = [path for path in (os.environ.get("LD_PRELOAD"), library) if path]
    return dict(
        LD_PRELOAD=":".join(preloaded), ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    )


# Any line of the trace, also those no message is read from.
TRACE_STAMP = re.compile(r"^\[\s*[\d:.]+\]")


class Program:
    """The real binary with its Wayland protocol trace collected as it comes."""

    def __init__(self, program, **settings):
        environment = dict(os.environ, WAYLAND_DEBUG="client", **settings)
        self.process = subprocess.Popen(
            [program], env=environment, stderr=subprocess.PIPE, text=True, errors="replace"
        )
        self.trace = []
        self.complaints = []  # what it said on stderr beside the trace
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            message = parse_trace_line(line)
            if message:
                self.trace.append(message)
            elif line.strip():
                self.complaints.append(line)

    def messages(self, interface, name, sent=None):
        return [
            m
            for m in list(self.trace)
            if m.interface == interface and m.name == name and (sent is None or m.sent == sent)
        ]

    def said(self, interface, request, argument):
        return any(argument in m.arguments for m in self.messages(interface, request, sent=True))

    def focus_changes(self):
        """How many times a window of the program got the keyboard."""
        return len(self.messages("wl_keyboard", "enter", sent=False))

    def key_repeat_rates(self):
        """The rates mutter told the program to repeat held keys at; 0 is never."""
        return [int(m.arguments.split(",")[0]) for m in self.messages("wl_keyboard", "repeat_info", sent=False)]

    def keys_received(self):
        return len(self.messages("wl_keyboard", "key", sent=False))

    def keyboard_story(self, since):
        """What the program's windows heard of the keyboard from the trace's
        message number since on, and the surfaces it made and ended: what a
        failure of typing shows."""
        return story([m for m in list(self.trace)[since:] if tells_of_typing(m)])

    def story_around(self, moment, span=0.05):
        """Every message of the trace within span seconds of a moment."""
        return story([m for m in list(self.trace) if abs(m.time - moment) <= span])

    def main_surface(self):
        """The wl_surface of the first window the program made."""
        for made in self.messages("xdg_wm_base", "get_xdg_surface", sent=True):
            surfaces = new_ids(made.arguments, "wl_surface")
            if surfaces:
                return surfaces[0]
        return None

    def commits(self, surface):
        """Times (s) at which the surface committed a frame, from the trace."""
        return [m.time for m in self.messages("wl_surface", "commit", sent=True) if m.object_id == surface]

    def frames(self, surface):
        """The surface's commits and the frame callbacks the compositor
        answered for it, in the trace's order: ("commit" or "done", time in seconds)."""
        callbacks = set()
        happened = []
        for m in list(self.trace):
            if m.sent and m.interface == "wl_surface" and m.object_id == surface:
                if m.name == "frame":
                    callbacks.update(new_ids(m.arguments, "wl_callback"))
                elif m.name == "commit":
                    happened.append(("commit", m.time))
            elif not m.sent and m.interface == "wl_callback" and m.name == "done" and m.object_id in callbacks:
                # A finished callback's id is given to the next new object.
                callbacks.discard(m.object_id)
                happened.append(("done", m.time))
        return happened

    def how_it_stands(self):
        """Whether it still runs, and the last it said beside the trace."""
        code = self.process.poll()
        state = "still running" if code is None else "ended with %d" % code
        return "%s; it said: %s" % (state, "".join(self.complaints[-20:]))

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
