// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bare hand-over: what a planet worker does without any drawing, on the
// program's own thread layer. Its step rate is the limit the program's
// workers are weighed against, its CPU per step the least a step can cost.

#include "Spell.h"
#include "platform/Thread.h"

#include <memory>
#include <vector>

class TBareWorker : public TThread
{
public:
    ~TBareWorker() override { Stop(); }

protected:
    void Execute() override;
};

// Bare workers, started, each also put in workers.
std::vector<std::unique_ptr<TBareWorker>> StartBareWorkers(int count, std::vector<TThread *> &workers);

// The bare hand-over with as many workers as given, weighed as the program is.
TRun MeasureBareHandOver(int count, std::chrono::milliseconds time);
