// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: a worker's state as tests and the benchmark see it from
// outside; the program itself never asks for it.

#include "platform/Thread.h"

class TThreadProbe
{
public:
    // Waiting in its pause: no step under way, no request made or to come.
    static bool Parked(const TThread &worker) { return worker.Parked(); }
    static bool Finished(const TThread &worker) { return worker.Finished(); }
    // What ended Execute, once finished.
    static std::exception_ptr FatalException(const TThread &worker) { return worker.FatalException(); }
    // Requests the GUI thread has served and how long they took, from asking to return.
    static TThread::TRequestStats RequestStats(const TThread &worker) { return worker.RequestStats(); }
    // Requests of all workers that the GUI thread has yet to begin.
    static std::size_t WaitingRequests() { return TThread::WaitingRequests(); }
};
