// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frame pacing on its own: when the timer says a frame is due, on a bare
// surface whose frames are only counted; and which protocol is live. The
// compositor's pacer is Wayland's (wayland/tst_compositorpacer).

#include "platform/DisplayProtocol.h"
#include "platform/FramePacer.h"
#include "support/PacedSurface.h"
#include "support/Warnings.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

using TPainted = TFramePacer::TPainted;

class TFramePacerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    // Requests every couple of milliseconds are shown while they keep coming
    // (a frame put off by every request would show nothing), at most once a
    // refresh period; a busy machine can only make the frames fewer. Then
    // nothing waits for a frame.
    void timerFramesFollowTheRefresh()
    {
        TPacedSurface<TTimerPacer> paced;
        QVERIFY(paced.Exposed);
        const auto began = TFramePacer::TClock::now();
        int requests = 0;
        QTimer requesting;
        connect(&requesting, &QTimer::timeout, &paced.Surface, [&] {
            ++requests;
            paced.Pacer->RequestFrame();
        });
        requesting.start(2);
        // qWaitFor, not QTRY: its retry on failure would outlast the function's time-out.
        QVERIFY(QTest::qWaitFor([&] { return requests >= 250; }, 20000));
        requesting.stop();
        QTRY_VERIFY(!paced.Pacer->Pending());
        const auto frames = qsizetype(paced.Shown.size());
        const auto periods = (TFramePacer::TClock::now() - began) / paced.Pacer->FramePeriod();
        QVERIFY2(frames >= 5, qPrintable(QString::number(frames)));
        QVERIFY2(frames <= periods + 2,
                 qPrintable(QStringLiteral("%1 frames in %2 periods").arg(frames).arg(periods)));
        QVERIFY(std::all_of(paced.Shown.begin(), paced.Shown.end(),
                            [](TPainted painted) { return painted == TPainted::Changes; }));
    }

    // Stopped, a pacer shows nothing more, not even a frame already due.
    void stoppedPacerShowsNothing() { CheckThatAStoppedPacerShowsNothing<TTimerPacer>(); }

    // Which protocol a platform plugin speaks is decided in one place, by its name.
    void displayProtocolFollowsThePlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<TDisplayProtocol>("protocol");
        QTest::newRow("wayland") << "wayland" << TDisplayProtocol::Wayland;
        QTest::newRow("wayland-egl") << "wayland-egl" << TDisplayProtocol::Wayland;
        QTest::newRow("xcb") << "xcb" << TDisplayProtocol::X11;
        QTest::newRow("offscreen") << "offscreen" << TDisplayProtocol::Other;
        QTest::newRow("windows") << "windows" << TDisplayProtocol::Other;
    }

    void displayProtocolFollowsThePlatform()
    {
        QFETCH(QString, platform);
        QTEST(DisplayProtocolOf(platform), "protocol");
    }

    void framePeriod_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<qint64>("periodNs");
        QTest::newRow("60 Hz") << 60.0 << qint64(16666667);
        QTest::newRow("144 Hz") << 144.0 << qint64(6944444);
        QTest::newRow("50 Hz: exact") << 50.0 << qint64(20000000);
        QTest::newRow("none reported: 60 Hz") << 0.0 << qint64(16666667);
        QTest::newRow("nonsense: 60 Hz") << 0.5 << qint64(16666667);
    }

    void framePeriod()
    {
        QFETCH(double, hertz);
        QTEST(qint64(TFramePacer::PeriodAt(hertz).count()), "periodNs");
    }

    // Whole milliseconds, rounded up: a frame never comes early.
    void timerWait_data()
    {
        QTest::addColumn<qint64>("untilDueNs");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("due now") << qint64(0) << 0;
        QTest::newRow("overdue") << qint64(-3000000) << 0;
        QTest::newRow("a microsecond") << qint64(1000) << 1;
        QTest::newRow("just over a millisecond") << qint64(1001000) << 2;
        QTest::newRow("a period at 60 Hz") << qint64(16666667) << 17;
        QTest::newRow("a period at 144 Hz") << qint64(6944444) << 7;
        QTest::newRow("a period at 50 Hz: exact") << qint64(20000000) << 20;
    }

    void timerWait()
    {
        QFETCH(qint64, untilDueNs);
        QTEST(int(TTimerPacer::TimerWait(std::chrono::nanoseconds(untilDueNs)).count()), "waitMs");
    }

    void framesFallDueOnTheBeat_data()
    {
        QTest::addColumn<int>("now"); // ms after the last frame fell due, 16 ms a period
        QTest::addColumn<int>("due");
        QTest::newRow("early: one period after the last") << 5 << 16;
        QTest::newRow("on time") << 16 << 16;
        QTest::newRow("late: at once, still on the beat") << 20 << 16;
        QTest::newRow("idle for a period: at once, a new beat") << 32 << 32;
        QTest::newRow("idle for long") << 500 << 500;
    }

    void framesFallDueOnTheBeat()
    {
        using namespace std::chrono;
        QFETCH(int, now);
        QFETCH(int, due);
        const TFramePacer::TClock::time_point last{seconds(100)};
        QCOMPARE(TTimerPacer::NextFrameDue(last, last + milliseconds(now), milliseconds(16)),
                 last + milliseconds(due));
    }
};

// Two screens of different scales, whatever platform the suite names.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SOLAR_TEST_DATA "/two-screens.json");
    QApplication application(argc, argv);
    TFramePacerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_framepacer.moc"
