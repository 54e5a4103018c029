// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Qt ends a program it finds no display for with a fatal message that blames
// the installation, an abort and a core dump. While a TDisplayConnection
// stands, the making of the application is watched: should Qt give up, the
// process ends with code 1 and one line that says what is missing and what
// to do. What Qt and its libraries print meanwhile is held back, and passed
// on once the application is made.

#include <QString>
#include <QStringList>

class TDisplayConnection
{
public:
    // The arguments as the program was started, to see whether a platform is named.
    explicit TDisplayConnection(const QStringList &arguments);
    ~TDisplayConnection() { Made(); }

    // The application is made: what was held back is printed. Once only.
    void Made();

    TDisplayConnection(const TDisplayConnection &) = delete;
    TDisplayConnection &operator=(const TDisplayConnection &) = delete;

    // Whether Qt could be told of a display to connect to: without one, making
    // the application ends the process before the program's own options are
    // read.
    static bool DisplayNamed(const QStringList &arguments);
};
