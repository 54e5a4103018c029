// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a spell's raw measurements become: percentiles, means and frame
// intervals. A figure that could not be measured is NaN: reported as missing,
// and the run fails.

#include <chrono>
#include <limits>
#include <vector>

using TClock = std::chrono::steady_clock;

constexpr double Missing = std::numeric_limits<double>::quiet_NaN();

double SecondsBetween(TClock::time_point from, TClock::time_point to);
// Seconds since the clock's epoch: comparable between processes of one boot.
double SecondsOfClock(TClock::time_point at);

// The value below which the given share of the values lies; missing for none.
double Percentile(std::vector<double> values, double share);
double Median(const std::vector<double> &values);
double Mean(const std::vector<double> &values);

struct TFrameStats
{
    double PerSecond = Missing, MedianMs = Missing, P99Ms = Missing, MaxMs = Missing;
};

TFrameStats FrameStats(const std::vector<TClock::time_point> &frames);
