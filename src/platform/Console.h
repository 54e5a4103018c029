// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's answer to its command line: help and version on stdout, a
// refusal on stderr. A Windows program started with no console and no
// redirected output (from Explorer, a shortcut, Run) has neither: there the
// answer comes in a message box, as Qt's own command line parser shows one.

#include <QString>
#include <QStringList>

void ShowAnswer(const QString &text, bool refusal);

// What the system's users type for help beside --help and -h: /? on Windows.
QStringList SystemHelpSwitches();

// The help's last lines: those of Qt's own options that mean something on
// this system.
QString QtOptionsHelp();
