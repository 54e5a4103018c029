// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Probes.h"

#include "ProgramSpells.h"
#include "Spell.h"
#include "Unit1.h"
#include "anchors/ExpertPort.h"
#include "anchors/NaivePort.h"
#include "platform/DisplayProtocol.h"
#include "support/PaintCounter.h"
#include "support/Process.h"
#include "support/Program.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Set in a probe's environment: the probe keeps Qt's defaults, as a
// straightforward port would, rather than the program's choices.
constexpr char QtDefaults[] = "SOLAR_BENCH_QT_DEFAULTS";

void PrintFigures(const std::vector<double> &figures)
{
    for (double figure : figures)
        std::printf("%.6f\n", figure);
    std::fflush(stdout);
}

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
    const double endedAt = SecondsOfClock(TClock::now());
    std::vector<double> numbers;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            numbers.push_back(line.toDouble());
    numbers.push_back(endedAt);
    return numbers;
}

// Start-up until the drawing surface's first painted frame, then the peak
// memory; the program's windows, or a minimal window of the same size.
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
    TPaintCounter painted;
    surface->installEventFilter(&painted);
    window->show();
    if (!RunEventLoopUntil([&] { return painted.Paints > 0; }))
        return 1;
    RunEventLoop(300ms);
    // The high-water mark of this process image (ru_maxrss would carry over the
    // parent's from before exec).
    PrintFigures({SecondsOfClock(painted.PaintedAt.front()), double(ProcessStatus("VmHWM:"))});
    return 0;
}

// "Exit" with four planets running; prints when it was chosen.
int ProbeExit()
{
    TWindows windows;
    StartNewSet();
    QTimer::singleShot(500, Form1, [] {
        PrintFigures({SecondsOfClock(TClock::now())});
        Form1->Exit1->trigger();
    });
    return RunUntilAskedToEnd();
}

template <typename Port> TRun MeasurePort(std::chrono::milliseconds time)
{
    Port port;
    ShowExposed(port);
    port.Start();
    return Measure({[&] { return port.Steps(); }}, &port, time);
}

// What a port's probe prints, one a line, in this order.
std::vector<double> PortFigures(const TRun &run)
{
    return {run.CpuMicrosPerStep, run.StepsPerSecond.at(0) / 4,
            run.Frames.PerSecond, run.Frames.MedianMs,
            run.Frames.P99Ms,     run.Frames.MaxMs};
}

int ProbePort(TPort port, std::chrono::milliseconds time)
{
    const TRun run = port == TPort::Naive ? MeasurePort<TNaivePort>(time) : MeasurePort<TExpertPort>(time);
    PrintFigures(PortFigures(run));
    return run.CpuMicrosPerStep > 0 ? 0 : 1;
}

} // namespace

int RunProbeMode(const QString &what)
{
    if (what == QLatin1String("exit"))
        return ProbeExit();
    if (what == QLatin1String("startup") || what == QLatin1String("startup-minimal"))
        return ProbeStartup(what == QLatin1String("startup-minimal"));
    const std::chrono::milliseconds time(what.section(QLatin1Char(':'), 1).toInt());
    if (what.startsWith(QLatin1String("naive:")))
        return ProbePort(TPort::Naive, time);
    if (what.startsWith(QLatin1String("expert:")))
        return ProbePort(TPort::Expert, time);
    std::fprintf(stderr, "unknown probe %s\n", qPrintable(what));
    return 2;
}

bool ProbeKeepsQtDefaults()
{
    return !qEnvironmentVariableIsEmpty(QtDefaults);
}

TStartFigures MeasureStartAndExit()
{
    TStartFigures f;
    TClock::time_point started;
    if (const auto solar = RunProbe(QStringLiteral("startup"), &started)) {
        f.StartupMs = (solar->at(0) - SecondsOfClock(started)) * 1000;
        f.RssKb = solar->at(1);
    }
    if (const auto minimal = RunProbe(QStringLiteral("startup-minimal"), &started)) {
        f.StartupMinimalMs = (minimal->at(0) - SecondsOfClock(started)) * 1000;
        f.RssMinimalKb = minimal->at(1);
    }
    if (const auto exit = RunProbe(QStringLiteral("exit"), &started))
        f.ExitMs = (exit->at(1) - exit->at(0)) * 1000;
    return f;
}

TPortFigures MeasurePortApart(TPort port, std::chrono::milliseconds time)
{
    TClock::time_point started;
    const QString name = port == TPort::Naive ? QStringLiteral("naive") : QStringLiteral("expert");
    const auto figures = RunProbe(QStringLiteral("%1:%2").arg(name).arg(time.count()), &started, true);
    if (!figures || figures->size() < 6)
        return {};
    return {figures->at(0), figures->at(1), {figures->at(2), figures->at(3), figures->at(4), figures->at(5)}};
}
