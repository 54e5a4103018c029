#!/bin/sh
# SPDX-FileCopyrightText: 2027 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt for WebAssembly from Debian's own qt6-base source, the version
# Debian 13 ships, with Debian's emscripten and the build machine's Qt tools
# of that version: static, with threads, and only what the program and its
# tests use (Core, Gui, Widgets, Test and the wasm platform plugin, which
# needs OpenGL). Run in the web chroot (scripts/stages.sh); kept at
# $SOLAR_WEB_QT and made anew when this script, the source or the compiler
# change. Prints nothing when it is current.
set -eu
cd "$(dirname "$0")/.."
prefix=${SOLAR_WEB_QT:-/opt/qt6-web}
work=/var/tmp/qt6-web-build
stamp=$( (cat "$0"; dpkg-query -W qt6-base-dev emscripten) | sha256sum | cut -c 1-16)
[ "$(cat "$prefix/.solar-stamp" 2>/dev/null)" = "$stamp" ] && exit 0

echo "Building Qt for WebAssembly into $prefix (stamp $stamp)"
rm -rf "$work" "$prefix"
mkdir -p "$work/build"
sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/solar-sources.list
apt-get update -qq
version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev)
(cd "$work" && apt-get source -qq --only-source "qt6-base=$version" >/dev/null)

# Qt asks for an emsdk folder; Debian's emscripten is one in all but its
# layout, which a link and emsdk's configuration file give.
emsdk=$prefix/emsdk
mkdir -p "$emsdk/upstream"
ln -s /usr/share/emscripten "$emsdk/upstream/emscripten"
echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk/.emscripten"

# What is off: modules nothing here uses, and what the page never shows
# (images other than PNG, the style sheets' and the printing's parts).
(cd "$work/build" &&
    EMSDK=$emsdk "$work"/qt6-base-*/configure -platform wasm-emscripten -qt-host-path /usr -static -release \
        -prefix "$prefix" -feature-thread -nomake examples -nomake tests -nomake benchmarks \
        -no-feature-sql -no-feature-network -no-dbus -no-feature-printsupport -no-feature-concurrent \
        -no-feature-xml -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-zstd \
        -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -G Ninja -Wno-dev \
        >"$work/configure.log" 2>&1) || { tail -40 "$work/configure.log"; exit 1; }
ninja -C "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$work/build.log" ||
    { grep -B2 -A20 FAILED "$work/build.log" | head -60; exit 1; }
ninja -C "$work/build" install >/dev/null
echo "$stamp" >"$prefix/.solar-stamp"
rm -rf "$work"
