// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: the command line, the application, the main window, the hidden
// settings dialog, then the message loop until the program is asked to end.
// What the system and its display protocol ask around that (a display that
// is missing, the show command, the last frames, the libraries' teardown) is
// the platform layer's: TSession and DisplayProtocol.h.

#include "Forms.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/DisplayProtocol.h"
#include "platform/Session.h"

#include <QApplication>

namespace {

void NameTheApplication(const char *programPath)
{
    QCoreApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(programPath)));
    QCoreApplication::setApplicationVersion(QStringLiteral(SOLAR_VERSION));
}

// Help and version with code 0; a command line that cannot be followed with
// the code of a wrong usage.
int Answer(const TCommandLine &commandLine)
{
    const bool error = commandLine.Outcome == TCommandLine::Error;
    ShowAnswer(commandLine.Text, error);
    return error ? 2 : 0;
}

// Help and version need no display; neither does a wrong command line, where
// no display could be had to read it with Qt's own options taken out.
bool AnswersAlone(const TCommandLine &commandLine, const QStringList &arguments)
{
    switch (commandLine.Outcome) {
    case TCommandLine::Help:
    case TCommandLine::Version:
        return true;
    case TCommandLine::Error:
        return !TSession::DisplayNamed(arguments);
    case TCommandLine::Run:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // What needs no display is answered without one; anything else is judged
    // once Qt has taken its own options out of the command line.
    QStringList started;
    {
        const QCoreApplication withoutDisplay(argc, argv);
        NameTheApplication(argv[0]);
        started = QCoreApplication::arguments();
        const TCommandLine asked = TCommandLine::Read(started);
        if (AnswersAlone(asked, started))
            return Answer(asked);
    }
    // Declared first, so it still stands while the application closes down.
    TSession session(started);
    PrepareDisplayProtocols();
    QApplication application(argc, argv);
    session.ApplicationMade();
    NameTheApplication(argv[0]);
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLAR_APP_ID));
    // X11's window managers and task bars read the window's icon, not the entry's.
    QApplication::setWindowIcon(ApplicationIcon(QStringLiteral(SOLAR_APP_ID)));
    const TCommandLine commandLine = TCommandLine::Read(QCoreApplication::arguments());
    if (commandLine.Outcome != TCommandLine::Run)
        return Answer(commandLine);

    int exitCode = 0;
    {
        TForms forms;
        // An option given on the command line outweighs the system's show command.
        Form1->setWindowState(commandLine.ShowState != Qt::WindowNoState ? commandLine.ShowState
                                                                         : TSession::ShowCommand());
        // Not show(), which takes the platform's default state where none is
        // set: the browser's plugin maximises a window to fill the page.
        Form1->setVisible(true);
        exitCode = RunUntilAskedToEnd();
    }
    session.ProgramEnded(exitCode);
    return exitCode;
}
