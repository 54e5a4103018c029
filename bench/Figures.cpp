// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Figures.h"

#include "ProgramSpells.h"
#include "Unit1.h"
#include "anchors/BareHandOver.h"
#include "anchors/Floor.h"
#include "anchors/QtHandOver.h"

#include <algorithm>

namespace {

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

void MeasureAnchorsOfFour(TFigures &f, std::chrono::milliseconds time)
{
    f.BareStepsPerSecond = f.BareStepsWith.at(4);
    f.QtCpuPerStep = MeasureQtHandOver(time).CpuMicrosPerStep;
    f.FloorCpuPerStep = MeasureFloor(time).CpuMicrosPerStep;
}

void KeepProgramOfFour(TFigures &f, const TRun &run)
{
    std::copy_n(run.StepsPerSecond.begin(), 4, f.StepsPerSecond.begin());
    f.CpuPerStep = run.CpuMicrosPerStep;
    f.Frames = run.Frames;
    f.MenuBarPaintsPerSecond = run.MenuBarPaintsPerSecond;
}

} // namespace

// The machine drifts over a run by more than the program's changes, and a
// ratio of two spells far apart would weigh the drift.
TFigures MeasureOnce(const TRunPlan &plan)
{
    TFigures f;
    for (int count : plan.Scales) {
        const TRun bare = MeasureBareHandOver(count, plan.Time);
        f.BareStepsWith[count] = Mean(bare.StepsPerSecond);
        if (count == 4) {
            f.BareCpuPerStep = bare.CpuMicrosPerStep;
            MeasureAnchorsOfFour(f, plan.Time);
        }
        const bool inFull = count == plan.Scales.front() || count == plan.Scales.back();
        const TRun run = MeasureProgram(count, plan.Time, inFull ? plan.MenuSamples : 0);
        f.StepRatio[count] = Mean(run.StepsPerSecond) / f.BareStepsWith.at(count);
        f.FramesWith[count] = run.Frames;
        if (inFull && plan.MenuSamples > 0)
            f.MenuDelaysWith[count] = run.MenuDelaysMs;
        if (count == 4) {
            KeepProgramOfFour(f, run);
            f.Naive = MeasurePortApart(TPort::Naive, plan.Time);
            f.Expert = MeasurePortApart(TPort::Expert, plan.Time);
        }
    }
    if (plan.Scales.back() > 4)
        f.FramesAmongBare = MeasureFramesAmongBareWorkers(plan.Scales.back(), plan.Time);
    if (plan.Probes)
        f.Start = MeasureStartAndExit();
    return f;
}
