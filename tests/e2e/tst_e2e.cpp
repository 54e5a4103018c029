// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on a bare X server (no window manager), driven with
// xdotool as a person would drive it, and judged by screenshots.

#include "e2e/Desktop.h"
#include "platform/wayland/ExitGuard.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <array>
#include <cmath>
#include <csignal>

using namespace Desktop;

class TEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheSunAndEndsFromTheMenu()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QImage shot;
        const auto area = ShownImageArea(&shot);
        QVERIFY2(area, "no 40 x 40 sun on the screen");
        QCOMPARE(area->left(), 243); // no frame without a window manager
        QCOMPARE(ColorBounds(shot, White, *area).size(), QSize(862, 589));
        QCOMPARE(shot.pixel(area->topLeft() + QPoint(431, 294)), Yellow);
        QCOMPARE(shot.pixel(area->topLeft() + QPoint(10, 10)), White);

        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    void settingsStartPauseAndExit()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        QVERIFY(Activate(program.Window(), false));
        const auto area = ShownImageArea();
        QVERIFY(area);

        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY2(!dialog.isEmpty(), "the settings dialog did not open");
        QVERIFY(Activate(dialog, false));
        // The first list has the focus: Down chooses "1/10"; Tab selects each next list's text.
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));

        QVERIFY(Activate(program.Window(), false));
        QImage shot;
        QVERIFY(
            QTest::qWaitFor([&] { return MarksMismatch(shot = Screenshot(), *area).isEmpty(); }, Patience));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(PlanetOffset(shot, *area, k).value_or(QPoint()), QPoint(58 * k, 0));

        QVERIFY(Keys(QStringLiteral("alt+p s")));
        // Wait until the slowest planet is well on its way, then compare the angles.
        std::array<double, 4> angle{};
        QVERIFY(QTest::qWaitFor(
            [&] {
                shot = Screenshot();
                for (int k = 1; k <= 4; ++k) {
                    const auto offset = PlanetOffset(shot, *area, k);
                    if (!offset || offset->y() < 0)
                        return false; // below the centre line first: clockwise
                    angle[k - 1] = std::atan2(offset->y(), offset->x());
                }
                return angle[0] > 0.15;
            },
            60000));
        for (int k = 2; k <= 4; ++k)
            QVERIFY2(std::abs(angle[k - 1] / angle[0] - k) < 0.2 * k,
                     qPrintable(QStringLiteral("planet %1 at %2 rad, planet 1 at %3")
                                    .arg(k)
                                    .arg(angle[k - 1])
                                    .arg(angle[0])));

        QVERIFY(Keys(QStringLiteral("alt+p p")));
        const QImage paused = StillPicture(*area); // the step under way is drawn
        QVERIFY(!paused.isNull());
        // And it stays so: a few more pictures, each taken after the last.
        for (int shot = 0; shot < 5; ++shot)
            QCOMPARE(Screenshot().copy(*area), paused);

        QVERIFY(Keys(QStringLiteral("alt+p p")));
        QVERIFY(QTest::qWaitFor([&] { return Screenshot().copy(*area) != paused; }, Patience));

        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    // On X11 no library is known to hang closing down: a hang there (here
    // the X connection's close) is a fault to be seen, and nothing ends it in
    // silence, well past the time the guard gives Wayland's teardown.
    void aHangClosingDownIsNotHidden()
    {
        TRunningProgram program({}, SlowCloseSettings(-1));
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY(WindowGone(QStringLiteral("Solar system")));
        const int limit = int(std::chrono::milliseconds(TExitGuard::TeardownLimit).count());
        QVERIFY2(!HasEnded(program.Process(), 3 * limit), qPrintable(program.Ending()));
        QCOMPARE(program.Errors(), QByteArray());
    }

    // A program that crashes says where: the suite preloads a handler that
    // prints the backtrace of the thread that took the signal (in sanitized
    // builds the sanitizer prints it). The process still ends by the crash.
    void aCrashSaysWhere()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        // Painted, so in its event loop: a window is found while show() may
        // still run in main(), where no frame of Qt Core is on the stack.
        QVERIFY(ShownImageArea());
        QVERIFY(::kill(pid_t(program.Process().processId()), SIGSEGV) == 0);
        QVERIFY(HasEnded(program.Process(), Patience));
        const QByteArray said = program.Errors();
        QVERIFY2(program.Process().exitStatus() == QProcess::CrashExit || program.Process().exitCode() != 0,
                 qPrintable(HowItEnded(program.Process(), said)));
        QVERIFY2(said.contains("libQt6Core.so"), said.constData());
    }

    // Exit while the planets move, at moments that fall anywhere in a step:
    // every end is a clean one.
    void exitWhileMovingEndsCleanly()
    {
        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int run = 1; run <= 10; ++run) {
            TRunningProgram program;
            QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
            QVERIFY(Activate(program.Window(), false));
            QVERIFY(Keys(QStringLiteral("alt+s")));
            QVERIFY(!FindWindow(QStringLiteral("Form2")).isEmpty());
            QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
            QVERIFY(WindowGone(QStringLiteral("Form2")));
            QVERIFY(Activate(program.Window(), false));
            QVERIFY(Keys(QStringLiteral("alt+p s")));
            QTest::qWait(random.bounded(50, 600));
            QVERIFY(Keys(QStringLiteral("alt+p e")));
            QVERIFY2(program.EndsCleanly(),
                     qPrintable(QStringLiteral("run %1: %2").arg(run).arg(program.Ending())));
        }
    }
};

QTEST_GUILESS_MAIN(TEndToEndTest)
#include "tst_e2e.moc"
