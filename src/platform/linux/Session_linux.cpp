// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Session.h"

#include "platform/DisplayProtocol.h"
#include "platform/linux/DisplayConnection.h"
#include "platform/wayland/ExitGuard.h"

// The guard comes first, so that it still stands while the application closes
// down.
struct TSession::TParts
{
    TExitGuard Teardown{TExitGuard::TeardownLimit};
    TDisplayConnection Display;

    explicit TParts(const QStringList &arguments) : Display(arguments) {}
};

bool TSession::DisplayNamed(const QStringList &arguments)
{
    return TDisplayConnection::DisplayNamed(arguments);
}

Qt::WindowState TSession::ShowCommand()
{
    return Qt::WindowNoState;
}

TSession::TSession(const QStringList &arguments) : FParts(std::make_unique<TParts>(arguments)) {}

TSession::~TSession() = default;

void TSession::ApplicationMade()
{
    FParts->Display.Made();
}

// Qt's Wayland plugin is the library whose teardown is known to hang. A hang
// anywhere else is a fault to be seen, not ended in silence.
void TSession::ProgramEnded(int exitCode)
{
    if (LiveDisplayProtocol() == TDisplayProtocol::Wayland)
        FParts->Teardown.Arm(exitCode);
}
