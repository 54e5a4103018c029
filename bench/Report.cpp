// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Report.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

using TSamples = std::vector<double>;

// The bounds a ratio must lie within to meet its target, and how the report
// says it. Judged by bench/report.py, against the interval of the rounds.
struct TTarget
{
    double Least = -std::numeric_limits<double>::infinity();
    double Most = std::numeric_limits<double>::infinity();
    QString Text;
};

TTarget AtLeast(double least)
{
    return {least, std::numeric_limits<double>::infinity(), QStringLiteral(">= %1").arg(least)};
}

TTarget AtMost(double most)
{
    return {-std::numeric_limits<double>::infinity(), most, QStringLiteral("<= %1").arg(most)};
}

TTarget Within(double least, double most)
{
    return {least, most, QStringLiteral("%1-%2").arg(least).arg(most)};
}

bool AnyMissing(const TSamples &samples)
{
    return samples.empty() ||
           std::any_of(samples.begin(), samples.end(), [](double v) { return std::isnan(v); });
}

QJsonArray ToJson(const TSamples &samples)
{
    QJsonArray array;
    for (double sample : samples)
        array.append(sample);
    return array;
}

// A figure as bench/report.py weighs it: the samples of its value, and of its
// ratio to an anchor, one a round (or every menu delay of every round).
struct TFigureRow
{
    QString Name, Unit;
    TSamples Values;
    QString Statistic = QStringLiteral("median"); // of the values: median or p99
    TSamples Ratios;                              // to an anchor measured beside it, a round each
    double Anchor = 0;                            // or to a constant
    QString AnchorName;
    TTarget Target;
};

// Prints each figure's median as it comes, and gives all of them, every
// sample, as one JSON line at the end, in the order they came.
class TReport
{
public:
    TReport(const QString &title, const QString &about, int rounds)
    {
        FOut << about << '\n';
        FJson["title"] = title;
        FJson["about"] = about;
        FJson["rounds"] = rounds;
    }
    ~TReport()
    {
        FJson["figures"] = FFigures;
        FOut << QJsonDocument(FJson).toJson(QJsonDocument::Compact) << '\n';
        FOut.flush();
    }

    void Row(const TFigureRow &row)
    {
        FOut << qSetFieldWidth(44) << Qt::left << row.Name << qSetFieldWidth(0);
        if (AnyMissing(row.Values) ||
            (row.Anchor <= 0 && !row.AnchorName.isEmpty() && AnyMissing(row.Ratios))) {
            FOut << " missing: not measured\n";
            FFigures.append(QJsonObject{{"name", row.Name}, {"missing", true}});
            FMissing = true;
            return;
        }
        const double value =
            row.Statistic == QLatin1String("p99") ? Percentile(row.Values, 0.99) : Median(row.Values);
        FOut << qSetFieldWidth(10) << Qt::right << QString::number(value, 'f', 2) << qSetFieldWidth(0) << ' '
             << qSetFieldWidth(8) << Qt::left << row.Unit << qSetFieldWidth(0);
        QJsonObject figure{{"name", row.Name},
                           {"unit", row.Unit},
                           {"values", ToJson(row.Values)},
                           {"statistic", row.Statistic}};
        if (!row.AnchorName.isEmpty()) {
            const double ratio = row.Anchor > 0 ? value / row.Anchor : Median(row.Ratios);
            FOut << " ratio " << QString::number(ratio, 'f', 3) << " to " << row.AnchorName;
            figure["to"] = row.AnchorName;
            if (row.Anchor > 0)
                figure["anchor"] = row.Anchor;
            else
                figure["ratios"] = ToJson(row.Ratios);
        }
        if (!row.Target.Text.isEmpty()) {
            FOut << "  (target " << row.Target.Text << ')';
            QJsonObject target{{"text", row.Target.Text}};
            if (std::isfinite(row.Target.Least))
                target["least"] = row.Target.Least;
            if (std::isfinite(row.Target.Most))
                target["most"] = row.Target.Most;
            figure["target"] = target;
        }
        FOut << '\n';
        FFigures.append(figure);
    }
    bool Complete() const { return !FMissing; }

private:
    QTextStream FOut{stdout};
    QJsonObject FJson;
    QJsonArray FFigures; // in the order of the rows
    bool FMissing = false;
};

template <typename Get> TSamples EachRound(const std::vector<TFigures> &rounds, Get get)
{
    TSamples values;
    for (const auto &round : rounds)
        values.push_back(get(round));
    return values;
}

// The menu delays of all rounds together: a percentile of the few samples of
// one round would mean little.
TSamples PooledMenuDelays(const std::vector<TFigures> &rounds, int count)
{
    TSamples delays;
    for (const auto &round : rounds)
        if (round.MenuDelaysWith.count(count))
            for (double delay : round.MenuDelaysWith.at(count))
                delays.push_back(delay >= 0 ? delay : 1e9); // a menu that never came counts as forever
    return delays;
}

// Figures of one round that the report weighs against one another.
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
// What a step costs beyond the bare hand-over the design asks for: the
// hand-over's price is the kernel's and moves from machine to machine, this
// is the code's own.
const auto AboveBareOf = [](auto cpuOf) {
    return [cpuOf](const TFigures &f) { return cpuOf(f) - f.BareCpuPerStep; };
};
// A step's CPU split in two: the bare hand-over's, and the rest laid on the
// frames shown. The rest holds the steps' own drawing too, a few us a step on
// every display alike.
const auto FrameCpuOf = [](const TFigures &f) {
    const double frames = f.FramesWith.at(4).PerSecond;
    return frames > 0 ? (f.CpuPerStep - f.BareCpuPerStep) * 4 * StepsOf(f) / frames : Missing;
};

class TRoundsReport
{
public:
    TRoundsReport(const std::vector<TFigures> &rounds, const TReportPlan &plan)
        : FRounds(rounds), FOnX11(plan.OnX11), FBuffersKept(plan.BuffersKept),
          FRefresh(QGuiApplication::primaryScreen()->refreshRate()), FPeriodMs(1000 / FRefresh),
          FReport(plan.Title,
                  QStringLiteral("Median of %1 round(s) on %2; screen refresh %3 Hz")
                      .arg(rounds.size())
                      .arg(QGuiApplication::platformName())
                      .arg(FRefresh),
                  int(rounds.size()))
    {}

    void Steps()
    {
        Row(QStringLiteral("bare hand-over steps/s"), BareStepsOf, QStringLiteral("steps/s"));
        for (int k = 0; k < 4; ++k) {
            const auto steps = [k](const TFigures &f) { return f.StepsPerSecond[k]; };
            Beside(QStringLiteral("steps/s planet %1").arg(k + 1), steps, QStringLiteral("steps/s"),
                   BareStepsOf, QStringLiteral("bare"), AtLeast(0.99));
        }
        Row(
            QStringLiteral("orbit of planet 4"), [](const TFigures &f) { return 500 / f.StepsPerSecond[3]; },
            QStringLiteral("s"), 5, QStringLiteral("5 s (target)"));
    }

    // The program's CPU per step against every anchor of it, the floor and
    // the port a Qt developer would write first of all; and what its own
    // code costs above the bare hand-over, against what theirs does.
    void Cpu()
    {
        const QString us = QStringLiteral("us");
        Beside(QStringLiteral("CPU per step"), CpuOf, us, BareCpuOf, QStringLiteral("bare"));
        Beside(QStringLiteral("CPU per step against the floor"), CpuOf, us, FloorCpuOf,
               QStringLiteral("floor"), AtMost(FOnX11 ? 1.15 : 1.25));
        Beside(QStringLiteral("CPU per step against the expert port"), CpuOf, us, ExpertCpuOf,
               QStringLiteral("expert Qt port"), AtMost(FBuffersKept ? 0.75 : 0.6));
        Beside(QStringLiteral("CPU per step above the bare hand-over against the expert port's"),
               AboveBareOf(CpuOf), us, AboveBareOf(ExpertCpuOf), QStringLiteral("expert Qt port above bare"));
        Beside(QStringLiteral("CPU per step against the naive port"), CpuOf, us, NaiveCpuOf,
               QStringLiteral("naive Qt port"), AtMost(0.5));
        Beside(QStringLiteral("CPU per step above the bare hand-over against the naive port's"),
               AboveBareOf(CpuOf), us, AboveBareOf(NaiveCpuOf), QStringLiteral("naive Qt port above bare"));
        Beside(QStringLiteral("floor: CPU per step"), FloorCpuOf, us, BareCpuOf, QStringLiteral("bare"));
        Beside(QStringLiteral("Qt hand-over: CPU per step"), QtCpuOf, us, BareCpuOf, QStringLiteral("bare"));
        Row(QStringLiteral("CPU per frame beyond the bare hand-over"), FrameCpuOf, us);
    }

    // The frames with that many running; the fewest and the most running in full.
    void Frames(int count, bool inFull)
    {
        const QString running = QStringLiteral(", %1 running").arg(count);
        const auto frames = [count](const TFigures &f) { return f.FramesWith.at(count); };
        Row(
            FramesName() + running, [&](const TFigures &f) { return frames(f).PerSecond; },
            QStringLiteral("/s"), FRefresh, QStringLiteral("refresh"),
            count == 4 ? Within(0.97, 1.02) : AtLeast(0.9));
        const auto stepRatio = [count](const TFigures &f) { return f.StepRatio.at(count); };
        if (!inFull) {
            Row(QStringLiteral("step ratio") + running, stepRatio, QString());
            return;
        }
        Row(
            QStringLiteral("frame interval median") + running,
            [&](const TFigures &f) { return frames(f).MedianMs; }, QStringLiteral("ms"), FPeriodMs,
            QStringLiteral("period"));
        Row(
            QStringLiteral("frame interval p99") + running,
            [&](const TFigures &f) { return frames(f).P99Ms; }, QStringLiteral("ms"), FPeriodMs,
            QStringLiteral("period"), AtMost(1.2));
        Row(
            QStringLiteral("frame interval max") + running,
            [&](const TFigures &f) { return frames(f).MaxMs; }, QStringLiteral("ms"), FPeriodMs,
            QStringLiteral("period"));
        Row(QStringLiteral("step ratio") + running, stepRatio, QString(), 1, QStringLiteral("bare"),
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
        Row(QStringLiteral("frame interval p99, ") + among, p99Among, QStringLiteral("ms"), FPeriodMs,
            QStringLiteral("period"));
        Beside(QStringLiteral("frame interval p99, %1 running against bare").arg(most), p99,
               QStringLiteral("ms"), p99Among, among, AtMost(1.2));
    }

    // Each Qt port's own steps and frames, and the program's against them.
    void Port(const QString &name, TPortFigures TFigures::*port)
    {
        const auto steps = [port](const TFigures &f) { return (f.*port).StepsPerSecond; };
        const auto cpu = [port](const TFigures &f) { return (f.*port).CpuPerStep; };
        Beside(name + QStringLiteral(": steps/s"), steps, QStringLiteral("steps/s"), BareStepsOf,
               QStringLiteral("bare"));
        Beside(QStringLiteral("steps/s against the ") + name, StepsOf, QStringLiteral("steps/s"), steps, name,
               AtLeast(0.99));
        Row(
            name + QStringLiteral(": frames/s"),
            [port](const TFigures &f) { return (f.*port).Frames.PerSecond; }, QStringLiteral("/s"), FRefresh,
            QStringLiteral("refresh"));
        Row(
            name + QStringLiteral(": frame interval p99"),
            [port](const TFigures &f) { return (f.*port).Frames.P99Ms; }, QStringLiteral("ms"), FPeriodMs,
            QStringLiteral("period"));
        Beside(name + QStringLiteral(": CPU per step"), cpu, QStringLiteral("us"), BareCpuOf,
               QStringLiteral("bare"));
    }

    void MenuBar()
    {
        Row(
            QStringLiteral("menu bar paints/s, 4 running"),
            [](const TFigures &f) { return f.MenuBarPaintsPerSecond; }, QStringLiteral("/s"));
    }

    void StartAndExit()
    {
        const auto rss = [](const TFigures &f) { return f.Start.RssKb / 1024; };
        const auto rssMinimal = [](const TFigures &f) { return f.Start.RssMinimalKb / 1024; };
        Beside(
            QStringLiteral("first frame"), [](const TFigures &f) { return f.Start.StartupMs; },
            QStringLiteral("ms"), [](const TFigures &f) { return f.Start.StartupMinimalMs; },
            QStringLiteral("minimal window"));
        Beside(QStringLiteral("peak memory"), rss, QStringLiteral("MiB"), rssMinimal,
               QStringLiteral("minimal window"));
        Row(
            QStringLiteral("exit with four running"), [](const TFigures &f) { return f.Start.ExitMs; },
            QStringLiteral("ms"), 40, QStringLiteral("40 ms (target)"));
    }

    bool Complete() const { return FReport.Complete(); }

private:
    QString FramesName() const
    {
        return FOnX11 ? QStringLiteral("frames/s at the X server") : QStringLiteral("frames/s painted");
    }

    void MenuDelays(int count, const QString &running)
    {
        const TSamples delays = PooledMenuDelays(FRounds, count);
        const QString ms = QStringLiteral("ms"), to = QStringLiteral("100 ms (target)");
        FReport.Row({QStringLiteral("Alt+P to menu, median") + running,
                     ms,
                     delays,
                     QStringLiteral("median"),
                     {},
                     100,
                     to,
                     {}});
        FReport.Row({QStringLiteral("Alt+P to menu, p99") + running,
                     ms,
                     delays,
                     QStringLiteral("p99"),
                     {},
                     100,
                     to,
                     AtMost(1)});
    }

    // A figure, a round each, and its ratio to a constant where it has one.
    template <typename Get>
    void Row(const QString &name, Get get, const QString &unit, double anchor = 0,
             const QString &anchorName = {}, const TTarget &target = {})
    {
        FReport.Row(
            {name, unit, EachRound(FRounds, get), QStringLiteral("median"), {}, anchor, anchorName, target});
    }

    // A figure and its ratio to an anchor measured beside it, each round's own.
    template <typename Get, typename GetAnchor>
    void Beside(const QString &name, Get get, const QString &unit, GetAnchor getAnchor,
                const QString &anchorName, const TTarget &target = {})
    {
        const auto ratio = [&](const TFigures &f) { return get(f) / getAnchor(f); };
        FReport.Row({name, unit, EachRound(FRounds, get), QStringLiteral("median"), EachRound(FRounds, ratio),
                     0, anchorName, target});
    }

    const std::vector<TFigures> &FRounds;
    const bool FOnX11;
    const bool FBuffersKept;
    const double FRefresh;
    const double FPeriodMs;
    TReport FReport;
};

} // namespace

bool Report(const std::vector<TFigures> &rounds, const TReportPlan &plan)
{
    TRoundsReport report(rounds, plan);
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
