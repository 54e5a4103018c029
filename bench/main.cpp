// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Benchmark of the program as users run it: the real event loop, frames counted
// where they reach the X server, the delay from a key press made at the server
// to the menu being shown, and every figure against an anchor measured in the
// same run: the bare hand-over, the floor of hand-over and frames, the Qt
// ports a developer would write instead, the screen's refresh, a minimal Qt
// window.
//
// Runs under a display (bench.sh provides Xvfb and Wayland compositors).
// Child modes (--probe=...) are started by the benchmark itself to measure a
// fresh process.

#include "Figures.h"
#include "Probes.h"
#include "ProgramSpells.h"
#include "Report.h"
#include "anchors/BareHandOver.h"
#include "anchors/QtHandOver.h"
#include "platform/DisplayProtocol.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// One measured spell of the program with four planets, of the bare hand-over,
// or of the hand-over in plain Qt, for a recording profiler; prints its CPU
// per step.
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

// Rounds of every spell, each ratio taken within its round, so that a drift
// of the machine falls on both sides of it; with quick, one short round of fewer.
int Benchmark(bool quick, int count, bool buffersKept, const QString &title)
{
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    TRunPlan plan;
    plan.Time = 1000ms;
    plan.Scales = !onX11  ? std::vector<int>{4}
                  : quick ? std::vector<int>{4, 40}
                          : std::vector<int>{4, 40, 200, 400};
    plan.MenuSamples = !onX11 ? 0 : quick ? 3 : 6;
    plan.Probes = onX11;
    std::vector<TFigures> rounds;
    for (int i = 0; i < (quick ? 1 : count); ++i)
        rounds.push_back(MeasureOnce(plan));
    const QString heading = title.isEmpty() ? QGuiApplication::platformName() : title;
    return Report(rounds, {plan.Scales, onX11, buffersKept, heading}) ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!ProbeKeepsQtDefaults())
        PrepareDisplayProtocols(); // as the program does
    QApplication application(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption quick(QStringLiteral("quick"),
                             QStringLiteral("One round of fewer spells: a smoke check."));
    QCommandLineOption buffersKept(QStringLiteral("buffers-kept"),
                                   QStringLiteral("The compositor keeps the buffer shown until the next "
                                                  "(software): the targets allow for Qt's copy."));
    QCommandLineOption title(QStringLiteral("title"), QStringLiteral("The display, as the table's heading."),
                             QStringLiteral("text"));
    QCommandLineOption probe(QStringLiteral("probe"), QStringLiteral("Internal: measure a fresh process."),
                             QStringLiteral("what"));
    QCommandLineOption profile(QStringLiteral("profile"),
                               QStringLiteral("One spell of program, bare or qt, told to a recording perf."),
                               QStringLiteral("what"));
    QCommandLineOption rounds(
        QStringLiteral("rounds"),
        QStringLiteral("How many rounds of every spell (10); more narrow the intervals."),
        QStringLiteral("count"), QStringLiteral("10"));
    parser.addOptions({quick, rounds, buffersKept, title, probe, profile});
    parser.addHelpOption();
    parser.process(application);

    if (parser.isSet(probe))
        return RunProbeMode(parser.value(probe));
    if (parser.isSet(profile))
        return Profile(parser.value(profile), 5000ms);
    const int count = parser.value(rounds).toInt();
    if (count < 1) {
        std::fprintf(stderr, "solar-bench: --rounds takes a whole number of at least 1\n");
        return 2;
    }
    return Benchmark(parser.isSet(quick), count, parser.isSet(buffersKept), parser.value(title));
}
