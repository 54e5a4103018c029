// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frames when Wayland's compositor asks for them (QWindow::requestUpdate, which
// Qt's Wayland plugin answers with the compositor's frame callbacks), and the
// workarounds for what that plugin does with them.

#include "platform/FramePacer.h"

#include <QMargins>
#include <optional>

class TCompositorPacer : public TRequestedFramePacer
{
public:
    TCompositorPacer(QWidget &surface, TShow show);

protected:
    void Asking(QWindow &frameWindow) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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

    // The buffer the window had at the last frame; at first, the one Qt
    // painted whole when the window was shown.
    std::optional<TBufferShape> FBufferShape;
};
