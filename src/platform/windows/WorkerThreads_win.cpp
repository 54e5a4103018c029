// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WorkerThreads.h"

#include <QString>
#include <windows.h>

#include <pthread.h>
#include <timeapi.h>

// Windows 10 1607 has SetThreadDescription; Debian 12's MinGW-w64 headers
// (10.0) do not declare it, so it is looked up where it lives.
void NameWorkerThread(std::thread &thread, const char *name)
{
    using TSetThreadDescription = HRESULT(WINAPI *)(HANDLE, PCWSTR);
    static const auto setThreadDescription = reinterpret_cast<TSetThreadDescription>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    if (!setThreadDescription)
        return;
    const QString description = QString::fromLatin1(name);
    setThreadDescription(pthread_gethandle(thread.native_handle()),
                         reinterpret_cast<PCWSTR>(description.utf16()));
}

// Windows wakes a sleeping thread on its clock's tick, every 15.6 ms unless a
// process asks for a finer one; one ask holds for the process's life.
void AskForFineSleeps()
{
    static const bool asked = timeBeginPeriod(1) == TIMERR_NOERROR;
    Q_UNUSED(asked);
}
