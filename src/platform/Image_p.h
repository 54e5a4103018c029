// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What only the tests ask of an image control; the program never does.

#include "platform/Image.h"

#include <memory>

class TImagePrivate
{
public:
    // Whether the canvas, and with it the picture, has come into being.
    static bool HasPicture(const TImage &image) { return image.FCanvas != nullptr; }
    // Paces the control's frames by another pacer than the live protocol's.
    template <class TPacer> static void PaceBy(TImage &image)
    {
        image.FPacer = std::make_unique<TPacer>(
            image, [&image](TFramePacer::TPainted painted) { image.ShowChanges(painted); });
    }
};
