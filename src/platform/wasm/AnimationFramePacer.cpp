// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wasm/AnimationFramePacer.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cmath>

TAnimationFramePacer::TAnimationFramePacer(QWidget &surface, TShow show)
    : TRequestedFramePacer(surface, std::move(show))
{}

// The frame goes on to the window, which paints what Qt itself marked; the
// surface's changes follow on the loop's next pass, and Qt's plugin puts
// them on the page at the animation frame after.
bool TAnimationFramePacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FrameWindow() && event->type() == QEvent::UpdateRequest && Awaited())
        FrameDue(TPainted::Changes);
    return false;
}

// At a ratio such as 1.25, Qt 6.8's wasm plugin clears the edges of a part of
// the window it updates, which fall between device pixels, and shows the
// page behind through them: there every frame is the whole window.
TFramePacer::TPainted TAnimationFramePacer::AsShown(TPainted painted) const
{
    const qreal ratio = Surface().devicePixelRatioF();
    return ratio == std::floor(ratio) ? painted : TPainted::WholeWindow;
}
