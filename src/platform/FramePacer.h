// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Frame pacing: says when the drawings collected on a surface may be shown,
// at most once a frame of the screen it is on. Two ways: a timer on the
// screen's refresh (X11 and the rest), or the compositor's frame callbacks
// (Wayland). The pacer touches no picture; it only calls back when to show.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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

    // What says when a frame is due: a timer on the screen's refresh, or the
    // compositor's frame callbacks (Wayland).
    enum class TFrameSource { Timer, Compositor };
    static TFrameSource FrameSourceFor(const QString &platformName);
    static std::unique_ptr<TFramePacer> Make(TFrameSource source, QWidget &surface, TShow show);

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

// Frames when the compositor asks for them, with a watchdog for the one that
// never comes.
class TCompositorPacer : public TFramePacer
{
public:
    TCompositorPacer(QWidget &surface, TShow show);
    bool Pending() const override { return Awaited() || FShowQueued; }

    // How long a frame the compositor was asked for may keep the changes back
    // before they are shown without it, in frame periods.
    static constexpr int Patience = 6;

protected:
    void AwaitFrame() override;
    void StopWaiting() override
    {
        FWatchdog.stop();
        FShowQueued = false;
    }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Awaited() const { return FWatchdog.isActive(); }
    void FrameDue(TPainted painted);
    void Watch(QWindow &frameWindow);
    // What the window's buffer is made for. When it changes (title bar on or
    // off, a new scale), Qt makes a new buffer and asks for a frame of its own
    // to fill all of it.
    struct TBufferShape
    {
        QMargins Margins;
        qreal Ratio = 0;
        bool operator==(const TBufferShape &) const = default;
    };
    static TBufferShape BufferShapeOf(const QWindow &window);

    // Runs exactly while a frame is awaited.
    QTimer FWatchdog;
    // A frame is due and waits for the loop's next pass. It shows every change
    // made meanwhile, so those ask for no frame of their own: a watchdog
    // started then would run out a few periods after this frame, however busy
    // the machine kept it, and show the next without the compositor.
    bool FShowQueued = false;
    // The buffer the window had at the last frame; at first, the one Qt
    // painted whole when the window was shown.
    std::optional<TBufferShape> FBufferShape;
    // The window whose frames are watched, once one was awaited.
    QPointer<QWindow> FFrameWindow;
};
