// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: the command line as Linux users have it: the help names Qt's
// options for X11 and Wayland, and "/?" is an argument like any other.
// Included by tests that read the command line.

#include <QStringList>

inline const QStringList QtOptionsInTheHelp{"-platform", "xcb (X11), wayland", "-display"};
inline const QStringList QtOptionsNotInTheHelp{"windowsvista"};
inline constexpr bool SlashQuestionAsksForHelp = false;
