// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Session.h"

#include <QCoreApplication>
#include <emscripten.h>

// The page (data/web/index.html) is the program's desktop: always there, and
// told as soon as the program is asked to end, which Exit and the window's
// close both pass through; the page then offers to start it again.
struct TSession::TParts
{
};

bool TSession::DisplayNamed(const QStringList &)
{
    return true;
}

// The page's address asks for a window state as the command line does.
Qt::WindowState TSession::ShowCommand()
{
    return Qt::WindowNoState;
}

TSession::TSession(const QStringList &) {}

TSession::~TSession() = default;

void TSession::ApplicationMade()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        EM_ASM({
            if (globalThis.solarSystemEnded)
                globalThis.solarSystemEnded();
        });
    });
}

void TSession::ProgramEnded(int) {}
