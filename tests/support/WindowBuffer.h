// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: what a window of this process shows, read from its own
// buffer where no screenshot can be taken (the offscreen platform cuts a
// scaled window's grab at its logical size; a compositor may take none).

#include "platform/Image.h"
#include "support/Screen.h"

#include <QBackingStore>
#include <QWidget>
#include <QWindow>

// Where the window's device pixels differ from the control's picture, each
// picture pixel a block of whole device pixels, in as much of the picture as
// the control shows; empty where none does.
inline QString PictureMismatch(QWidget &window, const TImage &image)
{
    QPaintDevice *buffer = window.backingStore()->paintDevice();
    if (buffer->devType() != QInternal::Image)
        return QStringLiteral("the window's buffer is no image");
    const QImage &shown = *static_cast<QImage *>(buffer);
    const qreal scale = window.windowHandle()->devicePixelRatio(); // QWidget rounds its own to 1/65536
    const QImage &picture = const_cast<TImage &>(image).Canvas().Picture();
    const QPoint origin = image.mapTo(&window, QPoint());
    int wrong = 0;
    QString first;
    const QRect seen = image.visibleRegion().boundingRect() & picture.rect();
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        for (int x = seen.left(); x <= seen.right(); ++x) {
            const QRgb expected = picture.pixel(x, y) | 0xff000000u;
            const QPoint at = origin + QPoint(x, y);
            for (int dy = Edge(at.y(), scale); dy < Edge(at.y() + 1, scale); ++dy) {
                for (int dx = Edge(at.x(), scale); dx < Edge(at.x() + 1, scale); ++dx) {
                    // Qt may round the buffer's size down, where the window
                    // ends half way through a device pixel.
                    if (!shown.valid(dx, dy) || shown.pixel(dx, dy) == expected)
                        continue;
                    if (wrong++ == 0)
                        first = QStringLiteral("device pixel %1,%2 (picture %3,%4) is %5, not %6")
                                    .arg(dx)
                                    .arg(dy)
                                    .arg(x)
                                    .arg(y)
                                    .arg(shown.pixel(dx, dy), 8, 16, QLatin1Char('0'))
                                    .arg(expected, 8, 16, QLatin1Char('0'));
                }
            }
        }
    }
    return wrong ? QStringLiteral("%1 device pixels wrong at scale %2; first: %3")
                       .arg(wrong)
                       .arg(scale)
                       .arg(first)
                 : QString();
}
