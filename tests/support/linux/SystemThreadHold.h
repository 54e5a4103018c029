// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: a thread held inside a signal handler. Included by support/ThreadHold.h.

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>

// Parks the given thread inside a SIGUSR1 handler: the constructor installs the handler and
// signals the thread, the handler posts Held and then sleeps on Released. Holds waits for the
// first, Release posts the second. The handler and Current belong to the whole process, so one
// hold must end before the next begins.
class THold
{
public:
    explicit THold(pthread_t thread)
    {
        sem_init(&Held, 0, 0);
        sem_init(&Released, 0, 0);
        Current = this;
        struct sigaction action = {};
        action.sa_handler = [](int) {
            sem_post(&Current->Held);
            // sem_wait also returns when another signal interrupts it; the loop then waits again,
            // until Release has posted.
            while (sem_wait(&Current->Released) != 0) {
            }
        };
        sigaction(SIGUSR1, &action, &FFormer);
        pthread_kill(thread, SIGUSR1);
    }
    ~THold()
    {
        Release();
        sigaction(SIGUSR1, &FFormer, nullptr);
    }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;

    bool Holds()
    {
        timespec deadline;
        clock_gettime(CLOCK_REALTIME, &deadline);
        deadline.tv_sec += 20;
        return sem_timedwait(&Held, &deadline) == 0;
    }
    void Release()
    {
        if (!FReleased)
            sem_post(&Released);
        FReleased = true;
    }

private:
    static inline THold *Current = nullptr;
    sem_t Held;
    sem_t Released;
    struct sigaction FFormer;
    bool FReleased = false;
};
