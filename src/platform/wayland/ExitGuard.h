// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Ends the process once its message loop and its own teardown are done, should
// a library's teardown then never finish: Qt's Wayland plugin can wait forever
// at exit for its event thread, which sits in a read no other thread finishes
// (no upstream report is known).
// It stands aside wherever the exit itself is watched: in sanitized builds,
// whose reports come at exit, and under a debugger.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TExitGuard
{
public:
    // What the process says on stderr when the guard ends it.
    static constexpr const char *Notice = "ending before the libraries finished closing down";
    // The whole line, as a program of that file name writes it.
    static std::string NoticeLine(const std::string &programName);
    // The program's own limit: long enough for a loaded machine's teardown,
    // short enough that nobody waits on it.
    static constexpr std::chrono::seconds TeardownLimit{5};

    explicit TExitGuard(std::chrono::milliseconds limit);
    ~TExitGuard(); // the teardown has finished: the guard stands down

    TExitGuard(const TExitGuard &) = delete;
    TExitGuard &operator=(const TExitGuard &) = delete;

    // From now on the teardown has the limit to finish; past it, the process
    // ends at once with this code. Once only: later calls change nothing.
    void Arm(int exitCode);

    // Whether a sanitizer or a debugger is watching how the process ends.
    static bool ExitWatched();

private:
    friend class TExitGuardPrivate; // ExitGuard_p.h
    bool Armed() const { return FWatcher.joinable(); }
    void Watch(int exitCode);
    // The system's part (linux/ExitGuard_linux.cpp).
    static bool DebuggerAttached();
    static std::string ProgramFileName();                 // as started, without its folder
    static void WriteUnbuffered(const std::string &line); // on stderr, taking no lock

    const std::chrono::milliseconds FLimit;
    std::string FNoticeLine;
    std::mutex FMutex;
    std::condition_variable FFinished;
    bool FStandDown = false;
    std::thread FWatcher;
};
