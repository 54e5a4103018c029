// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: this process as Windows shows it. Included by support/Process.h.

#include "platform/Thread.h"

#include <QString>
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

// A child's crash as QProcess reports it: the exception's status
// (0xC0000005 an access violation, 0xC0000409 an abort).
inline QString HowItCrashed(int code)
{
    return QStringLiteral("crashed with status 0x%1").arg(uint(code), 8, 16, QLatin1Char('0'));
}

// The memory this process has resident now (its working set), in KiB.
inline long ResidentKiB()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return long(counters.WorkingSetSize / 1024);
}

// A thread's description, as SetThreadDescription gave it (looked up where it
// lives: Debian 12's MinGW-w64 headers do not declare it).
inline QString ThreadDescription(HANDLE thread)
{
    using TGetThreadDescription = HRESULT(WINAPI *)(HANDLE, PWSTR *);
    static const auto getThreadDescription = reinterpret_cast<TGetThreadDescription>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR description = nullptr;
    if (!getThreadDescription || FAILED(getThreadDescription(thread, &description)) || !description)
        return {};
    const QString text = QString::fromWCharArray(description);
    LocalFree(description);
    return text;
}

// Worker threads alive now, whatever else the libraries start. A thread just
// joined can linger for a moment, so compare with QTRY_COMPARE.
inline int LiveWorkerThreads()
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (bool more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetCurrentProcessId())
            continue;
        if (const HANDLE thread = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID)) {
            count += ThreadDescription(thread) == QLatin1String(TThread::WorkerThreadName);
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return count;
}
