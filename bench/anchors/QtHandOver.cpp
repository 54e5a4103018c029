// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtHandOver.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

TQtHandOver::TQtHandOver()
{
    resize(862, 589);
    FRunning = 4;
    for (int k = 0; k < 4; ++k)
        FWorkers.emplace_back([this] {
            while (!FStop.load()) {
                QMetaObject::invokeMethod(
                    this, [] {}, Qt::BlockingQueuedConnection);
                ++FSteps;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            --FRunning;
        });
}

// A worker may be waiting on its call: the GUI thread runs the calls posted
// until every worker has seen the stop.
TQtHandOver::~TQtHandOver()
{
    FStop = true;
    while (FRunning > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (std::thread &worker : FWorkers)
        worker.join();
}

TRun MeasureQtHandOver(std::chrono::milliseconds time)
{
    TQtHandOver handOver;
    ShowExposed(handOver);
    return Measure({[&] { return handOver.Steps(); }}, nullptr, time);
}
