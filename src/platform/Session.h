// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's start and end as its system has them, around the
// application: made before it, gone after it. Each system has its own file:
// on Linux (linux/Session_linux.cpp), a watch on the display connection while
// the application is made, and on Wayland a time limit on the libraries'
// teardown; on Windows (windows/Session_win.cpp), the named mutex by which
// its installer finds a running copy, and nothing to watch.

#include <QStringList>
#include <Qt>
#include <memory>

class TSession
{
public:
    // Whether Qt could be told of a display to connect to: without one, making
    // the application ends the process before the program's own options are
    // read.
    static bool DisplayNamed(const QStringList &arguments);

    // How the system asks the first window to be shown: Windows' show command
    // (start /max, a shortcut's "Run: Maximized"); no state where it asks
    // nothing, and on Linux, whose launchers pass options instead.
    static Qt::WindowState ShowCommand();

    // The arguments as the program was started, to see whether a platform is named.
    explicit TSession(const QStringList &arguments);
    ~TSession();

    TSession(const TSession &) = delete;
    TSession &operator=(const TSession &) = delete;

    // The application is made.
    void ApplicationMade();
    // The program's own teardown is done; the libraries' comes next.
    void ProgramEnded(int exitCode);

private:
    struct TParts; // the system's own
    std::unique_ptr<TParts> FParts;
};
