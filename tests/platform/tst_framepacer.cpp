// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Frame pacing on its own: when each of the two pacers says a frame is due,
// on a bare surface whose frames are only counted.

#include "platform/FramePacer.h"
#include "support/Warnings.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using TPainted = TFramePacer::TPainted;
using TFrameSource = TFramePacer::TFrameSource;

// Stands for a compositor whose frame never comes: eats every update request
// the platform delivers, before any window sees it.
class TLostFrames : public QObject
{
public:
    TLostFrames() { qApp->installEventFilter(this); }
    int Eaten = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool lost = event->type() == QEvent::UpdateRequest && watched->isWindowType();
        Eaten += lost;
        return lost;
    }
};

// A shown surface paced as named; the frames it was told to show, counted.
struct TPacedSurface
{
    explicit TPacedSurface(TFrameSource source)
    {
        // Frameless: the platform's frame margins, scaled, would tell a new
        // scale by themselves.
        Surface.setWindowFlag(Qt::FramelessWindowHint);
        Surface.resize(400, 300);
        Surface.show();
        Exposed = QTest::qWaitForWindowExposed(&Surface);
        Pacer = TFramePacer::Make(source, Surface, [this](TPainted painted) { Shown.push_back(painted); });
    }

    QWidget Surface;
    bool Exposed = false;
    std::vector<TPainted> Shown;
    std::unique_ptr<TFramePacer> Pacer;
};

} // namespace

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
        TPacedSurface paced(TFrameSource::Timer);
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

    // A compositor frame that never comes, after the window was hidden and
    // shown again or a callback came too late, holds changes back for a few
    // periods only: they are shown before a timer of 20 periods, started with
    // the request, runs out. (The event loop serves both timers, the one due
    // first first, however busy the machine.) Then the compositor paces again.
    void compositorFrameThatNeverComesHoldsBackAFewPeriodsOnly()
    {
        TLostFrames lost;
        TPacedSurface paced(TFrameSource::Compositor);
        QVERIFY(paced.Exposed);
        std::optional<bool> pendingAfter20Periods;
        QTimer twentyPeriods;
        twentyPeriods.setSingleShot(true);
        twentyPeriods.setTimerType(Qt::PreciseTimer);
        connect(&twentyPeriods, &QTimer::timeout, &paced.Surface,
                [&] { pendingAfter20Periods = paced.Pacer->Pending(); });
        paced.Pacer->RequestFrame();
        twentyPeriods.start(std::chrono::ceil<std::chrono::milliseconds>(paced.Pacer->FramePeriod() * 20));
        QVERIFY(paced.Pacer->Pending());
        QVERIFY(QTest::qWaitFor([&] { return pendingAfter20Periods.has_value(); }, 10000));
        QVERIFY2(!*pendingAfter20Periods, "still waiting for the lost frame after 20 periods");
        QVERIFY(QTest::qWaitFor([&] { return paced.Shown.size() == 1; }, 10000));
        QVERIFY(lost.Eaten > 0);

        paced.Pacer->RequestFrame();
        QVERIFY(paced.Pacer->Pending());
        QVERIFY(QTest::qWaitFor([&] { return paced.Shown.size() == 2; }, 10000));
    }

    // The compositor's frame is shown on the loop's next pass, and only the
    // changes; no loop runs in between, so neither a frame nor a time-out can
    // have come instead.
    void compositorFrameShownOnTheNextPass()
    {
        TPacedSurface paced(TFrameSource::Compositor);
        QVERIFY(paced.Exposed);
        paced.Pacer->RequestFrame();
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(paced.Surface.windowHandle(), &update);
        QVERIFY(paced.Pacer->Pending()); // due, not yet shown
        QVERIFY(paced.Shown.empty());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(paced.Shown, std::vector<TPainted>{TPainted::Changes});
        QVERIFY(!paced.Pacer->Pending());
    }

    // A window exposed again while its frame is awaited takes the changes
    // into the repaint Qt makes of it then and there; no frame follows.
    void exposedWindowTakesTheChangesIntoItsRepaint()
    {
        TPacedSurface paced(TFrameSource::Compositor);
        QVERIFY(paced.Exposed);
        paced.Pacer->RequestFrame();
        QExposeEvent expose(QRect(QPoint(), paced.Surface.size()));
        QCoreApplication::sendEvent(paced.Surface.windowHandle(), &expose);
        QCOMPARE(paced.Shown, std::vector<TPainted>{TPainted::WithExposure});
        QVERIFY(!paced.Pacer->Pending());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(paced.Shown.size(), std::size_t(1));
    }

    // Changes made while a due frame waits for the loop's next pass are shown
    // by it and wait for nothing more: a watchdog started for them would show
    // the changes after it without the compositor, as soon after that frame
    // as a busy machine had held the frame back.
    void changesWhileAFrameWaitsToBeShownAskForNoFrameOfTheirOwn()
    {
        TPacedSurface paced(TFrameSource::Compositor);
        QVERIFY(paced.Exposed);
        paced.Pacer->RequestFrame();
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(paced.Surface.windowHandle(), &update);
        paced.Pacer->RequestFrame();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(paced.Shown.size(), std::size_t(1));
        QVERIFY(!paced.Pacer->Pending());
    }

    // A frame that finds the window's buffer made anew (here, for a screen
    // of another scale) paints the whole window, as Qt asked for its own
    // frame too; otherwise only the changes.
    void newBufferPaintsTheWholeWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<TPainted>("painted");
        QTest::newRow("same screen") << "single" << TPainted::Changes;
        QTest::newRow("a screen of twice the scale") << "double" << TPainted::WholeWindow;
    }

    void newBufferPaintsTheWholeWindow()
    {
        QFETCH(QString, screen);
        const auto named = [](const QString &name) {
            const QList<QScreen *> screens = QGuiApplication::screens();
            const auto found = std::find_if(screens.begin(), screens.end(),
                                            [&](QScreen *each) { return each->name() == name; });
            return found == screens.end() ? nullptr : *found;
        };
        QVERIFY2(named(QStringLiteral("single")) && named(QStringLiteral("double")),
                 "the offscreen platform's two screens (tests/data/two-screens.json)");
        TPacedSurface paced(TFrameSource::Compositor);
        QVERIFY(paced.Exposed);
        QWindow *window = paced.Surface.windowHandle();
        QCOMPARE(window->screen(), named(QStringLiteral("single")));
        QEvent update(QEvent::UpdateRequest);
        paced.Pacer->RequestFrame(); // the buffer as shown
        QCoreApplication::sendEvent(window, &update);
        QCoreApplication::sendPostedEvents();
        paced.Shown.clear();

        paced.Surface.move(named(screen)->geometry().topLeft() + QPoint(10, 10));
        QTRY_COMPARE(window->screen(), named(screen));
        paced.Pacer->RequestFrame();
        QCoreApplication::sendEvent(window, &update);
        QCoreApplication::sendPostedEvents();
        QTEST(paced.Shown.back(), "painted");
    }

    // Stopped, a pacer shows nothing more, not even a frame already due.
    void stoppedPacerShowsNothing_data()
    {
        QTest::addColumn<TFrameSource>("source");
        QTest::newRow("timer") << TFrameSource::Timer;
        QTest::newRow("compositor") << TFrameSource::Compositor;
    }

    void stoppedPacerShowsNothing()
    {
        QFETCH(TFrameSource, source);
        TPacedSurface paced(source);
        QVERIFY(paced.Exposed);
        paced.Pacer->RequestFrame();
        QEvent update(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(paced.Surface.windowHandle(), &update); // the compositor's, due
        paced.Pacer->Stop();
        QVERIFY(!paced.Pacer->Pending());
        paced.Pacer->RequestFrame();
        QVERIFY(!paced.Pacer->Pending()); // no timer left to fire
        QCoreApplication::sendPostedEvents();
        QVERIFY(paced.Shown.empty());
    }

    void frameSourceFollowsThePlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<TFrameSource>("source");
        QTest::newRow("wayland") << "wayland" << TFrameSource::Compositor;
        QTest::newRow("wayland-egl") << "wayland-egl" << TFrameSource::Compositor;
        QTest::newRow("xcb") << "xcb" << TFrameSource::Timer;
        QTest::newRow("offscreen") << "offscreen" << TFrameSource::Timer;
    }

    void frameSourceFollowsThePlatform()
    {
        QFETCH(QString, platform);
        QTEST(TFramePacer::FrameSourceFor(platform), "source");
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
