// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: counts a widget's paint events, when they came and the areas
// they covered, or the times a window was exposed. An image control's frames
// count too: they paint into the window without a paint event.

#include "platform/Image.h"

#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <chrono>
#include <vector>

class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    std::vector<std::chrono::steady_clock::time_point> PaintedAt;
    QRegion Painted;
    int Exposes = 0;

    void Watch(TImage &image)
    {
        image.installEventFilter(this);
        connect(&image, &TImage::PaintedStraight, this, &TPaintCounter::Count);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Exposes += event->type() == QEvent::Expose;
        if (event->type() == QEvent::Paint)
            Count(static_cast<QPaintEvent *>(event)->region());
        return false;
    }

private:
    void Count(const QRegion &area)
    {
        ++Paints;
        PaintedAt.push_back(std::chrono::steady_clock::now());
        Painted += area;
    }
};
