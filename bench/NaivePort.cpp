// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "NaivePort.h"

#include "Unit1.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <chrono>

namespace {

constexpr std::array<QRgb, 4> Colors{0xFFFF0000, 0xFF008000, 0xFF0000FF, 0xFF000000};
constexpr QPoint Center(431, 294);

} // namespace

TNaivePort::TNaivePort() : FPicture(862, 589, QImage::Format_RGB32)
{
    FPicture.fill(Qt::white);
    QPainter painter(&FPicture);
    painter.setPen(Qt::yellow);
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(Center.x() - 20, Center.y() - 20, 39, 39);
    for (int k = 1; k <= 4; ++k)
        FPositions[k - 1] = Center + QPoint(58 * k, 0);
    resize(FPicture.size());
}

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
                angle = TPlanetThread::NextAngle(angle, k / 10.0);
                QMetaObject::invokeMethod(
                    this, [this, k, angle] { Step(k, angle); }, Qt::BlockingQueuedConnection);
                ++FSteps;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            --FRunning;
        });
}

void TNaivePort::Step(int k, double angle)
{
    QRegion changed;
    for (const QPoint &at : FPositions)
        changed += QRect(at - QPoint(3, 3), QSize(6, 6));
    PaintDiscs(true);
    FPositions[k - 1] = TPlanetThread::Position(angle, 58.0 * k, Center);
    PaintDiscs(false);
    changed += QRect(FPositions[k - 1] - QPoint(3, 3), QSize(6, 6));
    update(changed);
}

void TNaivePort::PaintDiscs(bool erase)
{
    QPainter painter(&FPicture);
    for (int k = 1; k <= 4; ++k) {
        const QColor color = erase ? QColor(Qt::white) : QColor::fromRgb(Colors[k - 1]);
        painter.setPen(color);
        painter.setBrush(color);
        painter.drawEllipse(QRect(FPositions[k - 1] - QPoint(3, 3), QSize(5, 5)));
    }
}

void TNaivePort::paintEvent(QPaintEvent *event)
{
    QPainter(this).drawImage(event->rect(), FPicture, event->rect());
}
