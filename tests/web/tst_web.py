# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The browser's build as a visitor has it: the page served by the project's
own server (scripts/serve-web.py), opened in Debian's Chromium (headless,
driven through browser.mjs), typed at by keys and read from the page's
pixels, at device pixel ratios 1, 1.25 and 2: the sun exact, Settings, the
four lists chosen by keys, Ok, Start, the marks moving with no trail, Pause
stopping them, then Exit and the page's word that the program has ended.
Served without the two headers that isolate it, the page says why it cannot
start. All it fetches stays within 5 MB.

Headless Chromium is not every browser: what this cannot show is in
docs/testing.md.

Usage: tst_web.py SITE_FOLDER
"""

import base64
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from patience import PATIENCE, START_PATIENCE, wait_for  # noqa: E402
from picture import Picture, picture_mismatch, sun_mismatch  # noqa: E402

SITE = sys.argv.pop(1)
with open(os.path.join(HERE, "..", "data", "ellipse-40x40.txt")) as mask:
    SUN_MASK = mask.read().split()
SERVER = os.path.join(HERE, "..", "..", "scripts", "serve-web.py")
ENDED = "Solar system has ended."
# In CSS pixels of the page: the menu bar's Settings, and the dialog's Cancel.
SETTINGS, CANCEL = (330, 157), (1050, 368)


class Server:
    """The project's server on a free port of localhost."""

    def __init__(self, *options):
        self.process = subprocess.Popen([sys.executable, SERVER, "--port", "0", *options, SITE],
                                        stdout=subprocess.PIPE, text=True)
        self.address = self.process.stdout.readline().split()[-1]

    def close(self):
        self.process.terminate()
        self.process.wait()


class Browser:
    """Chromium through browser.mjs, one command at a time."""

    def __init__(self, scale):
        self.process = subprocess.Popen(["node", os.path.join(HERE, "browser.mjs")], cwd=HERE,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.scale = scale
        self.ask(launch=scale)

    def ask(self, **command):
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        answer = json.loads(self.process.stdout.readline() or '{"error": "browser.mjs ended"}')
        if "error" in answer:
            raise AssertionError("%s: %s" % (command, answer["error"]))
        return answer

    def shot(self):
        return Picture(base64.b64decode(self.ask(shot=True)["ppm"]))

    def windows(self):
        return self.ask(windows=True)["windows"]

    def text(self, selector):
        return self.ask(text=selector)["text"]

    def keys(self, *names):
        for name in names:
            self.ask(press=name)

    def close(self):
        self.ask(close=True)
        self.process.stdin.close()
        self.process.wait()


class WebTest(unittest.TestCase):
    def open(self, scale, *server_options, query=""):
        server = Server(*server_options)
        self.addCleanup(server.close)
        browser = Browser(scale)
        self.addCleanup(browser.close)
        browser.ask(goto=server.address + query)
        return browser

    def test_planets_by_keys_at_every_device_pixel_ratio(self):
        for scale in (1, 1.25, 2):
            with self.subTest(scale=scale):
                self.run_the_planets(self.open(scale))

    def run_the_planets(self, browser):
        scale = browser.scale
        self.assertEqual(browser.ask(title=True)["title"], "Solar system")
        self.assertTrue(wait_for(lambda: sun_mismatch(browser.shot(), scale, SUN_MASK) is None, START_PATIENCE),
                        sun_mismatch(browser.shot(), scale, SUN_MASK))
        browser.keys("Alt+s")
        self.assertTrue(wait_for(lambda: "Form2" in browser.windows()), "no dialog")
        # The first list's second speed, one typed into each other list, then Ok (Enter:
        # Space, which presses it on the desktop, does not under Qt 6.8's wasm plugin).
        browser.keys("ArrowDown", "Tab", "2", "Tab", "3", "Tab", "4", "Tab", "Enter")
        self.assertTrue(wait_for(lambda: "Form2" not in browser.windows()), "the dialog stays")
        window = browser.shot().pixels
        browser.keys("Alt+p", "s")
        self.assertTrue(wait_for(lambda: browser.shot().pixels != window), "the planets do not move")
        browser.keys("Alt+p", "p")
        self.assertTrue(wait_for(lambda: browser.shot().pixels == browser.shot().pixels), "still moving after Pause")
        mismatch = picture_mismatch(browser.shot(), scale)
        self.assertIsNone(mismatch, mismatch)
        browser.keys("Alt+p", "e")
        self.assertTrue(wait_for(lambda: browser.text("#message") == ENDED), browser.text("#message"))
        self.assertEqual(browser.text("#again"), "Start again")

    def test_dialog_by_the_mouse(self):
        """Settings in the menu bar, then Cancel, clicked where the page shows
        them: the main window and the dialog open where they were designed."""
        browser = self.open(1)
        self.assertTrue(wait_for(lambda: "Solar system" in browser.windows(), START_PATIENCE), "no main window")
        browser.ask(click=SETTINGS)
        self.assertTrue(wait_for(lambda: "Form2" in browser.windows()), "Settings opens no dialog")
        browser.ask(click=CANCEL)
        self.assertTrue(wait_for(lambda: "Form2" not in browser.windows()), "Cancel leaves the dialog")

    def test_maximized_by_the_address(self):
        """?maximized, as --maximized on the desktop: the main window fills
        the page; without it, the window has its designed size."""
        for query, fills in (("?maximized", True), ("", False)):
            with self.subTest(query=query):
                browser = self.open(1, query=query)
                shown = wait_for(lambda: browser.ask(width="Solar system")["width"], START_PATIENCE)
                self.assertTrue(shown, "no main window")
                sizes = browser.ask(width="Solar system")
                self.assertEqual(sizes["width"] >= sizes["page"], fills, sizes)

    def test_download_within_its_target(self):
        """All the page fetches, as a host that serves the brotli copies sends
        it: at most 5 MB."""
        fetched = ["index.html.br", "qtloader.js.br", "solar-system.js.br", "solar-system.wasm.br",
                   "solar-system-32.png", "solar-system-128.png"]
        size = sum(os.path.getsize(os.path.join(SITE, name)) for name in fetched)
        self.assertLessEqual(size, 5 * 1000 * 1000, "%d bytes" % size)

    def test_page_says_why_without_isolation(self):
        browser = self.open(1, "--without-isolation")
        said = wait_for(lambda: browser.text("#message"), PATIENCE)
        self.assertIn("cross-origin isolated", said)
        self.assertEqual(browser.text("#again"), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
