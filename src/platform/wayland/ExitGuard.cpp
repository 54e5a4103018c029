// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/ExitGuard.h"

#include <cstdlib>

TExitGuard::TExitGuard(std::chrono::milliseconds limit) : FLimit(limit) {}

TExitGuard::~TExitGuard()
{
    if (!FWatcher.joinable())
        return;
    {
        const std::lock_guard lock(FMutex);
        FStandDown = true;
    }
    FFinished.notify_one();
    FWatcher.join();
}

std::string TExitGuard::NoticeLine(const std::string &programName)
{
    return programName + ": " + Notice + '\n';
}

bool TExitGuard::ExitWatched()
{
#ifdef SOLAR_SANITIZED
    return true;
#else
    return DebuggerAttached();
#endif
}

void TExitGuard::Arm(int exitCode)
{
    if (Armed() || ExitWatched())
        return;
    FNoticeLine = NoticeLine(ProgramFileName());
    FWatcher = std::thread([this, exitCode] { Watch(exitCode); });
}

void TExitGuard::Watch(int exitCode)
{
    std::unique_lock lock(FMutex);
    if (FFinished.wait_for(lock, FLimit, [this] { return FStandDown; }))
        return;
    // Whatever hangs may hold locks that stdio or exit handlers would need.
    WriteUnbuffered(FNoticeLine);
    std::_Exit(exitCode);
}
