// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frames at the browser's refresh: Qt's wasm plugin answers
// QWindow::requestUpdate with the page's next animation frame. A browser
// sends none to a page it hides (a tab in the background): the watchdog of
// TRequestedFramePacer shows the changes without one.

#include "platform/FramePacer.h"

class TAnimationFramePacer : public TRequestedFramePacer
{
public:
    TAnimationFramePacer(QWidget &surface, TShow show);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    TPainted AsShown(TPainted painted) const override;
};
