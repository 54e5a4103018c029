// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What only the tests and the benchmark ask of a worker, from outside; the
// program itself never does.

#include "platform/Thread.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>

// How many requests the GUI thread has served and how long they took in all,
// from asking to return: what the benchmark weighs steps against.
struct TRequestStats
{
    std::uint64_t Served = 0;
    std::chrono::nanoseconds Waited{0};
};

class TThreadPrivate
{
public:
    // Waiting in its pause: no step under way, no request made or to come.
    static bool Parked(const TThread &worker);
    static bool Finished(const TThread &worker);
    // What ended Execute, once finished.
    static std::exception_ptr FatalException(const TThread &worker);
    static TRequestStats RequestStats(const TThread &worker);
    // Requests of all workers that the GUI thread has yet to begin.
    static std::size_t WaitingRequests();
};
