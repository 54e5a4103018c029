// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frames at the browser's refresh: Qt's wasm plugin answers
// QWindow::requestUpdate with the page's next animation frame.

#include "platform/FramePacer.h"

#include <QPointer>

class QWindow;

// A browser sends no animation frames to a page it hides (a tab in the
// background), so a watchdog shows the changes without one after a few
// periods: nothing waits on a frame that may not come.
class TAnimationFramePacer : public TFramePacer
{
public:
    TAnimationFramePacer(QWidget &surface, TShow show);
    bool Pending() const override { return FWatchdog.isActive() || FShowQueued; }

    // In frame periods.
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
    void FrameDue();
    bool WholePixels() const;

    QTimer FWatchdog;
    bool FShowQueued = false;
    QPointer<QWindow> FFrameWindow;
};
