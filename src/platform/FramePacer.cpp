// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FramePacer.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

TFramePacer::TFramePacer(QWidget &surface, TShow show) : FSurface(surface), FShow(std::move(show)) {}

TFramePacer::~TFramePacer() = default;

void TFramePacer::RequestFrame()
{
    if (!Pending() && !FStopped)
        AwaitFrame();
}

void TFramePacer::Stop()
{
    FStopped = true;
    StopWaiting();
}

void TFramePacer::Show(TPainted painted)
{
    if (!FStopped)
        FShow(painted);
}

std::chrono::nanoseconds TFramePacer::FramePeriod() const
{
    return PeriodAt(FSurface.screen() ? FSurface.screen()->refreshRate() : 0);
}

std::chrono::nanoseconds TFramePacer::PeriodAt(qreal hertz)
{
    return std::chrono::nanoseconds(qRound64(1e9 / (hertz > 1 ? hertz : 60)));
}

TTimerPacer::TTimerPacer(QWidget &surface, TShow show) : TFramePacer(surface, std::move(show))
{
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTimerPacer::FrameDue);
}

TTimerPacer::TClock::time_point TTimerPacer::NextFrameDue(TClock::time_point lastDue, TClock::time_point now,
                                                          std::chrono::nanoseconds period)
{
    const TClock::time_point due = lastDue + period;
    return now - due >= period ? now : due;
}

std::chrono::milliseconds TTimerPacer::TimerWait(TClock::duration untilDue)
{
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(untilDue, TClock::duration::zero()));
}

void TTimerPacer::AwaitFrame()
{
    const TClock::time_point now = TClock::now();
    FDue = NextFrameDue(FLastDue, now, FramePeriod());
    FTimer.start(TimerWait(FDue - now));
}

void TTimerPacer::FrameDue()
{
    FLastDue = FDue;
    Show(TPainted::Changes);
}

TRequestedFramePacer::TRequestedFramePacer(QWidget &surface, TShow show)
    : TFramePacer(surface, std::move(show))
{
    FWatchdog.setSingleShot(true);
    connect(&FWatchdog, &QTimer::timeout, this, [this] { FrameDue(TPainted::Changes); });
}

// A surface with no window yet has nothing to ask: the watchdog alone paces it.
void TRequestedFramePacer::AwaitFrame()
{
    FWatchdog.start(std::chrono::ceil<std::chrono::milliseconds>(FramePeriod() * Patience));
    QWindow *frameWindow = Surface().window()->windowHandle();
    if (!frameWindow)
        return;
    if (FFrameWindow != frameWindow) {
        frameWindow->installEventFilter(this);
        FFrameWindow = frameWindow;
    }
    Asking(*frameWindow);
    frameWindow->requestUpdate();
}

QWindow *TRequestedFramePacer::FrameWindow() const
{
    return FFrameWindow;
}

void TRequestedFramePacer::StopWaiting()
{
    FWatchdog.stop();
    FShowQueued = false;
}

void TRequestedFramePacer::FrameDue(TPainted painted)
{
    FWatchdog.stop();
    FShowQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this, painted] {
            FShowQueued = false;
            Show(AsShown(painted));
        },
        Qt::QueuedConnection);
}
