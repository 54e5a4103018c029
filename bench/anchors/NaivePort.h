// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The anchor a user would otherwise pick: the straightforward Qt port of the
// same program. Four std::threads step the same rule, each hands the erase and
// draw of the four 6 x 6 discs to the GUI thread with a blocking queued call
// and update() of the changed area, and sleeps 10 ms. No pacing, no layer of
// its own: what plain Qt does with the same work.

#include "QtPort.h"

#include <array>
#include <atomic>
#include <thread>

class TNaivePort : public TQtPort
{
public:
    ~TNaivePort() override;

    void Start() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Step(int k, double angle);

    std::array<std::thread, 4> FThreads;
    std::atomic<bool> FStop{false};
    std::atomic<int> FRunning{0};
};
