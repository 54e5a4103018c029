// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Console.h"

#include <QCoreApplication>
#include <cstdio>
#include <windows.h>

namespace {

// Whether the starter handed the program a standard handle it redirected to a
// file or a pipe: a program of the Windows subsystem gets no console, and cmd
// hands it its redirections as standard handles, without saying so in its
// start-up flags.
bool Redirected(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

bool NowhereToWrite(bool refusal)
{
    return !GetConsoleWindow() && !Redirected(refusal ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

} // namespace

void ShowAnswer(const QString &text, bool refusal)
{
    if (!NowhereToWrite(refusal)) {
        std::fputs(text.toLocal8Bit().constData(), refusal ? stderr : stdout);
        std::fflush(refusal ? stderr : stdout);
        return;
    }
    const UINT icon = refusal ? MB_ICONERROR : MB_ICONINFORMATION;
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()),
                reinterpret_cast<const wchar_t *>(QCoreApplication::applicationName().utf16()),
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND | icon);
}

QStringList SystemHelpSwitches()
{
    return {QStringLiteral("/?")};
}

QString QtOptionsHelp()
{
    return QCoreApplication::translate(
        "TCommandLine", "\nQt's own options are taken as well, among them:\n"
                        "  -platform NAME             where the window shows: windows, or offscreen\n"
                        "                             (no window at all)\n"
                        "  -qwindowgeometry GEOMETRY  the main window's size and place, as 870x640+243+149\n"
                        "  -reverse                   lays the windows out right to left\n"
                        "  -style STYLE               the look of the menus, lists and buttons:\n"
                        "                             windowsvista, windows or fusion\n");
}
