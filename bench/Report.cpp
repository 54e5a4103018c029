// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>

namespace {

// What a ratio must be to meet its target, and how the report says it.
struct TTarget
{
    std::function<bool(double)> Met;
    QString Text;
};

TTarget AtLeast(double least)
{
    return {[least](double ratio) { return ratio >= least; }, QStringLiteral(">= %1").arg(least)};
}

TTarget AtMost(double most)
{
    return {[most](double ratio) { return ratio <= most; }, QStringLiteral("<= %1").arg(most)};
}

TTarget Within(double least, double most)
{
    return {[least, most](double ratio) { return ratio >= least && ratio <= most; },
            QStringLiteral("%1-%2").arg(least).arg(most)};
}

class TReport
{
public:
    explicit TReport(QString markdownFile) : FMarkdownFile(std::move(markdownFile)) {}
    ~TReport()
    {
        FOut << QJsonDocument(FJson).toJson(QJsonDocument::Compact) << '\n';
        FOut.flush();
        if (!FMarkdownFile.isEmpty() && !WriteMarkdown())
            std::fprintf(stderr, "cannot write %s\n", qPrintable(FMarkdownFile));
    }

    void Heading(const QString &title, const QString &about)
    {
        FOut << about << '\n';
        FMarkdown << QStringLiteral("### ") + title << QString() << about << QString()
                  << QStringLiteral("| Figure | Value | Ratio | to | Target |")
                  << QStringLiteral("|---|--:|--:|---|---|");
    }

    // A figure, its ratio to a constant anchor where it has one, and the target the ratio must meet.
    void Row(const QString &name, double value, const QString &unit, double anchor = 0,
             const QString &anchorName = {}, const TTarget &target = {})
    {
        RatioRow(name, value, unit, anchor > 0 ? value / anchor : Missing, anchorName, target);
    }

    // A figure and its ratio to an anchor measured beside it, median of the runs' own.
    void RatioRow(const QString &name, double value, const QString &unit, double ratio,
                  const QString &anchorName, const TTarget &target = {})
    {
        QJsonObject figure;
        QString valueText = QStringLiteral("missing"), ratioText, verdict;
        if (std::isnan(value)) {
            FOut << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(0) << " missing: not measured\n";
            FJson[name] = QJsonValue();
            FMissing = true;
            FMarkdown << MarkdownRow({name, valueText, {}, {}, {}});
            return;
        }
        valueText = QString::number(value, 'f', 2) + (unit.isEmpty() ? QString() : u' ' + unit);
        FOut << qSetFieldWidth(44) << Qt::left << name << qSetFieldWidth(10) << Qt::right
             << QString::number(value, 'f', 2) << qSetFieldWidth(0) << ' ' << qSetFieldWidth(8) << Qt::left
             << unit << qSetFieldWidth(0);
        figure["value"] = value;
        if (!anchorName.isEmpty() && std::isnan(ratio)) {
            FOut << " ratio missing: its anchor was not measured";
            ratioText = QStringLiteral("missing");
            FMissing = true;
        } else if (!anchorName.isEmpty()) {
            ratioText = QString::number(ratio, 'f', 3);
            FOut << " ratio " << ratioText << " to " << anchorName;
            figure["ratio"] = ratio;
            if (target.Met) {
                const bool met = target.Met(ratio);
                verdict = target.Text + (met ? QStringLiteral(": met") : QStringLiteral(": **MISSED**"));
                FOut << "  (target " << target.Text << (met ? ": met)" : ": MISSED)");
                figure["met"] = met;
                figure["target"] = target.Text;
            }
        }
        FOut << '\n';
        FJson[name] = figure;
        FMarkdown << MarkdownRow({name, valueText, ratioText, anchorName, verdict});
    }
    bool Complete() const { return !FMissing; }

private:
    static QString MarkdownRow(QStringList cells)
    {
        for (QString &cell : cells)
            cell.replace(u'|', QStringLiteral("\\|"));
        return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |");
    }

    bool WriteMarkdown() const
    {
        QFile file(FMarkdownFile);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return false;
        file.write((FMarkdown.join(u'\n') + u'\n').toUtf8());
        return file.flush();
    }

    QTextStream FOut{stdout};
    QJsonObject FJson;
    QStringList FMarkdown;
    const QString FMarkdownFile;
    bool FMissing = false;
};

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

// Figures of one run that the report weighs against one another.
const auto CpuOf = [](const TFigures &f) { return f.CpuPerStep; };
const auto BareCpuOf = [](const TFigures &f) { return f.BareCpuPerStep; };
const auto QtCpuOf = [](const TFigures &f) { return f.QtCpuPerStep; };
const auto FloorCpuOf = [](const TFigures &f) { return f.FloorCpuPerStep; };
const auto NaiveCpuOf = [](const TFigures &f) { return f.Naive.CpuPerStep; };
const auto ExpertCpuOf = [](const TFigures &f) { return f.Expert.CpuPerStep; };
const auto BareStepsOf = [](const TFigures &f) { return f.BareStepsPerSecond; };
const auto StepsOf = [](const TFigures &f) {
    return std::accumulate(f.StepsPerSecond.begin(), f.StepsPerSecond.end(), 0.0) / 4;
};
// A step's CPU split in two: the bare hand-over's, and the rest laid on the
// frames shown. The rest holds the steps' own drawing too, a few us a step on
// every display alike.
const auto FrameCpuOf = [](const TFigures &f) {
    const double frames = f.FramesWith.at(4).PerSecond;
    return frames > 0 ? (f.CpuPerStep - f.BareCpuPerStep) * 4 * StepsOf(f) / frames : Missing;
};

class TRunsReport
{
public:
    TRunsReport(const std::vector<TFigures> &runs, const TReportPlan &plan)
        : FRuns(runs), FOnX11(plan.OnX11), FBuffersKept(plan.BuffersKept),
          FRefresh(QGuiApplication::primaryScreen()->refreshRate()), FPeriodMs(1000 / FRefresh),
          FReport(plan.MarkdownFile)
    {
        FReport.Heading(plan.Title, QStringLiteral("Median of %1 run(s) on %2; screen refresh %3 Hz")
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
                             AtLeast(0.99));
        }
        FReport.Row(QStringLiteral("orbit of planet 4"),
                    Figure([](const TFigures &f) { return 500 / f.StepsPerSecond[3]; }), QStringLiteral("s"),
                    5, QStringLiteral("5 s (target)"));
    }

    // The program's CPU per step against every anchor of it, the floor and
    // the port a Qt developer would write first of all.
    void Cpu()
    {
        const QString us = QStringLiteral("us");
        FReport.RatioRow(QStringLiteral("CPU per step"), Figure(CpuOf), us, Ratio(CpuOf, BareCpuOf),
                         QStringLiteral("bare"));
        FReport.RatioRow(QStringLiteral("CPU per step against the floor"), Figure(CpuOf), us,
                         Ratio(CpuOf, FloorCpuOf), QStringLiteral("floor"), AtMost(FOnX11 ? 1.15 : 1.25));
        FReport.RatioRow(QStringLiteral("CPU per step against the expert port"), Figure(CpuOf), us,
                         Ratio(CpuOf, ExpertCpuOf), QStringLiteral("expert Qt port"),
                         AtMost(FBuffersKept ? 0.75 : 0.6));
        FReport.RatioRow(QStringLiteral("CPU per step against the naive port"), Figure(CpuOf), us,
                         Ratio(CpuOf, NaiveCpuOf), QStringLiteral("naive Qt port"), AtMost(0.5));
        FReport.RatioRow(QStringLiteral("floor: CPU per step"), Figure(FloorCpuOf), us,
                         Ratio(FloorCpuOf, BareCpuOf), QStringLiteral("bare"));
        FReport.RatioRow(QStringLiteral("Qt hand-over: CPU per step"), Figure(QtCpuOf), us,
                         Ratio(QtCpuOf, BareCpuOf), QStringLiteral("bare"));
        FReport.Row(QStringLiteral("CPU per frame beyond the bare hand-over"), Figure(FrameCpuOf), us);
    }

    // The frames with that many running; the fewest and the most running in full.
    void Frames(int count, bool inFull)
    {
        const QString running = QStringLiteral(", %1 running").arg(count);
        const auto frames = [count](const TFigures &f) { return f.FramesWith.at(count); };
        FReport.Row(FramesName() + running, Figure([&](const TFigures &f) { return frames(f).PerSecond; }),
                    QStringLiteral("/s"), FRefresh, QStringLiteral("refresh"),
                    count == 4 ? Within(0.97, 1.02) : AtLeast(0.9));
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
                    FPeriodMs, QStringLiteral("period"), AtMost(1.2));
        FReport.Row(QStringLiteral("frame interval max") + running,
                    Figure([&](const TFigures &f) { return frames(f).MaxMs; }), QStringLiteral("ms"),
                    FPeriodMs, QStringLiteral("period"));
        FReport.Row(QStringLiteral("step ratio") + running, stepRatio, QString(), 1, QStringLiteral("bare"),
                    AtLeast(0.95));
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
                         QStringLiteral("ms"), Ratio(p99, p99Among), among, AtMost(1.2));
    }

    // Each Qt port's own steps and frames, and the program's against them.
    void Port(const QString &name, TPortFigures TFigures::*port)
    {
        const auto steps = [port](const TFigures &f) { return (f.*port).StepsPerSecond; };
        const auto perSecond = [port](const TFigures &f) { return (f.*port).Frames.PerSecond; };
        FReport.RatioRow(name + QStringLiteral(": steps/s"), Figure(steps), QStringLiteral("steps/s"),
                         Ratio(steps, BareStepsOf), QStringLiteral("bare"));
        FReport.RatioRow(QStringLiteral("steps/s against the ") + name, Figure(StepsOf),
                         QStringLiteral("steps/s"), Ratio(StepsOf, steps), name, AtLeast(0.99));
        FReport.Row(name + QStringLiteral(": frames/s"), Figure(perSecond), QStringLiteral("/s"), FRefresh,
                    QStringLiteral("refresh"));
        FReport.Row(name + QStringLiteral(": frame interval p99"),
                    Figure([port](const TFigures &f) { return (f.*port).Frames.P99Ms; }),
                    QStringLiteral("ms"), FPeriodMs, QStringLiteral("period"));
        FReport.RatioRow(name + QStringLiteral(": CPU per step"),
                         Figure([port](const TFigures &f) { return (f.*port).CpuPerStep; }),
                         QStringLiteral("us"),
                         Ratio([port](const TFigures &f) { return (f.*port).CpuPerStep; }, BareCpuOf),
                         QStringLiteral("bare"));
    }

    void MenuBar()
    {
        FReport.Row(QStringLiteral("menu bar paints/s, 4 running"),
                    Figure([](const TFigures &f) { return f.MenuBarPaintsPerSecond; }), QStringLiteral("/s"));
    }

    void StartAndExit()
    {
        FReport.Row(QStringLiteral("first frame"),
                    Figure([](const TFigures &f) { return f.Start.StartupMs; }), QStringLiteral("ms"),
                    Figure([](const TFigures &f) { return f.Start.StartupMinimalMs; }),
                    QStringLiteral("minimal window"));
        FReport.Row(QStringLiteral("peak memory"),
                    Figure([](const TFigures &f) { return f.Start.RssKb; }) / 1024, QStringLiteral("MiB"),
                    Figure([](const TFigures &f) { return f.Start.RssMinimalKb; }) / 1024,
                    QStringLiteral("minimal window"));
        FReport.Row(QStringLiteral("exit with four running"),
                    Figure([](const TFigures &f) { return f.Start.ExitMs; }), QStringLiteral("ms"), 40,
                    QStringLiteral("40 ms (target)"));
    }

    bool Complete() const { return FReport.Complete(); }

private:
    QString FramesName() const
    {
        return FOnX11 ? QStringLiteral("frames/s at the X server") : QStringLiteral("frames/s painted");
    }

    void MenuDelays(int count, const QString &running)
    {
        const std::vector<double> delays = PooledMenuDelays(FRuns, count);
        FReport.Row(QStringLiteral("Alt+P to menu, median") + running, Median(delays), QStringLiteral("ms"),
                    100, QStringLiteral("100 ms (target)"));
        FReport.Row(QStringLiteral("Alt+P to menu, p99") + running, Percentile(delays, 0.99),
                    QStringLiteral("ms"), 100, QStringLiteral("100 ms (target)"), AtMost(1));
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
    const bool FBuffersKept;
    const double FRefresh;
    const double FPeriodMs;
    TReport FReport;
};

} // namespace

bool Report(const std::vector<TFigures> &runs, const TReportPlan &plan)
{
    TRunsReport report(runs, plan);
    report.Steps();
    report.Cpu();
    for (int count : plan.Scales)
        report.Frames(count, count == plan.Scales.front() || count == plan.Scales.back());
    if (plan.Scales.back() > 4)
        report.FramesAmongBare(plan.Scales.back());
    report.Port(QStringLiteral("expert Qt port"), &TFigures::Expert);
    report.Port(QStringLiteral("naive Qt port"), &TFigures::Naive);
    report.MenuBar();
    if (plan.OnX11)
        report.StartAndExit();
    return report.Complete();
}
