// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: the X server of this process's display, stopped and resumed
// (Linux's Xvfb, through /proc and signals).

#include "support/Patience.h"
#include "support/Process.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

// The Xvfb serving this process's display (on-xvfb.sh starts one a test), or 0.
pid_t XvfbOfThisDisplay()
{
    const QByteArray display = qgetenv("DISPLAY");
    const QDir processes(QStringLiteral("/proc"));
    for (const QString &entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine(processes.filePath(entry + QStringLiteral("/cmdline")));
        if (!commandLine.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> arguments = commandLine.readAll().split('\0');
        if (arguments.value(0).endsWith("Xvfb") && arguments.contains(display))
            return pid_t(entry.toInt());
    }
    return 0;
}

// A process stopped until resumed, and resumed by a watchdog if a test hangs
// on it first: a test that stops its X server must not hang with it.
class TStoppedProcess
{
public:
    explicit TStoppedProcess(pid_t pid) : FPid(pid)
    {
        ::kill(FPid, SIGSTOP);
        FWatchdog = std::thread([this] {
            std::unique_lock lock(FMutex);
            FTimedOut = !FResumeAsked.wait_for(lock, std::chrono::milliseconds(Patience),
                                               [this] { return FResumed; });
            ::kill(FPid, SIGCONT);
        });
    }
    ~TStoppedProcess() { Resume(); }

    // Stopped indeed: the signal is taken in on the process's next turn.
    bool Stopped() const { return ProcessStatFields(FPid).value(0) == "T"; }

    void Resume()
    {
        {
            const std::lock_guard lock(FMutex);
            FResumed = true;
        }
        FResumeAsked.notify_one();
        if (FWatchdog.joinable())
            FWatchdog.join();
    }

    // Resumed by the watchdog, not by the test.
    bool TimedOut()
    {
        const std::lock_guard lock(FMutex);
        return FTimedOut;
    }

private:
    const pid_t FPid;
    std::mutex FMutex;
    std::condition_variable FResumeAsked;
    bool FResumed = false;
    bool FTimedOut = false;
    std::thread FWatchdog;
};
