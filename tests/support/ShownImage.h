// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: an image control shown on its own window, and what the
// window system shows of it.

#include "platform/Image.h"
#include "platform/Image_p.h"
#include "support/PaintCounter.h"

#include <QScreen>
#include <QTest>
#include <QWidget>

// A control shown on its own, paced by a TPacer, its paints counted.
template <class TPacer> struct TShownImage
{
    TShownImage()
    {
        TImagePrivate::PaceBy<TPacer>(Image);
        Image.resize(400, 300);
        Image.show();
        if (QTest::qWaitForWindowExposed(&Image))
            Counter.Watch(Image);
    }

    void Draw(QRect box) { Image.Canvas().Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1); }

    TImage Image;
    TPaintCounter Counter;
};

// What the window system shows of a window, its native children included.
inline QImage WindowBuffer(QWidget &window)
{
    return window.screen()->grabWindow(window.winId()).toImage();
}
