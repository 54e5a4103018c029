// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Thread.h"
#include "platform/Thread_p.h"

#include "platform/WakeUp.h"
#include "platform/WorkerThreads.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// What a worker shares with the GUI thread, under a lock of its own that no
// other worker takes; queued requests keep it alive.
struct TThreadGate
{
    enum class TRequest { None, Pending, Running, Done };

    std::mutex Lock;
    std::condition_variable Changed;
    std::atomic<bool> Terminated{false};
    int PauseCount = 1;
    bool Parked = false;
    TRequest Request = TRequest::None;
    const std::function<void()> *Method = nullptr;
    std::exception_ptr RequestError;
    TRequestStats Stats;

    // Only the worker waits on Changed. Woken after the lock is let go, it
    // does not block on the lock again at once; the gate outlives the call
    // (its thread or a queued request holds it).
    void WakeWorker() { Changed.notify_one(); }

    bool Paused() const { return PauseCount > 0 && !Terminated.load(std::memory_order_relaxed); }

    // Waits while paused, with Lock held, and says so meanwhile.
    void WaitWhilePaused(std::unique_lock<std::mutex> &lock)
    {
        Parked = true;
        Changed.wait(lock, [this] { return !Paused(); });
        Parked = false;
    }
};

namespace {

// Requests to the GUI thread, in the order made, served from whatever event
// loop the GUI thread is running, a modal dialog's included.
//
// A wake-up of the system's rouses it, not a queued call: Qt's own cross-thread
// delivery works as well, but hands each wake-up over under Qt's internal
// locks, which ThreadSanitizer cannot see, so it reports every request as a
// race. Here the queue moves only under its own lock and nothing but a
// counter crosses the kernel. Lock order: a gate's, then the queue's; never
// the other way.
class TMainThreadQueue : public QObject
{
public:
    using TGatePtr = std::shared_ptr<TThreadGate>;

    static TMainThreadQueue &Instance()
    {
        static TMainThreadQueue *instance = new TMainThreadQueue(QCoreApplication::instance());
        return *instance;
    }

    // Returns whether the GUI thread must be woken: the queue was empty.
    [[nodiscard]] bool Post(TGatePtr gate) // with the gate's lock held
    {
        std::lock_guard lock(FLock);
        FQueue.push_back(std::move(gate));
        return FQueue.size() == 1;
    }

    void WakeUp() { FWakeUp.Raise(); }

    void Withdraw(const TThreadGate *gate) // with the gate's lock held
    {
        std::lock_guard lock(FLock);
        std::erase_if(FQueue, [gate](const TGatePtr &queued) { return queued.get() == gate; });
    }

    std::size_t Waiting()
    {
        std::lock_guard lock(FLock);
        return FQueue.size();
    }

private:
    explicit TMainThreadQueue(QObject *parent) : QObject(parent), FWakeUp(*this, [this] { ServeWaiting(); })
    {
        Q_ASSERT(QThread::currentThread() == parent->thread());
    }

    // Serves the requests made so far, for a slice of time at most. Those
    // made meanwhile, and those past the slice, wait for the next pass, after
    // the loop's other events, so a flood never starves input, timers or
    // painting, nor holds a frame back by more than the slice.
    void ServeWaiting()
    {
        static constexpr auto Slice = std::chrono::milliseconds(2);
        const auto until = std::chrono::steady_clock::now() + Slice;
        std::size_t waiting = Waiting();
        while (waiting-- > 0 && std::chrono::steady_clock::now() < until)
            if (TGatePtr gate = Next())
                Serve(*gate);
        if (Waiting() > 0)
            WakeUp();
    }

    // The next request to begin. A terminated worker's is passed over: its
    // worker withdraws it, or has found it gone, and nothing runs for a
    // worker told to stop.
    TGatePtr Next()
    {
        while (TGatePtr gate = PopFront()) {
            std::lock_guard lock(gate->Lock);
            if (gate->Request != TThreadGate::TRequest::Pending ||
                gate->Terminated.load(std::memory_order_relaxed))
                continue;
            gate->Request = TThreadGate::TRequest::Running;
            return gate;
        }
        return nullptr;
    }

    TGatePtr PopFront()
    {
        std::lock_guard lock(FLock);
        if (FQueue.empty())
            return nullptr;
        TGatePtr gate = std::move(FQueue.front());
        FQueue.pop_front();
        return gate;
    }

    static void Serve(TThreadGate &gate)
    {
        std::exception_ptr error;
        try {
            (*gate.Method)();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(gate.Lock);
            gate.Request = TThreadGate::TRequest::Done;
            gate.RequestError = error;
        }
        gate.WakeWorker();
    }

    TWakeUp FWakeUp;
    std::mutex FLock;
    std::deque<TGatePtr> FQueue;
};

} // namespace

TThread::TThread() : FGate(std::make_shared<TThreadGate>())
{
    TMainThreadQueue::Instance();
    FThread = std::thread([this] { Run(); });
    NameWorkerThread(FThread, WorkerThreadName);
}

TThread::~TThread()
{
    Stop();
}

void TThread::Stop()
{
    Terminate();
    WaitFor();
}

void TThread::Run()
{
    AskForFineSleeps();
    {
        std::unique_lock lock(FGate->Lock);
        FGate->WaitWhilePaused(lock);
    }
    if (!Terminated()) {
        try {
            Execute();
        } catch (...) {
            FFatalException = std::current_exception();
        }
    }
    FFinished.store(true, std::memory_order_release);
}

void TThread::Resume()
{
    bool moves = false;
    {
        std::lock_guard lock(FGate->Lock);
        moves = FGate->PauseCount > 0 && --FGate->PauseCount == 0;
    }
    if (moves)
        FGate->WakeWorker();
}

void TThread::Suspend()
{
    std::lock_guard lock(FGate->Lock);
    ++FGate->PauseCount;
}

int TThread::PauseCount() const
{
    std::lock_guard lock(FGate->Lock);
    return FGate->PauseCount;
}

void TThread::Terminate()
{
    {
        std::lock_guard lock(FGate->Lock);
        FGate->Terminated.store(true, std::memory_order_release);
    }
    FGate->WakeWorker();
}

TRequestStats TThreadPrivate::RequestStats(const TThread &worker)
{
    std::lock_guard lock(worker.FGate->Lock);
    return worker.FGate->Stats;
}

bool TThreadPrivate::Parked(const TThread &worker)
{
    std::lock_guard lock(worker.FGate->Lock);
    return worker.FGate->Parked;
}

std::size_t TThreadPrivate::WaitingRequests()
{
    return TMainThreadQueue::Instance().Waiting();
}

bool TThread::Terminated() const
{
    return FGate->Terminated.load(std::memory_order_acquire);
}

void TThread::WaitFor()
{
    if (FThread.joinable())
        FThread.join();
}

bool TThreadPrivate::Finished(const TThread &worker)
{
    return worker.FFinished.load(std::memory_order_acquire);
}

std::exception_ptr TThreadPrivate::FatalException(const TThread &worker)
{
    return Finished(worker) ? worker.FFatalException : nullptr;
}

void TThread::Synchronize(const std::function<void()> &method)
{
    using TRequest = TThreadGate::TRequest;
    std::unique_lock lock(FGate->Lock);
    if (Terminated())
        return;
    FGate->Request = TRequest::Pending;
    FGate->Method = &method;
    const auto asked = std::chrono::steady_clock::now();
    if (TMainThreadQueue::Instance().Post(FGate)) {
        // The GUI thread, woken, takes this lock soon: not held meanwhile.
        lock.unlock();
        TMainThreadQueue::Instance().WakeUp();
        lock.lock();
    }
    FGate->Changed.wait(lock, [this] {
        return FGate->Request == TRequest::Done || (FGate->Request == TRequest::Pending && Terminated());
    });
    if (FGate->Request == TRequest::Pending) {
        TMainThreadQueue::Instance().Withdraw(FGate.get());
    } else {
        ++FGate->Stats.Served;
        FGate->Stats.Waited += std::chrono::steady_clock::now() - asked;
    }
    FGate->Request = TRequest::None;
    FGate->Method = nullptr;
    if (auto error = std::exchange(FGate->RequestError, nullptr))
        std::rethrow_exception(error);
}

void TThread::Sleep(int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::unique_lock lock(FGate->Lock);
    FGate->Changed.wait_until(lock, deadline, [this] { return Terminated(); });
    FGate->WaitWhilePaused(lock);
}
