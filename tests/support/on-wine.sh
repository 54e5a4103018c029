#!/bin/sh
# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a command where the Windows build's programs run, under Wine:
# on-wine.sh COMMAND... An X server of its own (Xvfb, room for the main
# window at 150 %) with Openbox (without a
# window manager Wine takes 2 s to destroy a window), a Wine prefix of its
# own, made anew and taken away after, with the fonts of a Windows Fonts
# folder the program meets (with none Qt falls to a serif), and the Qt and MinGW
# DLLs the build's programs need on Wine's PATH. Wine's own notes are off:
# the tests hold the program to saying nothing. So is Wine's menu builder,
# which would put the installer's Start menu entries and their icons in the
# user's own desktop menus and icon folders.
set -eu
if [ -z "${DISPLAY_OF_WINE_SESSION:-}" ]; then
    export DISPLAY_OF_WINE_SESSION=1
    exec xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" "$0" "$@"
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/solar-wine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" WINEARCH=win64
openbox >/dev/null 2>&1 &
window_manager=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$window_manager" 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# One server for the whole session, not one a program.
wineserver --persistent
wineboot --init >/dev/null 2>&1
# Tahoma, the dialogs' face, and the bitmap "MS Sans Serif" the forms ask
# for, which Windows 10 and 11 keep in their Fonts folder as SSERIFE.FON
# (its 96 dpi sizes). Wine lists its own copies of neither.
cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/wine/fonts/sserife.fon "$prefix/drive_c/windows/Fonts/"

# Qt's DLLs (its plugins are found beside them) and MinGW's runtime.
runtime() { dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")"; }
qt_bin=${SOLAR_WINDOWS_QT:-/opt/qt6-windows}/bin
WINEPATH="$(winepath -w "$qt_bin");$(winepath -w "$(runtime libstdc++-6.dll)");$(winepath -w "$(runtime libwinpthread-1.dll)")"
export WINEPATH
# Qt's offscreen platform, which the in-process suites run on, reads its
# fonts from a folder (it has no fontconfig on Windows): the prefix's. Wine
# hands a program Unix variables named WINE<NAME> as <NAME>.
WINEQT_QPA_FONTDIR=$(winepath -w "$prefix/drive_c/windows/Fonts")
export WINEQT_QPA_FONTDIR
"$@"
