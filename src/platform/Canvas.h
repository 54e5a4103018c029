// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A drawing surface over an in-memory picture: pen and brush state kept between
// calls, and ellipses painted pixel for pixel as the classic desktop graphics
// interface paints them (right and bottom edges of the box left out).

#include "platform/Colors.h"

#include <QImage>
#include <QRect>
#include <functional>

struct TPen
{
    TColor Color = clBlack;
};

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush
{
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

class TCanvas
{
public:
    using TChangeHandler = std::function<void(const QRect &)>;

    // The picture is made all white at this size and never resized.
    explicit TCanvas(QSize size, TChangeHandler onChange = {});

    TPen Pen;
    TBrush Brush;

    void Ellipse(int left, int top, int right, int bottom);

    const QImage &Picture() const { return FPicture; }

private:
    QImage FPicture;
    TChangeHandler FOnChange;
};
