// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The report of one display's rounds: a line a figure on standard output,
// its median, and one JSON line of every figure's samples at the end, which
// bench/report.py weighs (intervals, verdicts) and makes tables of.

#include "Figures.h"

#include <QString>
#include <vector>

struct TReportPlan
{
    std::vector<int> Scales;
    bool OnX11 = false; // frames at the server, keys pressed there, probes run
    // The compositor keeps the buffer last shown until the next one comes, as
    // software compositors do, and Qt copies the whole window every frame.
    bool BuffersKept = false;
    QString Title; // the display, as the report's heading
};

// Reports the rounds; false if a figure or an anchor is missing.
bool Report(const std::vector<TFigures> &rounds, const TReportPlan &plan);
