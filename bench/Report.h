// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The report of one display's runs: a line a figure on standard output, one
// JSON line of them all at the end, and, if asked, the same rows as a
// Markdown table for bench.sh to gather.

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
    QString Title;        // the display, as the Markdown section's heading
    QString MarkdownFile; // where the table goes; none if empty
};

// Reports the runs' medians; false if a figure or an anchor is missing.
bool Report(const std::vector<TFigures> &runs, const TReportPlan &plan);
