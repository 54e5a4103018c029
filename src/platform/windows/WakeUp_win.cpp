// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WakeUp.h"

#include <QWinEventNotifier>
#include <windows.h>

// An auto-reset event: the wait that sees it set also clears it, and a raise
// after that sets it again for the next wait.
struct TWakeUp::TSignal
{
    HANDLE Event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    QWinEventNotifier Notifier;

    explicit TSignal(QObject &owner) : Notifier(Event, &owner) {}
    ~TSignal()
    {
        Notifier.setEnabled(false);
        CloseHandle(Event);
    }
};

TWakeUp::TWakeUp(QObject &owner, std::function<void()> woken) : FSignal(std::make_unique<TSignal>(owner))
{
    QObject::connect(&FSignal->Notifier, &QWinEventNotifier::activated, &owner,
                     [woken = std::move(woken)] { woken(); });
}

TWakeUp::~TWakeUp() = default;

void TWakeUp::Raise()
{
    SetEvent(FSignal->Event);
}
