// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Figures taken in a fresh process of the benchmark (--probe=WHAT): the
// program's start-up, memory and exit, a minimal Qt window's, and the Qt
// ports, which run on Qt's defaults rather than the program's choices.

#include "Statistics.h"

#include <QString>
#include <optional>

// Runs a probe mode in this process; its figures go to standard output.
int RunProbeMode(const QString &what);
// A probe of a Qt port, which leaves the program's choices to the program.
bool ProbeKeepsQtDefaults();

struct TStartFigures
{
    double StartupMs = Missing, StartupMinimalMs = Missing;
    double RssKb = Missing, RssMinimalKb = Missing;
    double ExitMs = Missing;
};

TStartFigures MeasureStartAndExit();

enum class TPort { Naive, Expert };

struct TPortFigures
{
    double CpuPerStep = Missing;
    double StepsPerSecond = Missing; // per worker
    TFrameStats Frames;
};

// A Qt port of the program shown and running in a process of its own.
TPortFigures MeasurePortApart(TPort port, std::chrono::milliseconds time);
