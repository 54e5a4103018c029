// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WorkerThreads.h"

#include <pthread.h>
#include <sys/prctl.h>

void NameWorkerThread(std::thread &thread, const char *name)
{
    pthread_setname_np(thread.native_handle(), name);
}

// Linux stretches every short sleep by the thread's timer slack, 50 us unless asked.
void AskForFineSleeps()
{
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
}
