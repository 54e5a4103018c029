// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: the command line as Windows users have it: the help names
// the Qt options that work there, not X11's, and "/?" asks for it.
// Included by tests that read the command line.

#include <QStringList>

inline const QStringList QtOptionsInTheHelp{"-platform", "windows, or offscreen", "windowsvista"};
inline const QStringList QtOptionsNotInTheHelp{"-display", "xcb", "wayland"};
inline constexpr bool SlashQuestionAsksForHelp = true;
