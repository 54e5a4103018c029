#include "ExitGuard.h"

#include <cstdio>
#include <cstdlib>
#include <errno.h>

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

void TExitGuard::Arm(int exitCode)
{
    FWatcher = std::thread([this, exitCode] { Watch(exitCode); });
}

void TExitGuard::Watch(int exitCode)
{
    std::unique_lock lock(FMutex);
    if (FFinished.wait_for(lock, FLimit, [this] { return FStandDown; }))
        return;
    // Whatever hangs may hold locks that exit handlers would need.
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, Notice);
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
