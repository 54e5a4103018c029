// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DisplayProtocol.h"

#include <QApplication>

// Windows' own protocol reads no setting at its start, takes frames at the
// pace of the screen's refresh, hands each over on the GUI thread, and lets a
// window go at once.
void PrepareDisplayProtocols() {}

std::unique_ptr<TFramePacer> MakeFramePacer(QWidget &surface, TFramePacer::TShow show)
{
    return std::make_unique<TTimerPacer>(surface, std::move(show));
}

void HideOnceFramesAreTaken(QWidget &, const std::function<void()> &hide)
{
    hide();
}

int RunUntilAskedToEnd()
{
    return QApplication::exec();
}
