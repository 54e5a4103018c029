// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Windows let go only once the compositor has answered the frames they asked
// for. Qt's Wayland plugin (6.4) takes a frame callback on a thread of its
// own: a window destroyed, or hidden, while one is being taken is used after
// it is freed, or has its callback destroyed twice (libwayland's
// wl_proxy_unref assertion aborts). Seen in other programs in
// fcitx/fcitx5#668; mended by https://codereview.qt-project.org/c/qt/qtwayland/+/445585,
// in a Qt release not yet checked, so the waits stay on every version.

#include <chrono>
#include <functional>

class QWidget;

namespace Wayland {

// How long a window waits for the frames it asked for before it goes: Qt
// itself takes a window whose frame is 100 ms late as hidden; a busy machine
// may take longer.
inline constexpr std::chrono::milliseconds LastFramePatience{500};

// Stops every shown window painting, asks each for a frame, and runs the
// event loop until every one has come, or patience has passed (a compositor
// that shows a window nowhere may never answer). A frame comes only once the
// one asked for before has been taken, and nothing painted asks for another.
// Whether every frame came.
bool AwaitFramesInFlight(std::chrono::milliseconds patience);

// Ends the process with the code, its windows still standing: a window whose
// frame is late may yet be handed it on Qt's frame thread, however late, and
// Qt 6.4.2 does so with no lock the window's teardown would wait on (qtwayland
// eaa7c263, in 6.4.3 and 6.5.0). For the end alone, once nothing of the
// program's runs: on every version, as the process ends either way.
[[noreturn]] void EndLeavingTheWindows(int exitCode);

// Runs hide, which hides the window, once the frames the window asked for
// are taken. The window paints again when it is next shown. The event loop
// runs meanwhile.
void HideOnceFramesAreTaken(QWidget &window, const std::function<void()> &hide);

} // namespace Wayland
