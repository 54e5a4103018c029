// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/WakeUp.h"

#include <QMetaObject>
#include <QObject>
#include <atomic>

// The browser's page has no counter a notifier could watch: a raise posts one
// call to the owner, which Qt's event dispatcher hands to the browser's event
// loop, and no other is posted until that one has begun.
struct TWakeUp::TSignal
{
    QObject &Owner;
    std::function<void()> Woken;
    std::atomic<bool> Posted = false;
};

TWakeUp::TWakeUp(QObject &owner, std::function<void()> woken)
    : FSignal(std::make_unique<TSignal>(owner, std::move(woken)))
{}

TWakeUp::~TWakeUp() = default;

void TWakeUp::Raise()
{
    if (FSignal->Posted.exchange(true))
        return;
    // Posted to the owner, so a call still queued when it goes is dropped with it.
    QMetaObject::invokeMethod(
        &FSignal->Owner,
        [signal = FSignal.get()] {
            signal->Posted = false;
            signal->Woken();
        },
        Qt::QueuedConnection);
}
