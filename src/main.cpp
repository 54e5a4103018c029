// Start-up: the command line, the application, the main window, the hidden
// settings dialog, then the message loop until the program is asked to end;
// the process then ends within a time limit, whatever the libraries' teardown.

#include "Forms.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/ExitGuard.h"

#include <QApplication>
#include <cstdio>

namespace {

// Long enough for a loaded machine's teardown, short enough that no one waits.
constexpr std::chrono::seconds TeardownLimit{5};

void NameTheApplication(const char *programPath)
{
    QCoreApplication::setApplicationName(ApplicationTitle(QString::fromLocal8Bit(programPath)));
    QCoreApplication::setApplicationVersion(QStringLiteral(SOLAR_VERSION));
}

// Help and version on stdout with code 0; a command line that cannot be
// followed on stderr, with the code of a wrong usage.
int Answer(const TCommandLine &commandLine)
{
    const bool error = commandLine.Outcome == TCommandLine::Error;
    std::fputs(commandLine.Text.toLocal8Bit().constData(), error ? stderr : stdout);
    return error ? 2 : 0;
}

bool AnswersAlone(const TCommandLine &commandLine)
{
    return commandLine.Outcome == TCommandLine::Help || commandLine.Outcome == TCommandLine::Version;
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version are answered without a display; anything else is
    // judged once Qt has taken its own options out of the command line.
    {
        const QCoreApplication withoutDisplay(argc, argv);
        NameTheApplication(argv[0]);
        const TCommandLine asked = TCommandLine::Read(QCoreApplication::arguments());
        if (AnswersAlone(asked))
            return Answer(asked);
    }
    // Declared first, so it still stands while the application closes down.
    TExitGuard teardown(TeardownLimit);
    QApplication application(argc, argv);
    NameTheApplication(argv[0]);
    QGuiApplication::setDesktopFileName(QStringLiteral(SOLAR_APP_ID));
    const TCommandLine commandLine = TCommandLine::Read(QCoreApplication::arguments());
    if (commandLine.Outcome != TCommandLine::Run)
        return Answer(commandLine);

    TForms forms;
    Form1->setWindowState(commandLine.ShowState);
    Form1->show();
    const int exitCode = QApplication::exec();
    teardown.Arm(exitCode);
    return exitCode;
}
