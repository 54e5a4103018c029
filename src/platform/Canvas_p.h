// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What only the tests ask of a canvas; the program never does.

#include "platform/Canvas.h"

// The colour of one pixel of the picture.
inline TColor PixelOf(const TCanvas &canvas, int x, int y)
{
    return RgbToColor(canvas.Picture().pixel(x, y));
}
