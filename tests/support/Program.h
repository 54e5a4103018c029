// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: ways to answer the settings dialog and watch the workers.

#include "Forms.h"
#include "support/Commands.h"
#include "support/Process.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

using TSpeedChoice = std::array<int, 4>; // item index of each list, 0 for "1/10"

// Chooses "Settings" and answers the dialog: the speeds and "Ok", or "Cancel".
inline void ChooseSettings(std::optional<TSpeedChoice> speeds)
{
    QTimer::singleShot(0, Form2, [speeds] {
        if (!speeds) {
            Form2->Button2->click();
            return;
        }
        for (int k = 1; k <= 4; ++k)
            Form2->ComboBox(k)->setCurrentIndex(speeds->at(k - 1));
        Form2->Button1->click();
    });
    Form1->Settings1Click();
}

// Runs one command in process as the menu would, the dialog answered with the
// speeds or cancelled.
inline void RunCommand(TCommand command, TSpeedChoice speeds = {0, 1, 2, 3})
{
    switch (command) {
    case TCommand::Ok:
        return ChooseSettings(speeds);
    case TCommand::Cancel:
        return ChooseSettings(std::nullopt);
    case TCommand::Start:
        return Form1->Start1->trigger();
    case TCommand::Pause:
        return Form1->Pause1->trigger();
    }
}

// A planet that records every redraw, and can be made to fail at one.
class TRecordingPlanet : public TPlanetThread
{
public:
    using TPlanetThread::TPlanetThread;
    ~TRecordingPlanet() override { Stop(); }

    struct TStep
    {
        double Angle;
        QPoint Position;
        QPoint Center;
    };
    std::vector<TStep> Steps;    // GUI thread only
    std::size_t FailingStep = 0; // 1-based; 0 for none

protected:
    void UpdatePosition() override
    {
        if (Steps.size() + 1 == FailingStep)
            throw std::runtime_error("drawing surface unusable");
        TPlanetThread::UpdatePosition();
        Steps.push_back({FAngle, {FX, FY}, {Form1->Image1->width() / 2, Form1->Image1->height() / 2}});
    }
};

// Once the application's loop has ended, every later modal loop returns at
// once. A test function that ends it starts with this line: the row then runs
// in a process of its own, and the parent checks that it passed there.
#define SOLAR_IN_FRESH_PROCESS()                                                                             \
    do {                                                                                                     \
        if (!qEnvironmentVariableIsSet("SOLAR_FRESH_PROCESS")) {                                             \
            RunThisRowInAFreshProcess();                                                                     \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)

// Settings such as "QT_QPA_PLATFORM=..." can be given for the child alone.
inline void RunThisRowInAFreshProcess(const QStringList &settings = {})
{
    QString row = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag())
        row += QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag());
    QProcessEnvironment environment = EnvironmentWith(settings);
    environment.insert(QStringLiteral("SOLAR_FRESH_PROCESS"), QStringLiteral("1"));
    // qemu-user cannot run the clone that QProcess starts a child with.
    if (qEnvironmentVariableIsSet("SOLAR_TEST_EMULATOR"))
        QSKIP("no child process under an emulator");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // In TAP, which reaches the pipe on every system (on Windows Qt Test's
    // plain text goes to the debugger).
    child.start(QCoreApplication::applicationFilePath(),
                {row, QStringLiteral("-o"), QStringLiteral("-,tap")});
    // The parent keeps serving its own events meanwhile: a display server may
    // wait on every client it has before it lets the child's window go.
    const bool finished = HasEnded(child, 120000);
    const QByteArray output = child.readAll();
    QVERIFY2(child.error() != QProcess::FailedToStart, qPrintable(child.errorString()));
    // A child that never reached this very row, or skipped it, passes nothing
    // (its lines end in CR LF on Windows).
    const QString tag = QString::fromUtf8(QTest::currentDataTag() ? QTest::currentDataTag() : "");
    const QRegularExpression passed(
        QStringLiteral("^ok \\d+ - %1\\(%2\\)\\r?$")
            .arg(QRegularExpression::escape(QLatin1String(QTest::currentTestFunction())),
                 QRegularExpression::escape(tag)),
        QRegularExpression::MultilineOption);
    if (finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
        passed.match(QString::fromUtf8(output)).hasMatch())
        return;
    // Qt Test cuts a failure's message at 1 KiB, and a crash's stack trace is longer.
    std::fprintf(stderr, "--- the child's output, whole:\n%s\n--- end of the child's output\n",
                 output.constData());
    QFAIL(qPrintable(QStringLiteral("the row failed in its child process: %1 (its output is above)")
                         .arg(finished ? HowItStopped(child) : QStringLiteral("did not end within 120 s"))));
}
