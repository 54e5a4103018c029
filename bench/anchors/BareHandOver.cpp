// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "BareHandOver.h"

#include <algorithm>

void TBareWorker::Execute()
{
    while (!Terminated()) {
        Synchronize([] {});
        Sleep(10);
    }
}

std::vector<std::unique_ptr<TBareWorker>> StartBareWorkers(int count, std::vector<TThread *> &workers)
{
    std::vector<std::unique_ptr<TBareWorker>> bare(std::max(count, 0));
    for (auto &worker : bare) {
        worker = std::make_unique<TBareWorker>();
        worker->Resume();
        workers.push_back(worker.get());
    }
    return bare;
}

TRun MeasureBareHandOver(int count, std::chrono::milliseconds time)
{
    std::vector<TThread *> workers;
    const auto bare = StartBareWorkers(count, workers);
    return Measure(StepCounters(workers), nullptr, time);
}
