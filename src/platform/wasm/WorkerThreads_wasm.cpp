// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WorkerThreads.h"

#include <emscripten/threading.h>

// The name shows in the browser's developer tools.
void NameWorkerThread(std::thread &thread, const char *name)
{
    emscripten_set_thread_name(thread.native_handle(), name);
}

// A browser's worker sleeps on Atomics.wait, which keeps no coarser tick.
void AskForFineSleeps() {}
