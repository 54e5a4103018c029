// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where a window's logical pixels fall in its buffer at a scale that need not
// be whole (1.25, 1.75): logical column x covers device columns from
// qRound(x * scale) up to qRound((x + 1) * scale), where Qt places a widget
// that starts at x, so every logical pixel is a block of whole device pixels
// and blocks side by side neither overlap nor leave a gap.

#include <QImage>
#include <QRect>

// Copies the picture's rectangle into a 32-bit buffer, its pixels opaque and
// each a block, the picture's origin at the window's logical point origin;
// device pixels outside clip stay as they are.
void CopyBlocks(QImage &buffer, const QImage &picture, const QRect &rect, QPoint origin, qreal scale,
                const QRect &clip);

// Fills a rectangle of the window's logical pixels with one colour, as blocks.
void FillBlocks(QImage &buffer, const QRect &logical, QRgb color, qreal scale, const QRect &clip);
