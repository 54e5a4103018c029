// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Session.h"

// Windows always has its desktop to show the window on, and Qt's teardown
// there has no known hang: nothing to watch at either end.
struct TSession::TParts
{
};

bool TSession::DisplayNamed(const QStringList &)
{
    return true;
}

TSession::TSession(const QStringList &) {}

TSession::~TSession() = default;

void TSession::ApplicationMade() {}

void TSession::ProgramEnded(int) {}
