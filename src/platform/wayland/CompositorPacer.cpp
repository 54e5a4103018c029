// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/CompositorPacer.h"

#include <QEvent>
#include <QWindow>

TCompositorPacer::TCompositorPacer(QWidget &surface, TShow show)
    : TRequestedFramePacer(surface, std::move(show))
{}

void TCompositorPacer::Asking(QWindow &frameWindow)
{
    if (!FBufferShape)
        FBufferShape = BufferShapeOf(frameWindow);
}

TCompositorPacer::TBufferShape TCompositorPacer::BufferShapeOf(const QWindow &window)
{
    return {window.frameMargins(), window.devicePixelRatio()};
}

// The compositor's frame is shown on the next pass of the event loop: inside
// the frame's own delivery it costs Qt 6.4 several times the CPU, and after a
// posted update Qt 6.8 and later commit nothing more while the drawings keep
// coming.
bool TCompositorPacer::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *frameWindow = FrameWindow();
    if (!Awaited() || watched != frameWindow)
        return false;
    if (event->type() == QEvent::UpdateRequest) {
        // Qt merges requests for frames, as requestUpdate() says it does: one
        // that finds a new buffer was Qt's own too, whoever asked first, and
        // all of the buffer must be painted. Otherwise the surface asked for
        // this frame only to show its own changes, not the whole window, menu
        // bar and all.
        const TBufferShape shape = BufferShapeOf(*frameWindow);
        const bool newBuffer = shape != FBufferShape;
        FBufferShape = shape;
        FrameDue(newBuffer ? TPainted::WholeWindow : TPainted::Changes);
        return true;
    }
    // Shown again after being hidden, or after a frame so late that Qt
    // counted the window as hidden, a window may never get the frame it asked
    // for before: Qt's Wayland plugin forgets to deliver it, and asks for no
    // other (no upstream report is known). Qt repaints and commits the exposed
    // window as soon as this event reaches it, so the changes go into that
    // repaint: a frame of their own would follow it at once, with no frame of
    // the compositor's between.
    if (event->type() == QEvent::Expose && frameWindow->isExposed()) {
        StopAwaiting();
        Show(TPainted::WithExposure);
    }
    return false;
}
