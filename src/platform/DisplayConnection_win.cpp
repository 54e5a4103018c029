// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DisplayConnection.h"

TDisplayConnection::TDisplayConnection(const QStringList &) {}

void TDisplayConnection::Made() {}

bool TDisplayConnection::DisplayNamed(const QStringList &)
{
    return true;
}
