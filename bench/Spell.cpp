// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Spell.h"

#include "Unit1.h"
#include "XServer.h"
#include "platform/Thread.h"
#include "platform/Thread_p.h"
#include "support/PaintCounter.h"

#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <optional>
#include <sys/resource.h>
#include <thread>

using namespace std::chrono_literals;

void RunEventLoop(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunEventLoopUntil(const std::function<bool()> &condition, std::chrono::milliseconds patience)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}

bool ShowExposed(QWidget &window)
{
    window.show();
    return RunEventLoopUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); });
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::vector<TStepCounter> StepCounters(const std::vector<TThread *> &workers)
{
    std::vector<TStepCounter> counters;
    for (TThread *worker : workers)
        counters.push_back([worker] { return TThreadPrivate::RequestStats(*worker).Served; });
    return counters;
}

namespace {

// Where a surface's frames are counted: at the X server (DAMAGE) where there
// is one; on Wayland, whose compositor cannot be watched from outside, as the
// surface's paints, each of which is one commit to the compositor.
class TSurfaceFrames
{
public:
    explicit TSurfaceFrames(QWidget &surface)
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            FServer.emplace(std::uint32_t(surface.window()->winId()));
        } else if (auto *image = qobject_cast<TImage *>(&surface)) {
            FPaints.Watch(*image);
        } else {
            surface.installEventFilter(&FPaints);
        }
    }
    std::vector<TClock::time_point> Frames() const { return FServer ? FServer->Frames() : FPaints.PaintedAt; }
    // What the counting itself costs this process, to be taken off its CPU time.
    double CountingCpuSeconds() { return FServer ? FServer->WatcherCpuSeconds() : 0; }

private:
    std::optional<XServer::TFrameCounter> FServer;
    TPaintCounter FPaints;
};

// Tells a profiler recording this process (bench.sh --profile) when the
// measured spell begins and ends, through its control and acknowledgement
// pipes; nothing when none records.
class TProfiledSpell
{
public:
    TProfiledSpell() { Command("enable"); }
    ~TProfiledSpell() { Command("disable"); }

private:
    static void Command(const char *command)
    {
        static const QByteArray control = qgetenv("SOLAR_PERF_CONTROL"), ack = qgetenv("SOLAR_PERF_ACK");
        if (control.isEmpty())
            return;
        QFile pipe(QString::fromLocal8Bit(control)), answer(QString::fromLocal8Bit(ack));
        if (pipe.open(QIODevice::WriteOnly) && answer.open(QIODevice::ReadOnly)) {
            pipe.write(QByteArray(command) + '\n');
            pipe.flush();
            answer.readLine(); // "ack": the profiler has done it
        }
    }
};

// Presses Alt+P at the server that many times, the main window active, while
// the event loop runs.
std::vector<double> MeasureMenuDelays(int samples)
{
    Form1->activateWindow();
    RunEventLoopUntil([] { return QGuiApplication::focusWindow() == Form1->windowHandle(); });
    std::vector<double> delays;
    std::atomic<bool> done{false};
    std::thread presser([&] {
        delays = XServer::MenuDelays(samples);
        done = true;
    });
    RunEventLoopUntil([&] { return done.load(); }, 120s);
    presser.join();
    return delays;
}

} // namespace

TRun Measure(const std::vector<TStepCounter> &workers, QWidget *surface, std::chrono::milliseconds time,
             int menuSamples)
{
    RunEventLoop(300ms); // past the first steps
    std::optional<TSurfaceFrames> frames;
    if (surface)
        frames.emplace(*surface);
    TPaintCounter menuBar;
    if (Form1)
        Form1->MainMenu1->installEventFilter(&menuBar);
    std::vector<std::uint64_t> before;
    for (const TStepCounter &worker : workers)
        before.push_back(worker());
    const auto programCpu = [&] { return CpuSeconds() - (frames ? frames->CountingCpuSeconds() : 0); };
    const double cpu0 = programCpu();
    const TClock::time_point t0 = TClock::now();
    {
        TProfiledSpell profiled;
        RunEventLoop(time);
    }
    const double cpu1 = programCpu();
    const double seconds = SecondsBetween(t0, TClock::now());

    TRun run;
    double steps = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const double made = double(workers[i]() - before[i]);
        run.StepsPerSecond.push_back(made / seconds);
        steps += made;
    }
    run.CpuMicrosPerStep = steps > 0 ? (cpu1 - cpu0) * 1e6 / steps : 0;
    if (frames)
        run.Frames = FrameStats(frames->Frames());
    run.MenuBarPaintsPerSecond = menuBar.Paints / seconds;
    if (menuSamples > 0 && Form1)
        run.MenuDelaysMs = MeasureMenuDelays(menuSamples);
    return run;
}
