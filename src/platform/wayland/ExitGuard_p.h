// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What only the tests ask of an exit guard; the program never does.

#include "platform/wayland/ExitGuard.h"

class TExitGuardPrivate
{
public:
    // Watching the teardown: armed, and not stood aside.
    static bool Armed(const TExitGuard &guard) { return guard.Armed(); }
};
