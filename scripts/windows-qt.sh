#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Qt for 64-bit Windows from Debian's own qt6-base source, the version
# Debian 12 ships, with MinGW-w64 and the build machine's Qt tools: only what
# the program and its tests use (Core, Gui, Widgets, Test, the windows
# platform plugin and its style, and the offscreen one that the in-process
# suites run on, which needs Qt's own FreeType). Run in the windows chroot (scripts/stages.sh);
# kept at $SOLAR_WINDOWS_QT and made anew when this script, the source or the
# compilers change. Prints nothing when it is current.
set -eu
cd "$(dirname "$0")/.."
prefix=${SOLAR_WINDOWS_QT:-/opt/qt6-windows}
work=/var/tmp/qt6-windows-build
stamp=$( (cat "$0" cmake/mingw-w64.cmake
    dpkg-query -W qt6-base-dev g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev) | sha256sum | cut -c 1-16)
[ "$(cat "$prefix/.solar-stamp" 2>/dev/null)" = "$stamp" ] && exit 0

echo "Building Qt for Windows into $prefix (stamp $stamp)"
rm -rf "$work" "$prefix"
mkdir -p "$work"
# The source of the Qt this machine has: its deb-src line, then the source.
sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >/etc/apt/sources.list.d/solar-sources.list
apt-get update -qq
version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev)
(cd "$work" && apt-get source -qq --only-source "qt6-base=$version" >/dev/null)

# What is off: modules and plugins nothing here uses, libraries Qt brings its
# own copy of, and two things Debian's source cannot build for Windows: the
# tablet support needs wintab, which the DFSG source lacks, and Debian's patch
# turns on androiddeployqt. Qt 6.4 builds its DirectWrite font database only
# with Direct2D; GDI's, its default, is used.
cmake -G Ninja -S "$work"/qt6-base-*/ -B "$work/build" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_doubleconversion=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log"; exit 1; }
ninja -C "$work/build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >"$work/build.log" || { grep -B2 -A20 FAILED "$work/build.log" | head -60; exit 1; }
ninja -C "$work/build" install >/dev/null
echo "$stamp" >"$prefix/.solar-stamp"
rm -rf "$work"
