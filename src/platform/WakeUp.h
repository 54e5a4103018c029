// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A wake-up for the GUI thread that any thread may raise: whatever event loop
// the GUI thread runs, a modal dialog's included, calls back once for one or
// more raises. Only a counter of the system's crosses between the threads
// (an eventfd on Linux, an event object on Windows), never Qt's own queue,
// whose locks ThreadSanitizer cannot see into.

#include <functional>
#include <memory>

class QObject;

class TWakeUp
{
public:
    // Made on the GUI thread; the notifier it watches with is owner's child.
    TWakeUp(QObject &owner, std::function<void()> woken);
    ~TWakeUp();

    TWakeUp(const TWakeUp &) = delete;
    TWakeUp &operator=(const TWakeUp &) = delete;

    void Raise(); // from any thread

private:
    struct TSignal; // the system's part
    std::unique_ptr<TSignal> FSignal;
};
