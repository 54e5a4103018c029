// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Console.h"

#include <QCoreApplication>
#include <cstdio>

void ShowAnswer(const QString &text, bool refusal)
{
    std::fputs(text.toLocal8Bit().constData(), refusal ? stderr : stdout);
}

QStringList SystemHelpSwitches()
{
    return {};
}

QString QtOptionsHelp()
{
    return QCoreApplication::translate(
        "TCommandLine", "\nQt's own options are taken as well, among them:\n"
                        "  -platform NAME             where the window shows: xcb (X11), wayland,\n"
                        "                             offscreen (no display at all)\n"
                        "  -display DISPLAY           the X display to show the window on\n"
                        "  -qwindowgeometry GEOMETRY  the main window's size and place, as 870x640+243+149\n"
                        "  -reverse                   lays the windows out right to left\n"
                        "  -style STYLE               the look of the menus, lists and buttons\n");
}
