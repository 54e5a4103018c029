// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the benchmark sees from the X server's side, on a connection of its
// own: the frames a window receives (DAMAGE) and how long a key press made at
// the server (XTEST) takes to open a menu. Nothing here asks the program.

#include "Statistics.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace XServer {

// Counts the frames that reach a window: a burst of damage with gaps under a
// millisecond is one repaint (Qt puts one frame's rectangles one after another).
class TFrameCounter
{
public:
    explicit TFrameCounter(std::uint32_t window);
    ~TFrameCounter();

    TFrameCounter(const TFrameCounter &) = delete;
    TFrameCounter &operator=(const TFrameCounter &) = delete;

    bool Connected() const { return FConnection != nullptr; }
    void Clear();
    std::vector<TClock::time_point> Frames() const;
    // CPU time the watching has taken so far: the benchmark's, not the program's.
    double WatcherCpuSeconds();

private:
    void Watch();

    xcb_connection_t *FConnection = nullptr;
    std::atomic<bool> FStop{false};
    mutable std::mutex FLock;
    std::vector<TClock::time_point> FFrames;
    std::thread FWatcher;
};

// Presses Alt+P at the server, times it until a menu window is mapped, closes
// it with Escape, and so on: one delay in milliseconds per sample, or a
// negative value for a menu that never came. Blocks; run it off the GUI thread.
std::vector<double> MenuDelays(int samples);

} // namespace XServer
