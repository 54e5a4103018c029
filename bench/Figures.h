// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One run of the benchmark: the program with 4 to 400 planets and every anchor
// beside it, each anchor measured right before what it anchors.

#include "Probes.h"
#include "Statistics.h"

#include <array>
#include <chrono>
#include <map>
#include <vector>

struct TFigures
{
    std::array<double, 4> StepsPerSecond{};
    double BareStepsPerSecond = 0; // a worker's
    double CpuPerStep = 0, BareCpuPerStep = 0;
    double QtCpuPerStep = Missing;    // the hand-over in plain Qt
    double FloorCpuPerStep = Missing; // the bare hand-over beside the program's frames
    TFrameStats Frames;
    TStartFigures Start;
    std::map<int, double> BareStepsWith;               // by running workers
    std::map<int, double> StepRatio;                   // by running workers, to the bare limit as many
    std::map<int, TFrameStats> FramesWith;             // by running workers
    std::map<int, std::vector<double>> MenuDelaysWith; // by running workers
    TFrameStats FramesAmongBare;                       // four planets among bare workers, the most running
    double MenuBarPaintsPerSecond = 0;                 // four running
    TPortFigures Naive, Expert;
};

struct TRunPlan
{
    std::chrono::milliseconds Time;
    std::vector<int> Scales; // how many planets run, in turn
    int MenuSamples = 0;     // Alt+P presses at the X server
    bool Probes = false;     // start-up, memory and exit in fresh processes
};

TFigures MeasureOnce(const TRunPlan &plan);
