// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: what a screenshot of the program shows, whichever display
// server took it. The picture's own colors, the designed image, and the sun
// and planet marks checked pixel for pixel against the reference masks.

#include "support/Masks.h"

#include <QImage>
#include <algorithm>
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

// Where a window's logical column or row x begins in device pixels, as Qt
// places widgets at any scale: a logical pixel is the block from Edge(x) to
// Edge(x + 1), whole device pixels, the blocks side by side.
inline int Edge(int x, qreal scale)
{
    return qRound(x * scale);
}

// Where the picture's pixels are on the screen: the window's top-left in
// device pixels, the picture's top-left in the window in logical pixels.
struct TPlacement
{
    QPoint Window;
    QPoint Picture;
    qreal Scale = 1;

    QRect Block(QPoint picturePixel) const
    {
        const QPoint at = Picture + picturePixel;
        return QRect(Window + QPoint(Edge(at.x(), Scale), Edge(at.y(), Scale)),
                     Window + QPoint(Edge(at.x() + 1, Scale), Edge(at.y() + 1, Scale)) - QPoint(1, 1));
    }
    QRect Area() const
    {
        return Block({}) | Block(QPoint(ImageSize.width(), ImageSize.height()) - QPoint(1, 1));
    }
};

// Where the screen differs from a mask drawn in the color with its box's
// top-left at the picture point box, each picture pixel a block of device
// pixels as placed; empty where it matches.
inline QString MaskMismatch(const QImage &shot, const QString &maskName, QPoint box, QRgb color,
                            const TPlacement &placement)
{
    const QStringList mask = ReadMask(maskName);
    if (mask.isEmpty())
        return QStringLiteral("no mask ") + maskName;
    for (int row = 0; row < mask.size(); ++row)
        for (int column = 0; column < mask[row].size(); ++column) {
            const QPoint picture = box + QPoint(column - 2, row - 2);
            const QRect block = placement.Block(picture);
            for (int y = block.top(); y <= block.bottom(); ++y)
                for (int x = block.left(); x <= block.right(); ++x)
                    if (IsColor(shot, {x, y}, color) != (mask[row][column] == QLatin1Char('#')))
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
                      {area.topLeft(), {}, qreal(scale)})
             .isEmpty())
        return std::nullopt;
    return area;
}

// The picture at a scale that need not be whole, its window's device
// top-left known: found by an exact sun in its middle, the picture under a
// menu bar of whatever height.
inline std::optional<TPlacement> ScaledPicture(const QImage &shot, QPoint window, qreal scale)
{
    const QRect sun = ColorBounds(shot, Yellow, shot.rect());
    const QPoint sunBox = ImageCenter - QPoint(20, 20);
    for (int top = 0; top <= 120 && !sun.isEmpty(); ++top) {
        const TPlacement placement{window, {0, top}, scale};
        if (placement.Block(sunBox).topLeft() == sun.topLeft() &&
            MaskMismatch(shot, QStringLiteral("ellipse-40x40.txt"), sunBox, Yellow, placement).isEmpty())
            return placement;
    }
    return std::nullopt;
}

// The top-left of the box of the one mark of a color, in picture pixels.
inline std::optional<QPoint> MarkBox(const QImage &shot, const TPlacement &placement, QRgb color)
{
    const QRect bounds = ColorBounds(shot, color, placement.Area());
    if (bounds.isEmpty())
        return std::nullopt;
    const QPoint guess = ((bounds.topLeft() - placement.Window) / placement.Scale) - placement.Picture;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (placement.Block(guess + QPoint(dx, dy)).topLeft() == bounds.topLeft())
                return guess + QPoint(dx, dy);
    return std::nullopt;
}

// How many device pixels a mask paints with its box's top-left at box.
inline int MaskPixels(const QString &maskName, QPoint box, const TPlacement &placement)
{
    const QStringList mask = ReadMask(maskName);
    int pixels = 0;
    for (int row = 0; row < mask.size(); ++row)
        for (int column = 0; column < mask[row].size(); ++column)
            if (mask[row][column] == QLatin1Char('#')) {
                const QRect block = placement.Block(box + QPoint(column - 2, row - 2));
                pixels += block.width() * block.height();
            }
    return pixels;
}

// Where the picture on the screen is not one the program draws: a color it
// never draws (a blend), or a sun or a planet's color anywhere beyond its one
// mark, as a mark not wholly erased leaves it; empty where it is.
inline QString ScaledPictureMismatch(const QImage &shot, const TPlacement &placement)
{
    const QRect area = placement.Area() & shot.rect();
    std::array<int, 5> counts{}; // the planets', then the sun's
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb color = shot.pixel(x, y) | 0xff000000u;
            const auto planet = std::find(PlanetColors.begin(), PlanetColors.end(), color);
            if (planet != PlanetColors.end())
                ++counts[planet - PlanetColors.begin()];
            else if (color == Yellow)
                ++counts[4];
            else if (color != White)
                return QStringLiteral("%1 at %2, %3, a color the program never draws")
                    .arg(color, 8, 16, QLatin1Char('0'))
                    .arg(x)
                    .arg(y);
        }
    const QPoint sunBox = ImageCenter - QPoint(20, 20);
    if (counts[4] != MaskPixels(QStringLiteral("ellipse-40x40.txt"), sunBox, placement))
        return QStringLiteral("%1 yellow pixels, the sun has %2")
            .arg(counts[4])
            .arg(MaskPixels(QStringLiteral("ellipse-40x40.txt"), sunBox, placement));
    for (int k = 1; k <= 4; ++k) {
        const QRgb color = PlanetColors.at(k - 1);
        const auto box = MarkBox(shot, placement, color);
        if (!box)
            return QStringLiteral("planet %1 has no mark of whole blocks").arg(k);
        const QString mask = MaskMismatch(shot, QStringLiteral("ellipse-6x6.txt"), *box, color, placement);
        const int pixels = MaskPixels(QStringLiteral("ellipse-6x6.txt"), *box, placement);
        if (!mask.isEmpty() || counts[k - 1] != pixels)
            return QStringLiteral("planet %1: %2 device pixels of its color, its mark at %3, %4 has %5 %6")
                .arg(k)
                .arg(counts[k - 1])
                .arg(box->x())
                .arg(box->y())
                .arg(pixels)
                .arg(mask);
    }
    return {};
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
                         PlanetColors.at(k - 1), {area.topLeft(), {}, 1});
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
