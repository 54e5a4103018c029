// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Session.h"

#include <windows.h>

// Windows always has its desktop to show the window on, and Qt's teardown
// there has no known hang: nothing to watch at either end. While the program
// runs it holds a named mutex, as Inno Setup's AppMutex has programs do: the
// installer and the uninstaller look for it, since Windows refuses to replace
// or remove the files of a running program.
struct TSession::TParts
{
    HANDLE FRunning = CreateMutexW(nullptr, FALSE, SOLAR_RUNNING_MUTEX);

    TParts() = default;
    TParts(const TParts &) = delete;
    TParts &operator=(const TParts &) = delete;
    ~TParts()
    {
        if (FRunning)
            CloseHandle(FRunning);
    }
};

bool TSession::DisplayNamed(const QStringList &)
{
    return true;
}

// Qt shows a window as its own state says, never as the show command asks.
Qt::WindowState TSession::ShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW))
        return Qt::WindowNoState;
    switch (startup.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return Qt::WindowMaximized;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        return Qt::WindowMinimized;
    default:
        return Qt::WindowNoState;
    }
}

TSession::TSession(const QStringList &) : FParts(std::make_unique<TParts>()) {}

TSession::~TSession() = default;

void TSession::ApplicationMade() {}

void TSession::ProgramEnded(int) {}
