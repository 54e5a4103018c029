// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: what a screenshot of the program shows, whichever display
// server took it. The picture's own colors, the designed image, and the sun
// and planet marks checked pixel for pixel against the reference masks.

#include "support/Masks.h"

#include <QImage>
#include <array>
#include <cmath>
#include <optional>

const QRgb Yellow = qRgb(255, 255, 0), White = qRgb(255, 255, 255);
const std::array<QRgb, 4> PlanetColors{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
constexpr QSize ImageSize(862, 589);
constexpr QPoint ImageCenter(431, 294);

inline bool IsColor(const QImage &shot, QPoint at, QRgb color)
{
    return (shot.pixel(at) & 0xFFFFFF) == (color & 0xFFFFFF);
}

// The bounding box of the pixels of exactly one color inside an area.
inline QRect ColorBounds(const QImage &shot, QRgb color, QRect area)
{
    QRect bounds;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsColor(shot, {x, y}, color))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Where the screen differs from a mask drawn in the color with its box's
// top-left at the picture point box, the picture's origin at origin on the
// screen and each of its pixels shown as a scale x scale block; empty where
// it matches.
inline QString MaskMismatch(const QImage &shot, const QString &maskName, QPoint box, QRgb color,
                            QPoint origin = {}, int scale = 1)
{
    const QStringList mask = ReadMask(maskName);
    if (mask.isEmpty())
        return QStringLiteral("no mask ") + maskName;
    for (int row = 0; row < mask.size(); ++row)
        for (int column = 0; column < mask[row].size(); ++column) {
            const QPoint picture = box + QPoint(column - 2, row - 2);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (IsColor(shot, origin + picture * scale + QPoint(dx, dy), color) !=
                        (mask[row][column] == QLatin1Char('#')))
                        return QStringLiteral("%1 differs at %2, %3")
                            .arg(maskName)
                            .arg(picture.x())
                            .arg(picture.y());
        }
    return {};
}

// The image area on the screen, found by an exact sun in its middle.
inline std::optional<QRect> ImageArea(const QImage &shot, int scale = 1)
{
    const QRect sun = ColorBounds(shot, Yellow, shot.rect());
    if (sun.size() != QSize(40, 40) * scale)
        return std::nullopt;
    const QRect area(sun.topLeft() + QPoint(20, 20) * scale - ImageCenter * scale, ImageSize * scale);
    if (!MaskMismatch(shot, QStringLiteral("ellipse-40x40.txt"), ImageCenter - QPoint(20, 20), Yellow,
                      area.topLeft(), scale)
             .isEmpty())
        return std::nullopt;
    return area;
}

// Where planet k's mark stands, relative to the image's center.
inline std::optional<QPoint> PlanetOffset(const QImage &shot, QRect area, int k)
{
    const QRect mark = ColorBounds(shot, PlanetColors.at(k - 1), area);
    if (mark.size() != QSize(6, 6))
        return std::nullopt;
    return mark.topLeft() + QPoint(3, 3) - area.topLeft() - ImageCenter;
}

// Each planet's mark whole, as the mask paints a 6 x 6 box, on its orbit;
// empty where all four are.
inline QString MarksMismatch(const QImage &shot, QRect area)
{
    for (int k = 1; k <= 4; ++k) {
        const auto offset = PlanetOffset(shot, area, k);
        if (!offset)
            return QStringLiteral("planet %1 is no 6 x 6 mark").arg(k);
        const QString mismatch =
            MaskMismatch(shot, QStringLiteral("ellipse-6x6.txt"), ImageCenter + *offset - QPoint(3, 3),
                         PlanetColors.at(k - 1), area.topLeft());
        if (!mismatch.isEmpty())
            return QStringLiteral("planet %1: ").arg(k) + mismatch;
        if (std::abs(std::hypot(offset->x(), offset->y()) - 58 * k) > 1)
            return QStringLiteral("planet %1 off its orbit at %2, %3")
                .arg(k)
                .arg(offset->x())
                .arg(offset->y());
    }
    return {};
}
