// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The display protocol the application speaks, decided here alone, and what
// the program's windows do differently on each. The functions after the
// decision are each system's own, over the protocols its build has:
// linux/DisplayProtocol_linux.cpp (X11 and Wayland) and
// windows/DisplayProtocol_win.cpp (Windows' own).

#include "platform/FramePacer.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

enum class TDisplayProtocol { X11, Wayland, Other };

// The protocol of a Qt platform plugin, by the plugin's name ("wayland-egl"
// is Wayland's too).
TDisplayProtocol DisplayProtocolOf(const QString &platformName);
// The application's, for every part of the program that asks.
TDisplayProtocol LiveDisplayProtocol();

// Before the application is made: what the protocols' plugins read as they
// start.
void PrepareDisplayProtocols();

// The pacer of a surface's frames on the live protocol.
std::unique_ptr<TFramePacer> MakeFramePacer(QWidget &surface, TFramePacer::TShow show);

// Runs hide, which hides the window, once the frames the window asked for are
// taken, where the protocol needs that; at once elsewhere. The window paints
// again when it is next shown. The event loop may run meanwhile.
void HideOnceFramesAreTaken(QWidget &window, const std::function<void()> &hide);

// The event loop until the application is asked to end; then what the
// protocol needs before the windows may go. Returns the loop's exit code.
int RunUntilAskedToEnd();
