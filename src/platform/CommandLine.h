// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The command line: what Linux users and launchers have where Windows passes a
// program its show command. Qt's own options (-platform and the like) are
// taken by the application object; these are the program's.

#include <QString>
#include <QStringList>
#include <Qt>

struct TCommandLine
{
    enum TOutcome { Run, Help, Version, Error };

    TOutcome Outcome = Run;
    QString Text;                                  // for Help and Version on stdout, for Error on stderr
    Qt::WindowState ShowState = Qt::WindowNoState; // how the main window is first shown

    // Reads the arguments started with, the program's path first; the application's name
    // and version say who answers.
    static TCommandLine Read(const QStringList &started);
};
