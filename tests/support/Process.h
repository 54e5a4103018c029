// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: this process as the system sees it (the system's own part in
// SystemProcess.h, of linux/ or windows/, whichever CMake puts on the include
// path), and the children it starts.

#include "platform/Thread.h"

#include <QProcess>
#include <QTest>

#include "SystemProcess.h"

// The child has ended, by now or within the time given. waitForFinished()
// answers false for a child whose end an event loop has already taken in.
inline bool HasEnded(QProcess &child, int milliseconds)
{
    return QTest::qWaitFor([&] { return child.state() == QProcess::NotRunning; }, milliseconds);
}

// How a child ended, for a failure to show: its code or its signal.
inline QString HowItStopped(const QProcess &child)
{
    return child.state() != QProcess::NotRunning       ? QStringLiteral("still running")
           : child.exitStatus() == QProcess::CrashExit ? HowItCrashed(child.exitCode())
                                                       : QStringLiteral("exit code %1").arg(child.exitCode());
}

// The same, and the last of what it said on stderr.
inline QString HowItEnded(QProcess &child, const QByteArray &stderrText)
{
    return HowItStopped(child) + QStringLiteral("; stderr: ") +
           QString::fromLocal8Bit(stderrText.right(2000));
}

// This process's environment with settings ("NAME=value") put in.
inline QProcessEnvironment EnvironmentWith(const QStringList &settings)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    return environment;
}

// The environment the real program starts in: a user's, as far as Qt can
// tell. Qt Test marks its own processes, and a Qt that sees the mark in the
// program acts as under test: Qt 6.11's Wayland plugin then blanks a window
// whose expose painted nothing new, as after a frame answered late (no
// upstream report is known; 6.4 and 6.8 pay the mark no heed).
inline QProcessEnvironment ProgramEnvironment(const QStringList &settings = {})
{
    QProcessEnvironment environment = EnvironmentWith(settings);
#if QT_VERSION >= QT_VERSION_CHECK(6, 11, 0)
    environment.remove(QStringLiteral("QT_QTESTLIB_RUNNING"));
#endif
    return environment;
}

#ifdef SOLAR_SLOW_CLOSE
// Settings for the real program's environment that preload a close of its
// display connection that takes delayMs, or never ends where delayMs < 0.
inline QStringList SlowCloseSettings(int delayMs)
{
    // AddressSanitizer wants its runtime first, and a preloaded library is not it.
    const QString preloaded = qEnvironmentVariable("LD_PRELOAD");
    QStringList settings{
        QStringLiteral("LD_PRELOAD=") + (preloaded.isEmpty() ? QString() : preloaded + QLatin1Char(':')) +
            QStringLiteral(SOLAR_SLOW_CLOSE),
        QStringLiteral("ASAN_OPTIONS=%1:verify_asan_link_order=0").arg(qEnvironmentVariable("ASAN_OPTIONS"))};
    if (delayMs >= 0)
        settings << QStringLiteral("SOLAR_CLOSE_DELAY_MS=%1").arg(delayMs);
    return settings;
}
#endif

#ifdef SOLAR_PROGRAM
#include "support/Patience.h"

#include <QTemporaryDir>

// Starts the real program where no display is named but by the settings
// given ("NAME=value"), with a runtime directory of its own, and waits for it
// to end by itself.
inline bool RunWithoutADisplay(QProcess &program, const QStringList &arguments, const QStringList &settings)
{
    QTemporaryDir runtime;
    QProcessEnvironment environment = ProgramEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString &setting : settings)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SOLAR_PROGRAM), arguments);
    return program.waitForFinished(StartPatience);
}

// All the program says of an option it does not know.
inline QString Refusal(const char *option)
{
    return QStringLiteral("solar-system: Unknown option '%1'.\n"
                          "Try 'solar-system --help' for more information.\n")
        .arg(QLatin1String(option));
}
#endif
