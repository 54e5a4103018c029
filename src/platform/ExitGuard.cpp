// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ExitGuard.h"

#include <QFile>
#include <cstdlib>
#include <errno.h>
#include <unistd.h>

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
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
#endif
}

void TExitGuard::Arm(int exitCode)
{
    if (Armed() || ExitWatched())
        return;
    FNoticeLine = NoticeLine(program_invocation_short_name);
    FWatcher = std::thread([this, exitCode] { Watch(exitCode); });
}

void TExitGuard::Watch(int exitCode)
{
    std::unique_lock lock(FMutex);
    if (FFinished.wait_for(lock, FLimit, [this] { return FStandDown; }))
        return;
    // Whatever hangs may hold locks that stdio or exit handlers would need.
    [[maybe_unused]] const auto written = write(STDERR_FILENO, FNoticeLine.data(), FNoticeLine.size());
    std::_Exit(exitCode);
}
