// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The scene both Qt ports draw: the program's picture size, sun, colours and
// orbits, so that they make the same marks as the program.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>

namespace PortScene {

constexpr std::array<QRgb, 4> Colors{0xFFFF0000, 0xFF008000, 0xFF0000FF, 0xFF000000};
constexpr QSize Size(862, 589);
constexpr QPoint Center(431, 294);

constexpr double Radius(int k)
{
    return 58.0 * k;
}

constexpr double Speed(int k)
{
    return k / 10.0;
}

// A 6 x 6 mark around a planet's position, as the program's.
constexpr QRect Mark(QPoint at)
{
    return {at - QPoint(3, 3), QSize(6, 6)};
}

// White, with the sun in the middle.
inline QImage Picture()
{
    QImage picture(Size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::yellow);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(Center.x() - 20, Center.y() - 20, 39, 39);
    return picture;
}

// Marks in a colour each, or all white, with one painter.
inline void PaintMarks(QImage &picture, const std::array<QPoint, 4> &positions, bool erase)
{
    QPainter painter(&picture);
    for (int k = 1; k <= 4; ++k) {
        const QColor color = erase ? QColor(Qt::white) : QColor::fromRgb(Colors[k - 1]);
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawEllipse(Mark(positions[k - 1]).adjusted(0, 0, -1, -1));
    }
}

} // namespace PortScene
