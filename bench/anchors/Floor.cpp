// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Floor.h"

#include "ProgramSpells.h"
#include "Unit1.h"
#include "platform/Thread.h"
#include "support/Program.h"

#include <memory>
#include <vector>

namespace {

// Moves every planet one step and redraws them, as once a step, once a frame.
class TFrameOfPlanets
{
public:
    explicit TFrameOfPlanets(std::chrono::nanoseconds period) : FPeriod(period) {}

    // On the GUI thread.
    void RedrawIfDue()
    {
        const TClock::time_point now = TClock::now();
        if (now - FLast < FPeriod)
            return;
        FLast = now;
        Form1->ErasePlanets();
        MovePlanets();
        Form1->DrawPlanets();
    }

private:
    static void MovePlanets()
    {
        const QPoint center(Form1->Image1->width() / 2, Form1->Image1->height() / 2);
        for (int k = 1; k <= 4; ++k) {
            TPlanetThread &planet = *Form1->FPlanets[k];
            planet.FAngle = TPlanetThread::NextAngle(planet.FAngle, planet.FSpeed);
            const QPoint at = TPlanetThread::Position(planet.FAngle, planet.FRadius, center);
            planet.FX = at.x();
            planet.FY = at.y();
        }
    }

    const std::chrono::nanoseconds FPeriod;
    TClock::time_point FLast;
};

class TFloorWorker : public TThread
{
public:
    explicit TFloorWorker(TFrameOfPlanets &frame) : FFrame(frame) {}
    ~TFloorWorker() override { Stop(); }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            Synchronize([this] { FFrame.RedrawIfDue(); });
            Sleep(10);
        }
    }

private:
    TFrameOfPlanets &FFrame;
};

} // namespace

TRun MeasureFloor(std::chrono::milliseconds time)
{
    TWindows windows;
    ChooseSettings(TSpeedChoice{0, 1, 2, 3}); // the planets' workers made, paused until "Start"
    TFrameOfPlanets frame(Form1->Image1->FramePeriod());
    std::vector<std::unique_ptr<TFloorWorker>> floor;
    std::vector<TThread *> workers;
    for (int k = 0; k < 4; ++k) {
        floor.push_back(std::make_unique<TFloorWorker>(frame));
        floor.back()->Resume();
        workers.push_back(floor.back().get());
    }
    return Measure(StepCounters(workers), Form1->Image1, time);
}
