// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the program takes from its surroundings at start-up.

#include <QIcon>
#include <QString>

// The application's title: the program file's name without its folder, cut at
// the first dot, every character after the first in lower case.
QString ApplicationTitle(const QString &programPath);

// The icon the desktop entry names, from the icon theme; where the theme has
// none (a build not installed), the one compiled into the program.
QIcon ApplicationIcon(const QString &iconName);
