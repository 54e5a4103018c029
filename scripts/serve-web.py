#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Serves the browser's build (build-wasm/site) on localhost as a static host
must serve it: with the two headers that make the page cross-origin
isolated (its threads need them), the types browsers insist on, and the
brotli or gzip copy where the browser takes one. Prints the address, then
serves until stopped.

Usage: serve-web.py [--port N] [--without-isolation] [FOLDER]
"""

import argparse
import http.server
import os
import sys

ISOLATION = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".png": "image/png"}
# The copies beside each file, best first, by the encoding's name.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    isolated = True

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        kind = TYPES.get(os.path.splitext(path)[1])
        if kind is None or not os.path.isfile(path):
            self.send_error(404)
            return None
        accepted = {name.split(";")[0].strip() for name in self.headers.get("Accept-Encoding", "").split(",")}
        encoding = next(((name, suffix) for name, suffix in ENCODINGS
                         if name in accepted and os.path.isfile(path + suffix)), None)
        served = open(path + encoding[1] if encoding else path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(os.fstat(served.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding[0])
        for name, value in ISOLATION.items() if self.isolated else ():
            self.send_header(name, value)
        self.end_headers()
        return served

    def log_message(self, *arguments):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8080, help="0 takes any free port")
    parser.add_argument("--without-isolation", action="store_true",
                        help="leave the two headers out, as a host that cannot set them does")
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build-wasm", "site"))
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        sys.exit(f"{options.folder} holds no page: build it first (cmake --build --preset wasm)")
    Handler.isolated = not options.without_isolation

    def handler(*arguments):
        return Handler(*arguments, directory=options.folder)

    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Solar system: http://localhost:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
