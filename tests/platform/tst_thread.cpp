// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Workers: counted pause, requests to the GUI thread (order, modal loops,
// failures) and stopping while requests are outstanding.

#include "platform/Thread.h"
#include "platform/Thread_p.h"
#include "support/ThreadHold.h"
#include "support/Warnings.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

// A worker whose every step is one request to the GUI thread and a short sleep.
class TProbe : public TThread
{
public:
    explicit TProbe(std::function<void()> onGui = {}, int sleepMs = 1)
        : FOnGui(std::move(onGui)), FSleepMs(sleepMs)
    {}
    ~TProbe() override { Stop(); }

    std::atomic<int> Steps{0};
    std::atomic<bool> Asking{false};
    std::atomic<pthread_t> Thread{};
    int Served = 0; // GUI thread only

    using TThread::Sleep;

protected:
    void Execute() override
    {
        Thread = pthread_self();
        while (!Terminated()) {
            Asking = true;
            Synchronize([this] {
                ++Served;
                if (FOnGui)
                    FOnGui();
            });
            Asking = false;
            ++Steps;
            Sleep(FSleepMs);
        }
    }

private:
    std::function<void()> FOnGui;
    int FSleepMs;
};

// Polls for a condition without serving the GUI thread's requests.
bool WaitsUnserved(const std::function<bool()> &condition)
{
    for (int i = 0; i < 2000 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

} // namespace

class TThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void countedPause_data()
    {
        QTest::addColumn<QString>("calls"); // R = Resume, S = Suspend
        QTest::addColumn<int>("pauseCount");
        QTest::addColumn<bool>("moves");
        QTest::newRow("created paused") << "" << 1 << false;
        QTest::newRow("resumed") << "R" << 0 << true;
        QTest::newRow("resume on a running worker changes nothing") << "RRR" << 0 << true;
        QTest::newRow("suspended") << "RS" << 1 << false;
        QTest::newRow("suspended twice, resumed once") << "RSSR" << 1 << false;
        QTest::newRow("suspended twice, resumed twice") << "RSSRR" << 0 << true;
        QTest::newRow("suspended before the first resume") << "SR" << 1 << false;
        QTest::newRow("suspended before, resumed twice") << "SRR" << 0 << true;
    }

    void countedPause()
    {
        QFETCH(QString, calls);
        QFETCH(int, pauseCount);
        QFETCH(bool, moves);
        TProbe probe;
        for (QChar call : calls) {
            QVERIFY(call == QLatin1Char('R') || call == QLatin1Char('S'));
            if (call == QLatin1Char('R'))
                probe.Resume();
            else
                probe.Suspend();
        }
        QCOMPARE(probe.PauseCount(), pauseCount);
        if (moves) {
            const int before = probe.Steps;
            QTRY_VERIFY(probe.Steps > before + 3);
            QVERIFY(!TThreadPrivate::Parked(probe));
        } else {
            QTRY_VERIFY(TThreadPrivate::Parked(probe));
            QCOMPARE(probe.Served, probe.Steps.load()); // nothing left asking the GUI thread
            QVERIFY(!probe.Asking);
        }
    }

    void resumingContinuesWhereItStopped()
    {
        TProbe probe;
        probe.Resume();
        QTRY_VERIFY(probe.Steps > 5);
        probe.Suspend();
        QTRY_VERIFY(TThreadPrivate::Parked(probe));
        const int reached = probe.Steps;
        probe.Resume();
        QTRY_VERIFY(probe.Steps > reached + 5);
    }

    void requestsRunOnTheGuiThreadInTheOrderMade()
    {
        const auto gui = std::this_thread::get_id();
        bool elsewhere = false;
        std::vector<int> order;
        std::vector<std::unique_ptr<TProbe>> probes;
        for (int i = 0; i < 8; ++i)
            probes.push_back(std::make_unique<TProbe>([&, i] {
                elsewhere |= std::this_thread::get_id() != gui;
                order.push_back(i);
            }));
        // The GUI thread serves nothing meanwhile: the requests queue up one
        // after another, in a known order.
        for (std::size_t i = 0; i < probes.size(); ++i) {
            probes[i]->Resume();
            QVERIFY(WaitsUnserved([&] { return TThreadPrivate::WaitingRequests() == i + 1; }));
        }
        QTRY_VERIFY(order.size() > 400);
        QVERIFY(!elsewhere);
        QCOMPARE(std::vector<int>(order.begin(), order.begin() + 8),
                 (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
        for (auto &probe : probes) {
            QVERIFY(probe->Served > 10); // every worker is served, none starves
            probe->Suspend();
        }
        for (auto &probe : probes) {
            QTRY_VERIFY(TThreadPrivate::Parked(*probe));
            QCOMPARE(TThreadPrivate::RequestStats(*probe).Served, std::uint64_t(probe->Served));
        }
    }

    // A parked worker leaves the GUI thread asleep: no wake-up left behind
    // keeps its event loop spinning.
    void parkedWorkersLeaveTheGuiThreadAsleep()
    {
        TProbe probe;
        probe.Resume();
        QTRY_VERIFY(probe.Served > 10);
        probe.Suspend();
        QTRY_VERIFY(TThreadPrivate::Parked(probe));
        // A spinning loop would take the whole time on a core; a busy machine
        // can only give this process less.
        const auto cpu = [] {
            timespec used{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
            return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
        };
        const auto before = cpu();
        // The real event loop, as the program runs it, for a while.
        QEventLoop loop;
        QTimer::singleShot(400, &loop, &QEventLoop::quit);
        loop.exec();
        const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(cpu() - before);
        QVERIFY2(used < std::chrono::milliseconds(100),
                 qPrintable(QStringLiteral("%1 ms").arg(used.count())));
    }

    // Requests are served by whatever event loop the GUI thread runs.
    void requestsAreServedWhileAModalDialogIsOpen()
    {
        QDialog dialog;
        int servedInDialog = 0;
        TProbe probe([&] {
            if (dialog.isVisible() && ++servedInDialog == 50)
                dialog.done(QDialog::Accepted);
        });
        QTimer::singleShot(0, &dialog, [&] { probe.Resume(); });
        QTimer::singleShot(30000, &dialog, [&] { dialog.done(QDialog::Rejected); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(servedInDialog, 50);
    }

    void aFloodOfRequestsLeavesTheEventLoopFree()
    {
        std::vector<std::unique_ptr<TProbe>> probes;
        for (int i = 0; i < 40; ++i) {
            // Each request keeps the GUI thread busy while the others queue up.
            probes.push_back(std::make_unique<TProbe>(
                [] {
                    QElapsedTimer busy;
                    busy.start();
                    while (busy.nsecsElapsed() < 200'000) {
                    }
                },
                0));
            probes.back()->Resume();
        }
        QTRY_VERIFY(probes.back()->Served > 10);
        bool timerRan = false;
        QTimer::singleShot(1, [&] { timerRan = true; });
        QTRY_VERIFY(timerRan);
        // None starved: each is served again and again. Waited on, for a
        // worker the machine has not run lately may not have asked again yet.
        for (auto &probe : probes)
            QTRY_VERIFY(probe->Served > 10);
    }

    // A pass serves requests for a short slice only: a timer started by the
    // first request of a long queue runs before the queue is through, and so
    // would a frame.
    void aPassOfLongRequestsEndsAfterItsSlice()
    {
        constexpr int Queued = 20;
        int served = 0;
        std::optional<int> servedWhenTimerRan;
        std::vector<std::unique_ptr<TProbe>> probes;
        for (int i = 0; i < Queued; ++i)
            probes.push_back(std::make_unique<TProbe>(
                [&] {
                    if (served++ == 0)
                        QTimer::singleShot(0, [&] { servedWhenTimerRan = served; });
                    QElapsedTimer busy;
                    busy.start();
                    while (busy.nsecsElapsed() < 1'000'000) {
                    }
                },
                60000)); // one request each
        for (auto &probe : probes)
            probe->Resume();
        QVERIFY(WaitsUnserved([] { return TThreadPrivate::WaitingRequests() == Queued; }));
        QVERIFY(QTest::qWaitFor([&] { return servedWhenTimerRan.has_value(); }, 30000));
        QVERIFY2(*servedWhenTimerRan < Queued, qPrintable(QString::number(*servedWhenTimerRan)));
    }

    void failureEndsOnlyThatWorker()
    {
        int failingCalls = 0;
        TProbe failing([&] {
            if (++failingCalls == 3)
                throw std::runtime_error("surface gone");
        });
        TProbe healthy;
        failing.Resume();
        healthy.Resume();
        QTRY_VERIFY(TThreadPrivate::Finished(failing));
        QVERIFY(TThreadPrivate::FatalException(failing));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 std::rethrow_exception(TThreadPrivate::FatalException(failing)));
        QCOMPARE(failingCalls, 3);
        const int reached = healthy.Steps;
        QTRY_VERIFY(healthy.Steps > reached + 5);
        QCOMPARE(failingCalls, 3);
        QVERIFY(!TThreadPrivate::FatalException(healthy));
    }

    void terminateWithdrawsARequestNotYetServed()
    {
        TProbe probe;
        probe.Resume();
        QTRY_VERIFY(probe.Served > 0);
        // From here on the GUI thread serves nothing until the worker has ended.
        QVERIFY(WaitsUnserved([] { return TThreadPrivate::WaitingRequests() == 1; }));
        const int served = probe.Served;
        probe.Terminate();
        QVERIFY(WaitsUnserved([&] { return TThreadPrivate::Finished(probe); }));
        QCOMPARE(TThreadPrivate::WaitingRequests(), std::size_t(0)); // withdrawn: it can never run
        QCOMPARE(probe.Served, served);
    }

    // The worker is held after asking, so it cannot withdraw its request
    // before the GUI thread's next pass looks at it.
    void terminatedWorkersRequestIsNeverBegun()
    {
        TProbe probe;
        probe.Resume();
        QTRY_VERIFY(probe.Served > 0);
        QVERIFY(WaitsUnserved([] { return TThreadPrivate::WaitingRequests() == 1; }));
        const int served = probe.Served;
        THold hold(probe.Thread);
        QVERIFY(hold.Holds());
        probe.Terminate();
        QTRY_COMPARE(TThreadPrivate::WaitingRequests(), std::size_t(0));
        QCOMPARE(probe.Served, served);
        hold.Release();
        QVERIFY(WaitsUnserved([&] { return TThreadPrivate::Finished(probe); }));
    }

    void terminateWakesSleepAndPause()
    {
        TProbe sleeper({}, 60 * 60 * 1000);
        TProbe paused;
        sleeper.Resume();
        QTRY_VERIFY(sleeper.Steps == 1);
        sleeper.Terminate();
        paused.Terminate();
        QVERIFY(WaitsUnserved([&] { return TThreadPrivate::Finished(sleeper); }));
        QVERIFY(WaitsUnserved([&] { return TThreadPrivate::Finished(paused); }));
        QCOMPARE(paused.Served, 0);
    }

    void stoppingManyWorkersBlockedInRequests()
    {
        std::vector<std::unique_ptr<TProbe>> probes(40);
        for (auto &probe : probes) {
            probe = std::make_unique<TProbe>();
            probe->Resume();
        }
        // No event loop runs: every worker ends up waiting for the GUI thread.
        QVERIFY(WaitsUnserved([&] { return TThreadPrivate::WaitingRequests() == probes.size(); }));
        for (auto &probe : probes)
            probe->Terminate();
        for (auto &probe : probes)
            QVERIFY(WaitsUnserved([&] { return TThreadPrivate::Finished(*probe); }));
        QCOMPARE(TThreadPrivate::WaitingRequests(), std::size_t(0)); // none left to touch freed workers
        probes.clear();
    }

    void sleepLastsAtLeastTheTimeAsked()
    {
        TProbe probe;
        probe.Resume();
        QElapsedTimer clock;
        clock.start();
        probe.Sleep(10);
        QVERIFY(clock.nsecsElapsed() >= 10'000'000);
    }
};

QTEST_MAIN(TThreadTest)
#include "tst_thread.moc"
