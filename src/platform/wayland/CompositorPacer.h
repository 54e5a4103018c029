// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frames when Wayland's compositor asks for them (QWindow::requestUpdate, which
// Qt's Wayland plugin answers with the compositor's frame callbacks), and the
// workarounds for what that plugin does with them.

#include "platform/FramePacer.h"

#include <QMargins>
#include <QPointer>
#include <optional>

class QWindow;

// Frames when the compositor asks for them, with a watchdog for the one that
// never comes.
class TCompositorPacer : public TFramePacer
{
public:
    TCompositorPacer(QWidget &surface, TShow show);
    bool Pending() const override { return Awaited() || FShowQueued; }

    // How long a frame the compositor was asked for may keep the changes back
    // before they are shown without it, in frame periods.
    static constexpr int Patience = 6;

protected:
    void AwaitFrame() override;
    void StopWaiting() override
    {
        FWatchdog.stop();
        FShowQueued = false;
    }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Awaited() const { return FWatchdog.isActive(); }
    void FrameDue(TPainted painted);
    void Watch(QWindow &frameWindow);
    // What the window's buffer is made for. When it changes (title bar on or
    // off, a new scale), Qt makes a new buffer and asks for a frame of its own
    // to fill all of it.
    struct TBufferShape
    {
        QMargins Margins;
        qreal Ratio = 0;
        bool operator==(const TBufferShape &) const = default;
    };
    static TBufferShape BufferShapeOf(const QWindow &window);

    // Runs exactly while a frame is awaited.
    QTimer FWatchdog;
    // A frame is due and waits for the loop's next pass. It shows every change
    // made meanwhile, so those ask for no frame of their own: a watchdog
    // started then would run out a few periods after this frame, however busy
    // the machine kept it, and show the next without the compositor.
    bool FShowQueued = false;
    // The buffer the window had at the last frame; at first, the one Qt
    // painted whole when the window was shown.
    std::optional<TBufferShape> FBufferShape;
    // The window whose frames are watched, once one was awaited.
    QPointer<QWindow> FFrameWindow;
};
