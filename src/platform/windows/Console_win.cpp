// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Console.h"

#include <QCoreApplication>
#include <cstdio>
#include <windows.h>

namespace {

// Qt's own rule (QCommandLineParser): a box unless there is a console, or the
// starter handed the program its standard handles.
bool NowhereToWrite()
{
    if (GetConsoleWindow())
        return false;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return !(startup.dwFlags & STARTF_USESTDHANDLES);
}

} // namespace

void ShowAnswer(const QString &text, bool refusal)
{
    if (!NowhereToWrite()) {
        std::fputs(text.toLocal8Bit().constData(), refusal ? stderr : stdout);
        std::fflush(refusal ? stderr : stdout);
        return;
    }
    const UINT icon = refusal ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
                reinterpret_cast<const wchar_t *>(QCoreApplication::applicationName().utf16()),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon);
}
