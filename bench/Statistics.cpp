// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Statistics.h"

#include <algorithm>

double SecondsBetween(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double SecondsOfClock(TClock::time_point at)
{
    return SecondsBetween(TClock::time_point{}, at);
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return Missing;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

double Median(const std::vector<double> &values)
{
    return Percentile(values, 0.5);
}

double Mean(const std::vector<double> &values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0 : sum / double(values.size());
}

TFrameStats FrameStats(const std::vector<TClock::time_point> &frames)
{
    TFrameStats stats;
    if (frames.size() < 2)
        return stats;
    std::vector<double> intervals;
    for (std::size_t i = 1; i < frames.size(); ++i)
        intervals.push_back(SecondsBetween(frames[i - 1], frames[i]) * 1000);
    stats.PerSecond = double(intervals.size()) / SecondsBetween(frames.front(), frames.back());
    stats.MedianMs = Median(intervals);
    stats.P99Ms = Percentile(intervals, 0.99);
    stats.MaxMs = *std::max_element(intervals.begin(), intervals.end());
    return stats;
}
