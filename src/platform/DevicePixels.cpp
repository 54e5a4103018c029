// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DevicePixels.h"

#include <algorithm>

namespace {

int DeviceEdge(int logical, qreal scale)
{
    return qRound(logical * scale);
}

// The device pixels of a rectangle of logical pixels.
QRect DeviceRect(const QRect &logical, qreal scale)
{
    return QRect(
        QPoint(DeviceEdge(logical.left(), scale), DeviceEdge(logical.top(), scale)),
        QPoint(DeviceEdge(logical.right() + 1, scale) - 1, DeviceEdge(logical.bottom() + 1, scale) - 1));
}

// The logical row or column that device row or column at lies in, walking
// on from logical, which lies at or before it.
int LogicalAt(int device, int logical, qreal scale)
{
    while (DeviceEdge(logical + 1, scale) <= device)
        ++logical;
    return logical;
}

// Calls fill(device row, logical row, first device column, its logical
// column, past the last device column) for each device row of the rectangle.
template <typename TFill>
void ForEachDeviceRow(QImage &buffer, const QRect &logical, qreal scale, const QRect &clip, TFill fill)
{
    const QRect device = DeviceRect(logical, scale) & clip & buffer.rect();
    if (device.isEmpty())
        return;
    const int firstColumn = LogicalAt(device.left(), logical.left(), scale);
    int row = LogicalAt(device.top(), logical.top(), scale);
    for (int y = device.top(); y <= device.bottom(); ++y) {
        row = LogicalAt(y, row, scale);
        auto *line = reinterpret_cast<QRgb *>(buffer.scanLine(y));
        fill(line, row, device.left(), firstColumn, device.right() + 1);
    }
}

} // namespace

void CopyBlocks(QImage &buffer, const QImage &picture, const QRect &rect, QPoint origin, qreal scale,
                const QRect &clip)
{
    const QRect logical = (rect & picture.rect()).translated(origin);
    ForEachDeviceRow(buffer, logical, scale, clip, [&](QRgb *line, int row, int x, int column, int end) {
        const auto *source = reinterpret_cast<const QRgb *>(picture.constScanLine(row - origin.y()));
        // A 32-bit RGB pixel is opaque, whatever its top byte holds.
        if (scale == 1.0) {
            std::transform(source + x - origin.x(), source + end - origin.x(), line + x,
                           [](QRgb pixel) { return pixel | 0xff000000u; });
            return;
        }
        for (int next = DeviceEdge(column + 1, scale); x < end; ++x) {
            while (x >= next)
                next = DeviceEdge(++column + 1, scale);
            line[x] = source[column - origin.x()] | 0xff000000u;
        }
    });
}

void FillBlocks(QImage &buffer, const QRect &logical, QRgb color, qreal scale, const QRect &clip)
{
    ForEachDeviceRow(buffer, logical, scale, clip, [color](QRgb *line, int, int x, int, int end) {
        std::fill(line + x, line + end, color);
    });
}
