// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NaivePort.h"

#include "PortScene.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <chrono>

// A thread may be blocked handing its last step over: serve it until all end.
TNaivePort::~TNaivePort()
{
    FStop = true;
    while (FRunning > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (std::thread &thread : FThreads)
        if (thread.joinable())
            thread.join();
}

void TNaivePort::Start()
{
    FRunning = 4;
    for (int k = 1; k <= 4; ++k)
        FThreads[k - 1] = std::thread([this, k] {
            double angle = 0;
            while (!FStop) {
                angle = TPlanetThread::NextAngle(angle, PortScene::Speed(k));
                QMetaObject::invokeMethod(
                    this, [this, k, angle] { Step(k, angle); }, Qt::BlockingQueuedConnection);
                CountStep();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            --FRunning;
        });
}

void TNaivePort::Step(int k, double angle)
{
    QRegion changed;
    for (const QPoint &at : FPositions)
        changed += PortScene::Mark(at);
    Redraw(k, angle);
    changed += PortScene::Mark(FPositions[k - 1]);
    update(changed);
}

void TNaivePort::paintEvent(QPaintEvent *event)
{
    QPainter(this).drawImage(event->rect(), FPicture, event->rect());
}
