// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frame pacing: says when the drawings collected on a surface may be shown,
// at most once a frame of the screen it is on. Every system has the timer on
// the screen's refresh (X11, Windows); a protocol that paces frames itself
// has a pacer in its own folder, on the frames its platform plugin answers
// (Wayland's compositor, wayland/; the browser's animation frames, wasm/).
// Which one a surface gets is the live protocol's (MakeFramePacer,
// DisplayProtocol.h). The pacer touches no picture; it only calls back when
// to show.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

class QWidget;
class QWindow;

class TFramePacer : public QObject
{
public:
    using TClock = std::chrono::steady_clock;

    // What a frame must paint: the surface's changes, or the whole window
    // (its buffer was made anew and Qt asked for all of it); or the changes
    // only marked for the repaint Qt is about to make of the exposed window,
    // which shows them in the same commit.
    enum class TPainted { Changes, WholeWindow, WithExposure };
    using TShow = std::function<void(TPainted)>;

    ~TFramePacer() override;

    // Asks for a frame unless one is pending; show is called, from the event
    // loop, once it is due.
    void RequestFrame();
    // True while a frame is awaited or due to be shown; nothing wakes up otherwise.
    virtual bool Pending() const = 0;
    // No frame from now on, not even one already due.
    void Stop();

    // The refresh period of the screen the surface is on now.
    std::chrono::nanoseconds FramePeriod() const;
    // The period at a refresh rate; 60 Hz where a screen reports none.
    static std::chrono::nanoseconds PeriodAt(qreal hertz);

protected:
    TFramePacer(QWidget &surface, TShow show);
    virtual void AwaitFrame() = 0;
    virtual void StopWaiting() = 0;
    void Show(TPainted painted);
    QWidget &Surface() const { return FSurface; }

private:
    QWidget &FSurface;
    TShow FShow;
    bool FStopped = false;
};

// Frames on the beat of the screen's refresh.
class TTimerPacer : public TFramePacer
{
public:
    TTimerPacer(QWidget &surface, TShow show);
    bool Pending() const override { return FTimer.isActive(); }

    // When the next frame falls due: one period after the last one fell due,
    // so that frames stay evenly spaced while drawings keep coming; after an
    // idle spell of more than a period, at once, in a new phase.
    static TClock::time_point NextFrameDue(TClock::time_point lastDue, TClock::time_point now,
                                           std::chrono::nanoseconds period);
    // The timer's wait for a frame due that far ahead: whole milliseconds,
    // rounded up so that a frame never comes early.
    static std::chrono::milliseconds TimerWait(TClock::duration untilDue);

protected:
    void AwaitFrame() override;
    void StopWaiting() override { FTimer.stop(); }

private:
    void FrameDue();

    QTimer FTimer;
    TClock::time_point FLastDue;
    TClock::time_point FDue;
};

// Frames when the window's platform plugin answers QWindow::requestUpdate,
// with a watchdog for the answer that never comes (a window the compositor
// shows nowhere, a page in a background tab): after a few periods the changes
// are shown without it. Each protocol's pacer says when its answer has come,
// from the frame window's events, which it filters.
class TRequestedFramePacer : public TFramePacer
{
public:
    bool Pending() const override { return Awaited() || FShowQueued; }

    // How long a frame asked for may keep the changes back before they are
    // shown without it, in frame periods.
    static constexpr int Patience = 6;

protected:
    TRequestedFramePacer(QWidget &surface, TShow show);
    void AwaitFrame() override;
    void StopWaiting() override;
    bool Awaited() const { return FWatchdog.isActive(); }
    // Shown now, not at the frame.
    void StopAwaiting() { FWatchdog.stop(); }
    // The frame is due: shown on the loop's next pass, then and there. It
    // shows every change made meanwhile, so those ask for no frame of their
    // own: a watchdog started then would run out a few periods after this
    // frame, however busy the machine kept it, and show the next without the
    // platform.
    void FrameDue(TPainted painted);
    // The window whose frames are asked for, once one was.
    QWindow *FrameWindow() const;
    // A frame is about to be asked of the window.
    virtual void Asking(QWindow &frameWindow) { Q_UNUSED(frameWindow) }
    // What a frame due must paint, where the plugin needs more than was asked.
    virtual TPainted AsShown(TPainted painted) const { return painted; }

private:
    // Runs exactly while a frame is awaited.
    QTimer FWatchdog;
    bool FShowQueued = false;
    QPointer<QWindow> FFrameWindow;
};
