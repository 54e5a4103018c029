// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ExitGuard.h"

#include <QFileInfo>
#include <windows.h>

bool TExitGuard::DebuggerAttached()
{
    return IsDebuggerPresent();
}

std::string TExitGuard::ProgramFileName()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return QFileInfo(QString::fromWCharArray(path, int(length))).fileName().toStdString();
}

void TExitGuard::WriteUnbuffered(const std::string &line)
{
    DWORD written;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), DWORD(line.size()), &written, nullptr);
}
