// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program itself in a spell: its two windows as its start-up makes them,
// and sets of planets started as a user starts them.

#include "Forms.h"
#include "Spell.h"

#include <vector>

class TThread;

// The two windows as the program's start-up makes them, shown.
struct TWindows
{
    TWindows();
    TForms FForms;
};

// "Settings" with speeds 1/10 to 4/10 and "Ok", then "Start", as a user would.
void StartNewSet();

// The planets of the set running and of every set before it.
std::vector<TThread *> AllPlanets();

// The program with as many planets as given (four a set).
TRun MeasureProgram(int count, std::chrono::milliseconds time, int menuSamples = 0);
