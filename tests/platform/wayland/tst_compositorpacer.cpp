// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Wayland's frame pacing on its own: when the compositor's pacer says a frame
// is due and what it must paint, on a bare surface whose frames are only
// counted, with the compositor's frames delivered or eaten by the test.

#include "platform/wayland/CompositorPacer.h"
#include "support/PacedSurface.h"
#include "support/Warnings.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>

namespace {

using TPainted = TFramePacer::TPainted;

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

} // namespace

class TCompositorPacerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    // A compositor frame that never comes, after the window was hidden and
    // shown again or a callback came too late, holds changes back for a few
    // periods only: they are shown before a timer of 20 periods, started with
    // the request, runs out. (The event loop serves both timers, the one due
    // first first, however busy the machine.) Then the compositor paces again.
    void compositorFrameThatNeverComesHoldsBackAFewPeriodsOnly()
    {
        TLostFrames lost;
        TPacedSurface<TCompositorPacer> paced;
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
        TPacedSurface<TCompositorPacer> paced;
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
        TPacedSurface<TCompositorPacer> paced;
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
        TPacedSurface<TCompositorPacer> paced;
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
        TPacedSurface<TCompositorPacer> paced;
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

    // Stopped, it shows nothing more, not even the compositor's frame already due.
    void stoppedPacerShowsNothing() { CheckThatAStoppedPacerShowsNothing<TCompositorPacer>(); }
};

// Two screens of different scales, whatever platform the suite names.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SOLAR_TEST_DATA "/two-screens.json");
    QApplication application(argc, argv);
    TCompositorPacerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_compositorpacer.moc"
