// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the Qt ports of the program share: the picture with the sun, the
// planets' places, a step's redraw (erase the four marks, move one planet,
// draw the four again) and the count of steps. How the steps are handed
// over and shown is each port's own.

#include <QImage>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>

class TQtPort : public QWidget
{
public:
    TQtPort();

    virtual void Start() = 0;
    std::uint64_t Steps() const { return FSteps.load(); }

protected:
    // On the GUI thread: planet k moved to the angle, the eight marks drawn.
    void Redraw(int k, double angle);
    // On a worker, once its step is handed over.
    void CountStep() { ++FSteps; }

    QImage FPicture;
    std::array<QPoint, 4> FPositions;

private:
    std::atomic<std::uint64_t> FSteps{0};
};
