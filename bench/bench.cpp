// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmark of the program as users run it: the real event loop, frames counted
// where they reach the X server, the delay from a key press made at the server
// to the menu being shown, and every figure against an anchor measured in the
// same run: a bare hand-over of the same workers, the screen's refresh, a
// minimal Qt window.
//
// Runs under an X display (bench.sh provides Xvfb). Child modes (--probe=...)
// are started by the benchmark itself to measure a fresh process.

#include "NaivePort.h"
#include "QtHandOver.h"
#include "XServer.h"
#include "platform/FramesInFlight.h"
#include "platform/Image.h"
#include "platform/X11Frames.h"
#include "support/Process.h"
#include "support/Program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <thread>

namespace {

using XServer::TClock;
using namespace std::chrono_literals;

double SecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A figure that could not be measured: reported as missing, and the run fails.
constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

// The value below which the given share of the values lies; missing for none.
double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return Missing;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

double Median(const std::vector<double> &values)
{
    return Percentile(values, 0.5);
}

// The real event loop for a while, as the program's own runs.
void RunEventLoop(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// The real event loop until the condition holds, or the patience runs out.
bool RunEventLoopUntil(const std::function<bool()> &condition, std::chrono::milliseconds patience = 30s)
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

// The bare hand-over: what a planet worker does without any drawing. Its step
// rate is the limit the program's workers are weighed against.
class TBareWorker : public TThread
{
public:
    ~TBareWorker() override { Stop(); }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            Synchronize([] {});
            Sleep(10);
        }
    }
};

// The two windows as the program's start-up makes them, shown.
struct TWindows
{
    TWindows()
    {
        Form1->show();
        RunEventLoopUntil([] { return Form1->windowHandle() && Form1->windowHandle()->isExposed(); });
    }
    TForms FForms;
};

// "Settings" with speeds 1/10 to 4/10 and "Ok", then "Start", as a user would.
void StartNewSet()
{
    ChooseSettings(TSpeedChoice{0, 1, 2, 3});
    Form1->Start1->trigger();
}

std::vector<TThread *> AllPlanets()
{
    std::vector<TThread *> workers;
    for (int k = 1; k <= 4; ++k)
        workers.push_back(Form1->FPlanets[k].get());
    for (const auto &former : Form1->FFormerPlanets)
        workers.push_back(former.get());
    return workers;
}

// Where the frames are counted: at the X server (DAMAGE) where there is one;
// on Wayland, whose compositor cannot be watched from outside, as the
// surface's paints, each of which is one commit to the compositor: its paint
// events, and an image control's frames painted without one.
class TFrameWatch : public QObject
{
public:
    explicit TFrameWatch(QWidget &surface)
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            FServer.emplace(std::uint32_t(surface.window()->winId()));
            return;
        }
        surface.installEventFilter(this);
        if (auto *image = qobject_cast<TImage *>(&surface))
            connect(image, &TImage::PaintedStraight, this, [this] { FPaints.push_back(TClock::now()); });
    }
    std::vector<TClock::time_point> Frames() const { return FServer ? FServer->Frames() : FPaints; }
    // What the counting itself costs this process, to be taken off its CPU time.
    double CountingCpuSeconds() { return FServer ? FServer->WatcherCpuSeconds() : 0; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            FPaints.push_back(TClock::now());
        return false;
    }

private:
    std::optional<XServer::TFrameCounter> FServer;
    std::vector<TClock::time_point> FPaints;
};

// Paints of a widget, counted.
class TPaints : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

struct TFrameStats
{
    double PerSecond = Missing, MedianMs = Missing, P99Ms = Missing, MaxMs = Missing;
};

TFrameStats FrameStats(const std::vector<TClock::time_point> &frames)
{
    TFrameStats stats;
    if (frames.size() < 2)
        return stats;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < frames.size(); ++i)
        intervals.push_back(SecondsBetween(frames[i - 1], frames[i]) * 1000);
    stats.PerSecond = double(intervals.size()) / SecondsBetween(frames.front(), frames.back());
    stats.MedianMs = Median(intervals);
    stats.P99Ms = Percentile(intervals, 0.99);
    stats.MaxMs = *std::max_element(intervals.begin(), intervals.end());
    return stats;
}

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

struct TRun
{
    std::vector<double> StepsPerSecond; // per worker
    double CpuMicrosPerStep = 0;
    TFrameStats Frames;
    std::vector<double> MenuDelaysMs;
    double MenuBarPaintsPerSecond = 0;
};

// Lets the workers run under the real event loop and weighs what they did;
// then, if asked, presses Alt+P at the server a number of times.
// How many steps a worker has made so far.
using TStepCounter = std::function<std::uint64_t()>;

std::vector<TStepCounter> StepCounters(const std::vector<TThread *> &workers)
{
    std::vector<TStepCounter> counters;
    for (TThread *worker : workers)
        counters.push_back([worker] { return worker->RequestStats().Served; });
    return counters;
}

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

// Lets the workers run under the real event loop and weighs what they did,
// with frames counted on the surface if there is one; then, if asked, presses
// Alt+P at the server a number of times.
TRun Measure(const std::vector<TStepCounter> &workers, QWidget *surface, std::chrono::milliseconds time,
             int menuSamples = 0)
{
    RunEventLoop(300ms); // past the first steps
    std::optional<TFrameWatch> frames;
    if (surface)
        frames.emplace(*surface);
    TPaints menuBar;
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
    run.MenuBarPaintsPerSecond = menuBar.Count / seconds;
    if (menuSamples > 0 && Form1)
        run.MenuDelaysMs = MeasureMenuDelays(menuSamples);
    return run;
}

double Mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

// Set in a probe's environment: the probe keeps Qt's defaults, as a
// straightforward port would, rather than the program's choices.
constexpr char QtDefaults[] = "SOLAR_BENCH_QT_DEFAULTS";

// A fresh process of this benchmark in a probe mode: its output's lines as
// numbers, then the time it ended; nothing if it failed or hung.
std::optional<std::vector<double>> RunProbe(const QString &probe, TClock::time_point *startedAt,
                                            bool qtDefaults = false)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (qtDefaults) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_XCB_NO_MITSHM"));
        environment.insert(QString::fromLatin1(QtDefaults), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
    }
    *startedAt = TClock::now();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe=") + probe});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        std::fprintf(stderr, "probe %s failed\n", qPrintable(probe));
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const double endedAt = SecondsBetween(TClock::time_point{}, TClock::now());
    std::vector<double> numbers;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            numbers.push_back(line.toDouble());
    numbers.push_back(endedAt);
    return numbers;
}

class TFirstPaint : public QObject
{
public:
    std::optional<TClock::time_point> At;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !At)
            At = TClock::now();
        return false;
    }
};

// Probe: start-up until the drawing surface's first painted frame, then the
// peak memory; the program's windows, or a minimal window of the same size.
int ProbeStartup(bool minimal)
{
    std::unique_ptr<QMainWindow> minimalWindow;
    std::optional<TForms> forms;
    QMainWindow *window = nullptr;
    QWidget *surface = nullptr;
    if (minimal) {
        window = (minimalWindow = std::make_unique<QMainWindow>()).get();
        window->menuBar()->addMenu(QStringLiteral("&Planets"));
        window->menuBar()->addAction(QStringLiteral("&Settings"));
        window->setCentralWidget(surface = new QWidget);
        window->resize(862, 589 + window->menuBar()->sizeHint().height());
    } else {
        forms.emplace();
        window = Form1;
        surface = Form1->Image1;
    }
    TFirstPaint painted;
    surface->installEventFilter(&painted);
    window->show();
    if (!RunEventLoopUntil([&] { return painted.At.has_value(); }))
        return 1;
    RunEventLoop(300ms);
    // The high-water mark of this process image (ru_maxrss would carry over the
    // parent's from before exec).
    std::printf("%.6f\n%ld\n", SecondsBetween(TClock::time_point{}, *painted.At), ProcessStatus("VmHWM:"));
    return 0;
}

// Probe: "Exit" with four planets running; prints when it was chosen.
int ProbeExit()
{
    TWindows windows;
    StartNewSet();
    QTimer::singleShot(500, Form1, [] {
        std::printf("%.6f\n", SecondsBetween(TClock::time_point{}, TClock::now()));
        std::fflush(stdout);
        Form1->Exit1->trigger();
    });
    return RunUntilAskedToEnd();
}

struct TFigures
{
    std::array<double, 4> StepsPerSecond{};
    double BareStepsPerSecond = 0;
    double CpuPerStep = 0, BareCpuPerStep = 0;
    double QtCpuPerStep = Missing; // the hand-over in plain Qt
    TFrameStats Frames;
    double StartupMs = Missing, StartupMinimalMs = Missing;
    double RssKb = Missing, RssMinimalKb = Missing;
    double ExitMs = Missing;
    std::vector<double> MenuDelaysMs;                  // four running
    std::map<int, double> BareStepsWith;               // by running workers
    std::map<int, double> StepRatio;                   // by running workers, to the bare limit as many
    std::map<int, TFrameStats> FramesWith;             // by running workers
    std::map<int, std::vector<double>> MenuDelaysWith; // by running workers
    TFrameStats FramesAmongBare;                       // four planets among bare workers, the most running
    double MenuBarPaintsPerSecond = 0;                 // four running
    double NaiveCpuPerStep = Missing;                  // the naive Qt port's
    TFrameStats NaiveFrames;
};

void MeasureStartupAndExit(TFigures &f)
{
    TClock::time_point started;
    if (const auto solar = RunProbe(QStringLiteral("startup"), &started)) {
        f.StartupMs = (solar->at(0) - SecondsBetween(TClock::time_point{}, started)) * 1000;
        f.RssKb = solar->at(1);
    }
    if (const auto minimal = RunProbe(QStringLiteral("startup-minimal"), &started)) {
        f.StartupMinimalMs = (minimal->at(0) - SecondsBetween(TClock::time_point{}, started)) * 1000;
        f.RssMinimalKb = minimal->at(1);
    }
    if (const auto exit = RunProbe(QStringLiteral("exit"), &started))
        f.ExitMs = (exit->at(1) - exit->at(0)) * 1000;
}

// The naive Qt port, shown and running, weighed as the program is.
TRun MeasureNaivePort(std::chrono::milliseconds time)
{
    TNaivePort port;
    port.show();
    RunEventLoopUntil([&] { return port.windowHandle() && port.windowHandle()->isExposed(); });
    port.Start();
    return Measure({[&] { return port.Steps(); }}, &port, time);
}

// What the naive port's probe prints, one a line, in this order: CPU per
// step, then frames a second, median, p99 and longest frame interval.
using TNaiveFigures = std::array<double, 5>;

// Probe: the naive port for a spell of the given milliseconds.
int ProbeNaivePort(std::chrono::milliseconds time)
{
    const TRun run = MeasureNaivePort(time);
    const TNaiveFigures figures{run.CpuMicrosPerStep, run.Frames.PerSecond, run.Frames.MedianMs,
                                run.Frames.P99Ms, run.Frames.MaxMs};
    for (double figure : figures)
        std::printf("%.6f\n", figure);
    return run.CpuMicrosPerStep > 0 ? 0 : 1;
}

// The naive port in a process of its own, on Qt's defaults: the program's
// own choices of how frames reach the server are not the port's.
void MeasureNaivePortApart(TFigures &f, std::chrono::milliseconds time)
{
    TClock::time_point started;
    const auto figures = RunProbe(QStringLiteral("naive:%1").arg(time.count()), &started, true);
    if (!figures || figures->size() < std::tuple_size_v<TNaiveFigures>)
        return;
    f.NaiveCpuPerStep = figures->at(0);
    f.NaiveFrames = {figures->at(1), figures->at(2), figures->at(3), figures->at(4)};
}

// The hand-over in plain Qt, beside a shown window, weighed as the program is.
TRun MeasureQtHandOver(std::chrono::milliseconds time)
{
    TQtHandOver handOver;
    handOver.show();
    RunEventLoopUntil([&] { return handOver.windowHandle() && handOver.windowHandle()->isExposed(); });
    return Measure({[&] { return handOver.Steps(); }}, nullptr, time);
}

// Bare workers, started, each also put in workers.
std::vector<std::unique_ptr<TBareWorker>> StartBareWorkers(int count, std::vector<TThread *> &workers)
{
    std::vector<std::unique_ptr<TBareWorker>> bare(std::max(count, 0));
    for (auto &worker : bare) {
        worker = std::make_unique<TBareWorker>();
        worker->Resume();
        workers.push_back(worker.get());
    }
    return bare;
}

// The bare hand-over with as many workers as given, weighed as the program is.
TRun MeasureBareHandOver(int count, std::chrono::milliseconds time)
{
    std::vector<TThread *> workers;
    const auto bare = StartBareWorkers(count, workers);
    return Measure(StepCounters(workers), nullptr, time);
}

// Four planets among bare workers, count in all: the frames as the load of
// that many hand-overs leaves them, without the other planets' drawing.
TFrameStats MeasureFramesAmongBareWorkers(int count, std::chrono::milliseconds time)
{
    TWindows windows;
    StartNewSet();
    std::vector<TThread *> workers = AllPlanets();
    const auto bare = StartBareWorkers(count - int(workers.size()), workers);
    return Measure(StepCounters(workers), Form1->Image1, time).Frames;
}

// The program with as many planets as given, its figures put in f.
void MeasureProgram(TFigures &f, int count, std::chrono::milliseconds time, int menuSamples)
{
    TWindows windows;
    for (int set = 0; set < count / 4; ++set)
        StartNewSet();
    const TRun run = Measure(StepCounters(AllPlanets()), Form1->Image1, time, menuSamples);
    f.StepRatio[count] = Mean(run.StepsPerSecond) / f.BareStepsWith.at(count);
    f.FramesWith[count] = run.Frames;
    if (menuSamples > 0)
        f.MenuDelaysWith[count] = run.MenuDelaysMs;
    if (count == 4) {
        std::copy_n(run.StepsPerSecond.begin(), 4, f.StepsPerSecond.begin());
        f.CpuPerStep = run.CpuMicrosPerStep;
        f.Frames = run.Frames;
        f.MenuBarPaintsPerSecond = run.MenuBarPaintsPerSecond;
    }
}

// Each anchor is measured right before what it anchors: the machine drifts
// over a run by more than the program's changes, and a ratio of two spells
// far apart would weigh the drift.
TFigures MeasureOnce(std::chrono::milliseconds time, const std::vector<int> &scales, int menuSamples,
                     bool probes)
{
    TFigures f;
    for (int count : scales) {
        const TRun bare = MeasureBareHandOver(count, time);
        f.BareStepsWith[count] = Mean(bare.StepsPerSecond);
        if (count == 4) {
            f.BareStepsPerSecond = f.BareStepsWith[count];
            f.BareCpuPerStep = bare.CpuMicrosPerStep;
            f.QtCpuPerStep = MeasureQtHandOver(time).CpuMicrosPerStep;
        }
        MeasureProgram(f, count, time, count == scales.front() || count == scales.back() ? menuSamples : 0);
        if (count == 4)
            MeasureNaivePortApart(f, time);
    }
    if (scales.back() > 4)
        f.FramesAmongBare = MeasureFramesAmongBareWorkers(scales.back(), time);
    if (probes)
        MeasureStartupAndExit(f);
    return f;
}

template <typename Get> double MedianOf(const std::vector<TFigures> &runs, Get get)
{
    std::vector<double> values;
    for (const auto &run : runs)
        values.push_back(get(run));
    if (std::any_of(values.begin(), values.end(), [](double value) { return std::isnan(value); }))
        return Missing;
    return Median(values);
}

// The menu delays of all runs together: a percentile of too few samples per
// run would mean little.
std::vector<double> PooledMenuDelays(const std::vector<TFigures> &runs, int count)
{
    std::vector<double> delays;
    for (const auto &run : runs)
        if (run.MenuDelaysWith.count(count))
            for (double delay : run.MenuDelaysWith.at(count))
                delays.push_back(delay >= 0 ? delay : 1e9); // a menu that never came counts as forever
    return delays;
}

class TReport
{
public:
    // A figure, its ratio to a constant anchor where it has one, and the target the ratio must meet.
    void Row(const QString &name, double value, const QString &unit, double anchor = 0,
             const QString &anchorName = {}, std::function<bool(double)> target = {},
             const QString &targetText = {})
    {
        RatioRow(name, value, unit, anchor > 0 ? value / anchor : Missing, anchorName, std::move(target),
                 targetText);
    }

    // A figure and its ratio to an anchor measured beside it, median of the runs' own.
    void RatioRow(const QString &name, double value, const QString &unit, double ratio,
                  const QString &anchorName, std::function<bool(double)> target = {},
                  const QString &targetText = {})
    {
        if (std::isnan(value)) {
            FOut << qSetFieldWidth(36) << Qt::left << name << qSetFieldWidth(0) << " missing: not measured\n";
            FJson[name] = QJsonValue();
            FMissing = true;
            return;
        }
        FOut << qSetFieldWidth(36) << Qt::left << name << qSetFieldWidth(10) << Qt::right
             << QString::number(value, 'f', 2) << qSetFieldWidth(0) << ' ' << qSetFieldWidth(8) << Qt::left
             << unit << qSetFieldWidth(0);
        QJsonObject figure{{"value", value}};
        if (!anchorName.isEmpty() && std::isnan(ratio)) {
            FOut << " ratio missing: its anchor was not measured";
            FMissing = true;
        } else if (!anchorName.isEmpty()) {
            FOut << " ratio " << QString::number(ratio, 'f', 3) << " to " << anchorName;
            figure["ratio"] = ratio;
            if (target) {
                const bool met = target(ratio);
                FOut << "  (target " << targetText << (met ? ": met)" : ": MISSED)");
                figure["met"] = met;
            }
        }
        FOut << '\n';
        FJson[name] = figure;
    }
    void Line(const QString &text) { FOut << text << '\n'; }
    bool Complete() const { return !FMissing; }
    ~TReport() { FOut << QJsonDocument(FJson).toJson(QJsonDocument::Compact) << '\n'; }

private:
    QTextStream FOut{stdout};
    QJsonObject FJson;
    bool FMissing = false;
};

// What a ratio must be to meet its target.
std::function<bool(double)> AtLeast(double least)
{
    return [least](double ratio) { return ratio >= least; };
}

std::function<bool(double)> AtMost(double most)
{
    return [most](double ratio) { return ratio <= most; };
}

std::function<bool(double)> Within(double least, double most)
{
    return [least, most](double ratio) { return ratio >= least && ratio <= most; };
}

// Figures of one run that the report weighs against one another.
const auto CpuOf = [](const TFigures &f) { return f.CpuPerStep; };
const auto BareCpuOf = [](const TFigures &f) { return f.BareCpuPerStep; };
const auto QtCpuOf = [](const TFigures &f) { return f.QtCpuPerStep; };
const auto NaiveCpuOf = [](const TFigures &f) { return f.NaiveCpuPerStep; };
const auto BareStepsOf = [](const TFigures &f) { return f.BareStepsPerSecond; };

// The report of one display's runs, a section at a time. On X11 frames are
// counted at the server and keys made there; on Wayland frames are the
// surface's paints, and there is no menu or process probe.
class TRunsReport
{
public:
    TRunsReport(const std::vector<TFigures> &runs, bool onX11)
        : FRuns(runs), FOnX11(onX11), FRefresh(QGuiApplication::primaryScreen()->refreshRate()),
          FPeriodMs(1000 / FRefresh)
    {
        FReport.Line(QStringLiteral("Median of %1 run(s) on %2; screen refresh %3 Hz")
                         .arg(runs.size())
                         .arg(QGuiApplication::platformName())
                         .arg(FRefresh));
    }

    void Steps()
    {
        FReport.Row(QStringLiteral("bare hand-over steps/s"), Figure(BareStepsOf), QStringLiteral("steps/s"));
        for (int k = 0; k < 4; ++k) {
            const auto steps = [k](const TFigures &f) { return f.StepsPerSecond[k]; };
            FReport.RatioRow(QStringLiteral("steps/s planet %1").arg(k + 1), Figure(steps),
                             QStringLiteral("steps/s"), Ratio(steps, BareStepsOf), QStringLiteral("bare"),
                             AtLeast(0.99), QStringLiteral(">= 0.99"));
        }
        FReport.Row(QStringLiteral("orbit of planet 4"),
                    Figure([](const TFigures &f) { return 500 / f.StepsPerSecond[3]; }), QStringLiteral("s"),
                    5, QStringLiteral("5 s (target)"));
    }

    void Cpu()
    {
        // Wayland's compositor frames cost more than a timer; its own target
        // against X11 is bench.sh's.
        const double target = FOnX11 ? 1.3 : 1.5;
        FReport.RatioRow(QStringLiteral("CPU per step"), Figure(CpuOf), QStringLiteral("us"),
                         Ratio(CpuOf, BareCpuOf), QStringLiteral("bare"), AtMost(target),
                         QString::number(target, 'f', 1).prepend(u"<= "));
        FReport.RatioRow(QStringLiteral("CPU per step against plain Qt's"), Figure(CpuOf),
                         QStringLiteral("us"), Ratio(CpuOf, QtCpuOf), QStringLiteral("Qt hand-over"));
        FReport.RatioRow(QStringLiteral("Qt hand-over: CPU per step"), Figure(QtCpuOf), QStringLiteral("us"),
                         Ratio(QtCpuOf, BareCpuOf), QStringLiteral("bare"));
    }

    // The frames with that many running; the fewest and the most running in full.
    void Frames(int count, bool inFull)
    {
        const QString running = QStringLiteral(", %1 running").arg(count);
        const auto frames = [count](const TFigures &f) { return f.FramesWith.at(count); };
        FReport.Row(
            (FOnX11 ? QStringLiteral("frames/s at the X server") : QStringLiteral("frames/s painted")) +
                running,
            Figure([&](const TFigures &f) { return frames(f).PerSecond; }), QStringLiteral("/s"), FRefresh,
            QStringLiteral("refresh"), count == 4 ? Within(0.97, 1.02) : AtLeast(0.9),
            count == 4 ? QStringLiteral("0.97-1.02") : QStringLiteral(">= 0.9"));
        const double stepRatio = Figure([count](const TFigures &f) { return f.StepRatio.at(count); });
        if (!inFull) {
            FReport.Row(QStringLiteral("step ratio") + running, stepRatio, QString());
            return;
        }
        FReport.Row(QStringLiteral("frame interval median") + running,
                    Figure([&](const TFigures &f) { return frames(f).MedianMs; }), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"));
        FReport.Row(QStringLiteral("frame interval p99") + running,
                    Figure([&](const TFigures &f) { return frames(f).P99Ms; }), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"), AtMost(1.2), QStringLiteral("<= 1.2"));
        FReport.Row(QStringLiteral("frame interval max") + running,
                    Figure([&](const TFigures &f) { return frames(f).MaxMs; }), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"));
        FReport.Row(QStringLiteral("step ratio") + running, stepRatio, QString(), 1, QStringLiteral("bare"),
                    AtLeast(0.95), QStringLiteral(">= 0.95"));
        if (FOnX11)
            MenuDelays(count, running);
    }

    // What the load of as many hand-overs alone makes of the frames: the rest
    // of the lateness is the other planets' drawing.
    void FramesAmongBare(int most)
    {
        const QString among = QStringLiteral("4 planets among %1 bare").arg(most - 4);
        const auto p99Among = [](const TFigures &f) { return f.FramesAmongBare.P99Ms; };
        const auto p99 = [most](const TFigures &f) { return f.FramesWith.at(most).P99Ms; };
        FReport.Row(QStringLiteral("frame interval p99, ") + among, Figure(p99Among), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"));
        FReport.RatioRow(QStringLiteral("frame interval p99, %1 running against bare").arg(most), Figure(p99),
                         QStringLiteral("ms"), Ratio(p99, p99Among), among);
    }

    void NaivePort()
    {
        const QString naive = QStringLiteral("naive Qt port");
        const auto naiveFramesPerSecond = [](const TFigures &f) { return f.NaiveFrames.PerSecond; };
        FReport.Row(QStringLiteral("naive Qt port: frames/s"), Figure(naiveFramesPerSecond),
                    QStringLiteral("/s"), FRefresh, QStringLiteral("refresh"));
        FReport.Row(QStringLiteral("naive Qt port: frame interval p99"),
                    Figure([](const TFigures &f) { return f.NaiveFrames.P99Ms; }), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"));
        FReport.RatioRow(QStringLiteral("naive Qt port: CPU per step"), Figure(NaiveCpuOf),
                         QStringLiteral("us"), Ratio(NaiveCpuOf, BareCpuOf), QStringLiteral("bare"));
        FReport.RatioRow(QStringLiteral("CPU per step against the naive port"), Figure(CpuOf),
                         QStringLiteral("us"), Ratio(CpuOf, NaiveCpuOf), naive, AtMost(0.5),
                         QStringLiteral("<= 0.5"));
        const auto framesPerSecond = [](const TFigures &f) { return f.Frames.PerSecond; };
        FReport.RatioRow(QStringLiteral("frames/s against the naive port, 4 running"),
                         Figure(framesPerSecond), QStringLiteral("/s"),
                         Ratio(framesPerSecond, naiveFramesPerSecond), naive);
        FReport.Row(QStringLiteral("menu bar paints/s, 4 running"),
                    Figure([](const TFigures &f) { return f.MenuBarPaintsPerSecond; }), QStringLiteral("/s"));
    }

    void StartAndExit()
    {
        FReport.Row(QStringLiteral("first frame"), Figure([](const TFigures &f) { return f.StartupMs; }),
                    QStringLiteral("ms"), Figure([](const TFigures &f) { return f.StartupMinimalMs; }),
                    QStringLiteral("minimal window"));
        FReport.Row(QStringLiteral("peak memory"), Figure([](const TFigures &f) { return f.RssKb; }) / 1024,
                    QStringLiteral("MiB"), Figure([](const TFigures &f) { return f.RssMinimalKb; }) / 1024,
                    QStringLiteral("minimal window"));
        FReport.Row(QStringLiteral("exit with four running"),
                    Figure([](const TFigures &f) { return f.ExitMs; }), QStringLiteral("ms"), 40,
                    QStringLiteral("40 ms (target)"));
    }

    bool Complete() const { return FReport.Complete(); }

private:
    void MenuDelays(int count, const QString &running)
    {
        const std::vector<double> delays = PooledMenuDelays(FRuns, count);
        FReport.Row(QStringLiteral("Alt+P to menu, median") + running, Median(delays), QStringLiteral("ms"),
                    100, QStringLiteral("100 ms (target)"));
        FReport.Row(QStringLiteral("Alt+P to menu, p99") + running, Percentile(delays, 0.99),
                    QStringLiteral("ms"), 100, QStringLiteral("100 ms (target)"), AtMost(1),
                    QStringLiteral("<= 1"));
    }

    // The median of the runs' figures.
    template <typename Get> double Figure(Get get) const { return MedianOf(FRuns, get); }

    // The median of each run's own ratio of the two.
    template <typename Get, typename GetAnchor> double Ratio(Get get, GetAnchor getAnchor) const
    {
        return MedianOf(FRuns, [&](const TFigures &f) { return get(f) / getAnchor(f); });
    }

    const std::vector<TFigures> &FRuns;
    const bool FOnX11;
    const double FRefresh;
    const double FPeriodMs;
    TReport FReport;
};

bool Report(const std::vector<TFigures> &runs, const std::vector<int> &scales, bool onX11)
{
    TRunsReport report(runs, onX11);
    report.Steps();
    report.Cpu();
    for (int count : scales)
        report.Frames(count, count == scales.front() || count == scales.back());
    if (scales.back() > 4)
        report.FramesAmongBare(scales.back());
    report.NaivePort();
    if (onX11)
        report.StartAndExit();
    return report.Complete();
}

// Profile: one measured spell of the program with four planets, of the bare
// hand-over, or of the hand-over in plain Qt; prints its CPU per step.
int Profile(const QString &what, std::chrono::milliseconds time)
{
    TRun run;
    if (what == QLatin1String("program")) {
        TWindows windows;
        StartNewSet();
        // Frames not counted: the counter would be profiled with the program.
        run = Measure(StepCounters(AllPlanets()), nullptr, time);
    } else if (what == QLatin1String("bare")) {
        run = MeasureBareHandOver(4, time);
    } else if (what == QLatin1String("qt")) {
        run = MeasureQtHandOver(time);
    } else {
        std::fprintf(stderr, "unknown profile %s\n", qPrintable(what));
        return 2;
    }
    std::printf("%.2f\n", run.CpuMicrosPerStep);
    return run.CpuMicrosPerStep > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty(QtDefaults))
        SendFramesThroughTheConnection(); // as the program does
    QApplication application(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("A few seconds, once: a smoke check."));
    QCommandLineOption probe(QStringLiteral("probe"), QStringLiteral("Internal: measure a fresh process."),
                             QStringLiteral("what"));
    QCommandLineOption profile(QStringLiteral("profile"),
                               QStringLiteral("One spell of program, bare or qt, told to a recording perf."),
                               QStringLiteral("what"));
    parser.addOptions({quick, probe, profile});
    parser.addHelpOption();
    parser.process(application);

    if (parser.isSet(probe)) {
        const QString what = parser.value(probe);
        if (what == QLatin1String("exit"))
            return ProbeExit();
        if (what == QLatin1String("startup") || what == QLatin1String("startup-minimal"))
            return ProbeStartup(what == QLatin1String("startup-minimal"));
        if (what.startsWith(QLatin1String("naive:")))
            return ProbeNaivePort(std::chrono::milliseconds(what.section(QLatin1Char(':'), 1).toInt()));
        std::fprintf(stderr, "unknown probe %s\n", qPrintable(what));
        return 2;
    }

    if (parser.isSet(profile))
        return Profile(parser.value(profile), 5000ms);

    const bool isQuick = parser.isSet(quick);
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const auto time = isQuick ? 1000ms : 3000ms;
    std::vector<int> scales = isQuick ? std::vector<int>{4, 40} : std::vector<int>{4, 40, 200, 400};
    if (!onX11)
        scales = {4};
    const int menuSamples = isQuick || !onX11 ? 3 : 20;
    std::vector<TFigures> runs;
    for (int i = 0; i < (isQuick ? 1 : 3); ++i)
        runs.push_back(MeasureOnce(time, scales, onX11 ? menuSamples : 0, onX11));
    return Report(runs, scales, onX11) ? 0 : 1;
}
