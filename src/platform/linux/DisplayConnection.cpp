// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/DisplayConnection.h"

#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace {

// One watch at a time: the handler Qt calls has no object to ask.
struct TWatchState
{
    QByteArray Complaint;
    QtMessageHandler Before = nullptr;
    int Stderr = -1;  // the real one, while fd 2 writes to the holding file
    int Holding = -1; // what was printed meanwhile
} Watch;

void RestoreStderr()
{
    std::fflush(stderr);
    dup2(Watch.Stderr, STDERR_FILENO);
}

void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        Watch.Before(type, context, message);
        return;
    }
    RestoreStderr();
    std::fputs(Watch.Complaint.constData(), stderr);
    std::_Exit(1);
}

// What the libraries printed while it was held back, now on stderr.
void PassOn(int holding)
{
    char held[4096];
    lseek(holding, 0, SEEK_SET);
    for (ssize_t read; (read = ::read(holding, held, sizeof held)) > 0;)
        if (write(STDERR_FILENO, held, size_t(read)) < 0)
            break;
}

// The platform asked for by -platform or QT_QPA_PLATFORM; empty for Qt's choice.
QString NamedPlatform(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        static const QRegularExpression option(QStringLiteral("^--?platform(=(.*))?$"));
        if (const auto match = option.match(arguments.at(i)); match.hasMatch())
            return match.hasCaptured(1) ? match.captured(2) : arguments.value(i + 1);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

// The display variables that are set, as NAME=value, for the complaint.
QString DisplaysNamed()
{
    QStringList named;
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(variable))
            named << QLatin1String(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    return named.join(QLatin1String(", "));
}

// The line for a program of that name started so in this environment.
QString Complaint(const QString &programName, const QStringList &arguments)
{
    const QString platform = NamedPlatform(arguments), displays = DisplaysNamed();
    QString line;
    if (!platform.isEmpty())
        line = QStringLiteral("cannot start on Qt's platform '%1'%2: its plugin is missing or its display "
                              "does not answer. Check the name given to -platform or QT_QPA_PLATFORM, "
                              "and that the display server runs.")
                   .arg(platform,
                        displays.isEmpty() ? QString() : QLatin1String(" (") + displays + QLatin1Char(')'));
    else if (displays.isEmpty())
        line = QStringLiteral("no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set. "
                              "Start it in a desktop session, or set one of them.");
    else
        line =
            QStringLiteral("cannot connect to the display (%1): no display server answers there. "
                           "Start it where that server runs, or set DISPLAY or WAYLAND_DISPLAY to one that "
                           "does.")
                .arg(displays);
    return programName + QLatin1String(": ") + line + QLatin1Char('\n');
}

} // namespace

bool TDisplayConnection::DisplayNamed(const QStringList &arguments)
{
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    return std::any_of(arguments.begin(), arguments.end(), [](const QString &argument) {
        static const QRegularExpression qtsChoice(QStringLiteral("^--?(platform|display)(=|$)"));
        return qtsChoice.match(argument).hasMatch();
    });
}

TDisplayConnection::TDisplayConnection(const QStringList &arguments)
{
    Watch.Complaint =
        Complaint(QString::fromLocal8Bit(program_invocation_short_name), arguments).toLocal8Bit();
    std::fflush(stderr);
    Watch.Stderr = dup(STDERR_FILENO);
    Watch.Holding = memfd_create("held-stderr", MFD_CLOEXEC);
    if (Watch.Stderr >= 0 && Watch.Holding >= 0)
        dup2(Watch.Holding, STDERR_FILENO);
    Watch.Before = qInstallMessageHandler(OnMessage);
}

void TDisplayConnection::Made()
{
    if (!Watch.Before)
        return;
    qInstallMessageHandler(std::exchange(Watch.Before, nullptr));
    if (Watch.Stderr >= 0 && Watch.Holding >= 0) {
        RestoreStderr();
        PassOn(Watch.Holding);
    }
    for (int &descriptor : {std::ref(Watch.Stderr), std::ref(Watch.Holding)})
        if (descriptor >= 0)
            close(std::exchange(descriptor, -1));
}
