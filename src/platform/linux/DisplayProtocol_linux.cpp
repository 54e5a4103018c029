// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DisplayProtocol.h"

#include "platform/wayland/CompositorPacer.h"
#include "platform/wayland/FramesInFlight.h"
#include "platform/xcb/X11Frames.h"

#include <QApplication>

// Which of the two the application speaks is known only once it is made, so
// both are told before.
void PrepareDisplayProtocols()
{
    SendFramesThroughTheConnection();
}

std::unique_ptr<TFramePacer> MakeFramePacer(QWidget &surface, TFramePacer::TShow show)
{
    if (LiveDisplayProtocol() == TDisplayProtocol::Wayland)
        return std::make_unique<TCompositorPacer>(surface, std::move(show));
    return std::make_unique<TTimerPacer>(surface, std::move(show));
}

void HideOnceFramesAreTaken(QWidget &window, const std::function<void()> &hide)
{
    if (LiveDisplayProtocol() == TDisplayProtocol::Wayland)
        Wayland::HideOnceFramesAreTaken(window, hide);
    else
        hide();
}

// The workers have stopped by the time the loop ends (Exit, the desktop's
// close and the application's quit all stop them first).
int RunUntilAskedToEnd()
{
    const int exitCode = QApplication::exec();
    if (LiveDisplayProtocol() == TDisplayProtocol::Wayland &&
        !Wayland::AwaitFramesInFlight(Wayland::LastFramePatience))
        Wayland::EndLeavingTheWindows(exitCode);
    return exitCode;
}
