// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A worker thread that is created paused, pauses and resumes by count, and can
// have a method run on the GUI thread while it waits.
//
// Pausing takes effect at the worker's next Sleep (or before Execute starts):
// a worker never stops inside a request to the GUI thread and, while paused,
// holds nothing the GUI thread could wait for. Terminate wakes a worker from
// any wait and withdraws a request the GUI thread has not begun, so a
// terminated worker can always be joined without the GUI thread's help.
//
// Workers are created, resumed, suspended and joined on the GUI thread.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

struct TThreadGate;

class TThread
{
public:
    // What the system calls every worker thread (ps, top, /proc).
    static constexpr const char *WorkerThreadName = "solar-worker";

    TThread();
    virtual ~TThread();

    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    void Resume();  // one pause fewer; none left: the worker moves
    void Suspend(); // one pause more
    int PauseCount() const;

    void Terminate();
    bool Terminated() const;
    void WaitFor(); // joins; call Terminate first unless Execute ends by itself

protected:
    virtual void Execute() = 0;

    // Runs method on the GUI thread, from its event loop, and waits for it to
    // return; rethrows what it threw. Returns at once, without running it, once
    // the worker is terminated.
    void Synchronize(const std::function<void()> &method);

    // Sleeps at least ms milliseconds unless terminated, then waits while paused.
    void Sleep(int ms);

    // Derived destructors call this first, so that Execute never outlives them.
    void Stop();

private:
    friend class TThreadPrivate; // Thread_p.h
    void Run();

    std::shared_ptr<TThreadGate> FGate;
    std::exception_ptr FFatalException;
    std::atomic<bool> FFinished{false};
    std::thread FThread;
};
