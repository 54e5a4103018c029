// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Console.h"

#include <cstdio>

void ShowAnswer(const QString &text, bool refusal)
{
    std::fputs(text.toLocal8Bit().constData(), refusal ? stderr : stdout);
}
