// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The anchor that does not move with the program's code: the bare hand-over
// done with plain Qt. Four std::threads each make a no-op blocking queued call
// to the GUI thread and sleep 10 ms, while a plain window is shown.

#include "Spell.h"

#include <QWidget>
#include <atomic>
#include <thread>
#include <vector>

class TQtHandOver : public QWidget
{
public:
    TQtHandOver();
    ~TQtHandOver() override;

    std::uint64_t Steps() const { return FSteps.load(); }

private:
    std::atomic<bool> FStop{false};
    std::atomic<std::uint64_t> FSteps{0};
    std::atomic<int> FRunning{0};
    std::vector<std::thread> FWorkers;
};

// The hand-over in plain Qt, beside a shown window, weighed as the program is.
TRun MeasureQtHandOver(std::chrono::milliseconds time);
