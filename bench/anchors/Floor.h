// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The floor: four workers making the bare hand-over, with the program's
// window showing a set of planets chosen but never started. Once the last
// redraw has been shown, the first hand-over that comes moves the four planets
// a step and redraws them, so that the image control presents the same changed
// rectangles a frame as with the planets running, woken as often. What the
// program costs above it is what its own steps add: their drawing and
// bookkeeping a step rather than a frame.

#include "Spell.h"

TRun MeasureFloor(std::chrono::milliseconds time);
