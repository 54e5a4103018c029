// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProgramSpells.h"

#include "Unit1.h"
#include "support/Program.h"

TWindows::TWindows()
{
    ShowExposed(*Form1);
}

void StartNewSet()
{
    ChooseSettings(TSpeedChoice{0, 1, 2, 3});
    Form1->Start1->trigger();
}

std::vector<TThread *> AllPlanets()
{
    std::vector<TThread *> workers;
    for (int k = 1; k <= 4; ++k)
        workers.push_back(Form1->FPlanets[k].get());
    for (const auto &former : Form1->FFormerPlanets)
        workers.push_back(former.get());
    return workers;
}

TRun MeasureProgram(int count, std::chrono::milliseconds time, int menuSamples)
{
    TWindows windows;
    for (int set = 0; set < count / 4; ++set)
        StartNewSet();
    return Measure(StepCounters(AllPlanets()), Form1->Image1, time, menuSamples);
}
