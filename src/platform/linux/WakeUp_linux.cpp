// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WakeUp.h"

#include <QSocketNotifier>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

struct TWakeUp::TSignal
{
    int Counter = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    QSocketNotifier Notifier;

    explicit TSignal(QObject &owner) : Notifier(Counter, QSocketNotifier::Read, &owner) {}
    ~TSignal() { close(Counter); }

    void Clear()
    {
        std::uint64_t count;
        [[maybe_unused]] const auto read = ::read(Counter, &count, sizeof count);
    }
};

TWakeUp::TWakeUp(QObject &owner, std::function<void()> woken) : FSignal(std::make_unique<TSignal>(owner))
{
    QObject::connect(&FSignal->Notifier, &QSocketNotifier::activated, &owner,
                     [this, woken = std::move(woken)] {
                         FSignal->Clear();
                         woken();
                     });
}

TWakeUp::~TWakeUp() = default;

void TWakeUp::Raise()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(FSignal->Counter, &one, sizeof one);
}
