// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: a thread held by the system, suspended. Included by support/ThreadHold.h.

#include <windows.h>

#include <pthread.h>

class THold
{
public:
    explicit THold(pthread_t thread)
        : FThread(pthread_gethandle(thread)), FHeld(SuspendThread(FThread) != DWORD(-1))
    {}
    ~THold() { Release(); }
    THold(const THold &) = delete;
    THold &operator=(const THold &) = delete;

    // SuspendThread returns once the thread is stopped.
    bool Holds() const { return FHeld; }
    void Release()
    {
        if (FHeld)
            ResumeThread(FThread);
        FHeld = false;
    }

private:
    HANDLE FThread;
    bool FHeld;
};
