# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-building for 64-bit Windows on Debian: MinGW-w64 with POSIX threads
# (std::thread needs them), the build machine's own Qt tools (moc, uic, rcc),
# a Qt for Windows built from Debian's source (scripts/windows-qt.sh) at
# SOLAR_WINDOWS_QT, and Wine to run what is built (its 64-bit loader itself:
# the wine wrapper asks for the 32-bit half on every start).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SOLAR_WINDOWS_QT)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(target x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${target}-g++-posix)
set(CMAKE_RC_COMPILER ${target}-windres)
set(CMAKE_STRIP /usr/bin/${target}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${target} ${SOLAR_WINDOWS_QT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
