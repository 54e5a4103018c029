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

void MovePlanets()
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

// On the GUI thread: the planets moved and redrawn once the last redraw has
// been shown, so that every frame has its changes and no more.
void RedrawUnlessAFrameWaits()
{
    if (Form1->Image1->FramePending())
        return;
    Form1->ErasePlanets();
    MovePlanets();
    Form1->DrawPlanets();
}

class TFloorWorker : public TThread
{
public:
    ~TFloorWorker() override { Stop(); }

protected:
    void Execute() override
    {
        while (!Terminated()) {
            Synchronize(RedrawUnlessAFrameWaits);
            Sleep(10);
        }
    }
};

} // namespace

TRun MeasureFloor(std::chrono::milliseconds time)
{
    TWindows windows;
    ChooseSettings(TSpeedChoice{0, 1, 2, 3}); // the planets' workers made, paused until "Start"
    std::vector<std::unique_ptr<TFloorWorker>> floor(4);
    std::vector<TThread *> workers;
    for (auto &worker : floor) {
        worker = std::make_unique<TFloorWorker>();
        worker->Resume();
        workers.push_back(worker.get());
    }
    return Measure(StepCounters(workers), Form1->Image1, time);
}
