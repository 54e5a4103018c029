// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the program takes from its surroundings at start-up.

#include <QString>

// The application's title: the program file's name without its folder, cut at
// the first dot, every character after the first in lower case.
QString ApplicationTitle(const QString &programPath);
