// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Console.h"

#include <QCoreApplication>
#include <cstdio>

// The page's command line is its address (web/index.html); what the program
// writes goes to the browser's console.
void ShowAnswer(const QString &text, bool refusal)
{
    std::fputs(text.toUtf8().constData(), refusal ? stderr : stdout);
    std::fflush(refusal ? stderr : stdout);
}

QStringList SystemHelpSwitches()
{
    return {};
}

QString QtOptionsHelp()
{
    return QCoreApplication::translate(
        "TCommandLine", "\nQt's own options are taken as well, among them:\n"
                        "  -reverse                   lays the windows out right to left\n"
                        "  -style STYLE               the look of the menus, lists and buttons: fusion\n"
                        "                             or windows\n");
}
