// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DisplayProtocol.h"
#include "platform/wasm/AnimationFramePacer.h"

#include <QApplication>

// The browser's page reads no setting at its start, takes frames at its
// animation frames, and lets a window go at once.
void PrepareDisplayProtocols() {}

std::unique_ptr<TFramePacer> MakeFramePacer(QWidget &surface, TFramePacer::TShow show)
{
    return std::make_unique<TAnimationFramePacer>(surface, std::move(show));
}

void HideOnceFramesAreTaken(QWidget &, const std::function<void()> &hide)
{
    hide();
}

int RunUntilAskedToEnd()
{
    return QApplication::exec();
}
