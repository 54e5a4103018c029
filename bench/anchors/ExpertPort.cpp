// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ExpertPort.h"

#include "PortScene.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <cmath>

TExpertPort::TExpertPort()
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    FFrames.setTimerType(Qt::PreciseTimer);
    connect(&FFrames, &QTimer::timeout, this, &TExpertPort::ShowChanges);
}

// A thread may be blocked handing its last step over: serve it until all end.
TExpertPort::~TExpertPort()
{
    for (auto &thread : FThreads)
        if (thread)
            thread->requestInterruption();
    for (auto &thread : FThreads)
        while (thread && !thread->wait(10))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void TExpertPort::Start()
{
    FFrames.start(int(std::lround(1000 / screen()->refreshRate())));
    for (int k = 1; k <= 4; ++k) {
        FThreads[k - 1].reset(QThread::create([this, k] {
            double angle = 0;
            while (!QThread::currentThread()->isInterruptionRequested()) {
                angle = TPlanetThread::NextAngle(angle, PortScene::Speed(k));
                QMetaObject::invokeMethod(
                    this, [this, k, angle] { Step(k, angle); }, Qt::BlockingQueuedConnection);
                CountStep();
                QThread::msleep(10);
            }
        }));
        FThreads[k - 1]->start();
    }
}

// The other planets are drawn again where they stood: only the moved one's
// two marks change pixels.
void TExpertPort::Step(int k, double angle)
{
    FChanged += PortScene::Mark(FPositions[k - 1]);
    Redraw(k, angle);
    FChanged += PortScene::Mark(FPositions[k - 1]);
}

void TExpertPort::ShowChanges()
{
    if (FChanged.isEmpty())
        return;
    update(FChanged);
    FChanged = QRegion();
}

void TExpertPort::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const QRect &rect : event->region())
        painter.drawImage(rect, FPicture, rect);
}
