// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A spell: workers left to run under the real event loop for a measured
// while, and what they did in it (steps, CPU, frames, the menu's delay).
// Every anchor and the program are weighed by the same spell.

#include "Statistics.h"

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

class TThread;

// The real event loop for a while, as the program's own runs.
void RunEventLoop(std::chrono::milliseconds time);
// The real event loop until the condition holds, or the patience runs out.
bool RunEventLoopUntil(const std::function<bool()> &condition,
                       std::chrono::milliseconds patience = std::chrono::seconds(30));
// Shows the window and waits until the display has it.
bool ShowExposed(QWidget &window);

// CPU time of this process so far, user and system, in seconds.
double CpuSeconds();

// How many steps a worker has made so far.
using TStepCounter = std::function<std::uint64_t()>;
std::vector<TStepCounter> StepCounters(const std::vector<TThread *> &workers);

struct TRun
{
    std::vector<double> StepsPerSecond; // per worker
    double CpuMicrosPerStep = 0;
    TFrameStats Frames;
    std::vector<double> MenuDelaysMs;
    double MenuBarPaintsPerSecond = 0;
};

// Lets the workers run under the real event loop for the time given and
// weighs what they did, with frames counted on the surface if there is one;
// then presses Alt+P at the X server that many times.
TRun Measure(const std::vector<TStepCounter> &workers, QWidget *surface, std::chrono::milliseconds time,
             int menuSamples = 0);
