# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""One virtual keyboard (zwp_virtual_keyboard_v1, which wlroots compositors
offer) for a whole test's typing, as a person has one keyboard. A keyboard
of its own for every few keys, as one wtype process a press makes, has the
compositor switch keyboards before each key: a keymap, a leave and an enter
the program must take in first.

The client speaks Wayland's wire protocol itself: a few requests, and the
events only as far as the registry and a round trip need them."""

import array
import os
import socket
import struct
import tempfile
import time

# Every key the tests type, each with a keycode of its own in the keymap.
KEYSYMS = (
    [chr(c) for c in range(ord("a"), ord("z") + 1)]
    + [str(d) for d in range(10)]
    + ["space", "Tab", "Return", "Escape", "BackSpace", "Up", "Down", "Left", "Right", "F4"]
)
NAMED = {" ": "space", "\t": "Tab", "\n": "Return"}
# The modifiers' bits in a keymap whose compatibility is xkeyboard-config's
# "complete": Alt is Mod1, the logo key Mod4.
MODIFIERS = {"shift": 1, "ctrl": 4, "alt": 8, "logo": 64}
FIRST_KEYCODE = 9  # X's keycodes start at 8, the evdev codes Wayland sends at 0
PRESSED, RELEASED = 1, 0


def keymap_text():
    codes = "".join("<K%d> = %d;\n" % (i, FIRST_KEYCODE + i) for i in range(len(KEYSYMS)))
    symbols = "".join("key <K%d> {[%s]};\n" % (i, sym) for i, sym in enumerate(KEYSYMS))
    return (
        "xkb_keymap {\n"
        'xkb_keycodes "solar" {\nminimum = 8;\nmaximum = %d;\n%s};\n'
        'xkb_types "solar" { include "complete" };\n'
        'xkb_compatibility "solar" { include "complete" };\n'
        'xkb_symbols "solar" {\n%s};\n'
        "};\n" % (FIRST_KEYCODE + len(KEYSYMS), codes, symbols)
    )


def pack_string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


class VirtualKeyboard:
    """Typed at with wtype's words: -M MOD, -m MOD, -k KEY, -s MS, or text."""

    DISPLAY = 1  # wl_display's object id

    def __init__(self):
        path = os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.get("WAYLAND_DISPLAY", "wayland-0"))
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(path)
        self.next_id = 2
        self.received = b""
        self.modifiers = 0
        registry = self.new_id()
        self.send(self.DISPLAY, 1, struct.pack("=I", registry))  # get_registry
        globals_ = {}
        self.round_trip(lambda sender, opcode, body: self.take_global(globals_, registry, sender, opcode, body))
        seat = self.bind(registry, globals_, "wl_seat", 1)
        manager = self.bind(registry, globals_, "zwp_virtual_keyboard_manager_v1", 1)
        self.keyboard = self.new_id()
        self.send(manager, 0, struct.pack("=II", seat, self.keyboard))  # create_virtual_keyboard
        self.send_keymap()
        self.round_trip()

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, sender, opcode, body, fds=()):
        message = struct.pack("=II", sender, (8 + len(body)) << 16 | opcode) + body
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))] if fds else []
        self.socket.sendmsg([message], ancillary)

    def events(self):
        """The events read so far, whole, as (sender, opcode, body)."""
        while len(self.received) >= 8:
            sender, word = struct.unpack_from("=II", self.received)
            size = word >> 16
            if len(self.received) < size:
                break
            body, self.received = self.received[8:size], self.received[size:]
            yield sender, word & 0xFFFF, body

    def round_trip(self, each_event=lambda sender, opcode, body: None):
        """Until the compositor has answered everything sent so far (wl_display.sync)."""
        callback = self.new_id()
        self.send(self.DISPLAY, 0, struct.pack("=I", callback))
        while True:
            for sender, opcode, body in self.events():
                if sender == self.DISPLAY and opcode == 0:  # error
                    raise RuntimeError("the compositor refused the keyboard: %r" % body)
                if sender == callback:
                    return
                each_event(sender, opcode, body)
            data = self.socket.recv(4096)
            if not data:
                raise RuntimeError("the compositor closed the keyboard's connection")
            self.received += data

    @staticmethod
    def take_global(globals_, registry, sender, opcode, body):
        if sender == registry and opcode == 0:
            name, length = struct.unpack_from("=II", body)
            globals_[body[8 : 8 + length - 1].decode()] = name

    def bind(self, registry, globals_, interface, version):
        if interface not in globals_:
            raise RuntimeError("the compositor offers no " + interface)
        bound = self.new_id()
        body = struct.pack("=I", globals_[interface]) + pack_string(interface) + struct.pack("=II", version, bound)
        self.send(registry, 0, body)
        return bound

    def send_keymap(self):
        text = keymap_text().encode() + b"\0"
        with tempfile.TemporaryFile() as keymap:
            keymap.write(text)
            keymap.flush()
            self.send(self.keyboard, 0, struct.pack("=II", 1, len(text)), [keymap.fileno()])  # xkb_v1

    def key(self, name, state):
        millis = int(time.monotonic() * 1000) & 0xFFFFFFFF
        self.send(self.keyboard, 1, struct.pack("=III", millis, KEYSYMS.index(name) + FIRST_KEYCODE - 8, state))

    def set_modifiers(self, modifiers):
        self.modifiers = modifiers
        self.send(self.keyboard, 2, struct.pack("=IIII", modifiers, 0, 0, 0))

    def tap(self, name):
        self.key(name, PRESSED)
        self.round_trip()
        self.key(name, RELEASED)
        self.round_trip()

    def type(self, *words):
        words = list(words)
        while words:
            word = words.pop(0)
            if word in ("-M", "-m"):
                bit = MODIFIERS[words.pop(0)]
                self.set_modifiers(self.modifiers | bit if word == "-M" else self.modifiers & ~bit)
                self.round_trip()
            elif word == "-k":
                self.tap(words.pop(0))
            elif word == "-s":
                time.sleep(int(words.pop(0)) / 1000)
            else:
                for character in word:
                    self.tap(NAMED.get(character, character))

    def close(self):
        self.socket.close()
