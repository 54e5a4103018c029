// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// End-to-end support for compositors that inject no input for a test: the
// program's own forms in this process, answered with Qt Test's keys, its
// surface watched by its paints, and pauses of any process made on purpose.

#include "platform/DisplayProtocol.h"
#include "support/PaintCounter.h"
#include "support/Patience.h"
#include "support/Program.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace InProcess {

// "Settings", the speeds "1/10" to "4/10" chosen with Down in each list, and
// "Ok" pressed with the space bar, as a person would with the keyboard.
// The dialog opens on the loop's next pass after the command, and is answered
// from its own modal loop.
inline bool ChooseSettingsByKeys()
{
    bool answered = false, closed = false;
    QObject::connect(
        Form2, &QDialog::finished, Form2, [&] { closed = true; }, Qt::SingleShotConnection);
    Form1->Settings1->trigger();
    QTimer::singleShot(0, Form2, [&] {
        if (!QTest::qWaitForWindowExposed(Form2))
            return Form2->Button2->click();
        for (int k = 1; k <= 4; ++k)
            for (int down = 0; down < k; ++down)
                QTest::keyClick(Form2->ComboBox(k), Qt::Key_Down);
        answered = true;
        QTest::keyClick(Form2->Button1, Qt::Key_Space);
    });
    return QTest::qWaitFor([&] { return closed; }, StartPatience) && answered;
}

// The main window shown and exposed, with its planets placed and moving.
inline bool ShowAndStart()
{
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1, StartPatience) || !ChooseSettingsByKeys())
        return false;
    Form1->Start1->trigger();
    return true;
}

// Rounds of Exit at a random moment while the planets move, each in a fresh
// process (SOLAR_IN_FRESH_PROCESS), which must then end with 0: its loop, its
// forms and the application closing down on this display server.
inline void ExitRounds()
{
    QTest::addColumn<int>("round");
    for (int round = 1; round <= 8; ++round)
        QTest::addRow("round %d", round) << round;
}

inline void ExitAtARandomMomentWhileMoving()
{
    TForms forms;
    QVERIFY(ShowAndStart());
    QTest::qWait(QRandomGenerator::global()->bounded(50, 600)); // anywhere in a step
    QTimer::singleShot(0, Form1, [] { Form1->Exit1->trigger(); });
    QCOMPARE(RunUntilAskedToEnd(), 0);
}

// The surface keeps painting: a number of frames more from now.
inline bool KeepsPainting(TPaintCounter &surface, int frames = 20)
{
    const int from = surface.Paints;
    return QTest::qWaitFor([&] { return surface.Paints >= from + frames; }, Patience);
}

// Stops a process (this one too) for a while and lets it go on, as a debugger,
// a suspend or a busy machine would.
inline bool StopAndContinue(qint64 pid, double seconds)
{
    QProcess pause;
    pause.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("kill -STOP %1; sleep %2; kill -CONT %1").arg(pid).arg(seconds)});
    return pause.waitForFinished(Patience) && pause.exitCode() == 0;
}

} // namespace InProcess
