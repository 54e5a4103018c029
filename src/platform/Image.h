#pragma once
// The image control: owns a canvas whose picture comes into being at the first
// use with the control's size at that moment, and shows it pixel for pixel at
// its top-left corner. Drawings are collected and shown once a frame of the
// screen the control is on, only where they changed.

#include "platform/Canvas.h"

#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

class TImage : public QWidget
{
    Q_OBJECT

public:
    using TClock = std::chrono::steady_clock;

    // What says when a frame is due: a timer on the screen's refresh, or the
    // compositor's frame callbacks (Wayland).
    enum class TFrameSource { Timer, Compositor };
    static TFrameSource FrameSourceFor(const QString &platformName);

    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TCanvas &Canvas();
    bool HasPicture() const { return FCanvas != nullptr; }

    // The platform's own by default; tests pace a control the other way too.
    TFrameSource FrameSource() const { return FFrameSource; }
    void SetFrameSource(TFrameSource source) { FFrameSource = source; }

    // No frame is waited for from now on; drawings made later are kept, not shown.
    void StopFrames();

    // True while drawings wait for their frame; nothing wakes up otherwise.
    bool FramePending() const { return FFrameTimer.isActive() || AwaitingCompositorFrame(); }

    // The refresh period of the screen the control is on now.
    std::chrono::nanoseconds FramePeriod() const;
    // The period at a refresh rate; 60 Hz where a screen reports none.
    static std::chrono::nanoseconds PeriodAt(qreal hertz);

    // When the next frame falls due: one period after the last one fell due,
    // so that frames stay evenly spaced while drawings keep coming; after an
    // idle spell of more than a period, at once, in a new phase.
    static TClock::time_point NextFrameDue(TClock::time_point lastDue, TClock::time_point now,
                                           std::chrono::nanoseconds period);
    // The timer's wait for a frame due that far ahead: whole milliseconds,
    // rounded up so that a frame never comes early.
    static std::chrono::milliseconds TimerWait(TClock::duration untilDue);

    // How long a frame the compositor was asked for may keep the changes back
    // before they are shown without it, in frame periods.
    static constexpr int CompositorPatience = 6;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PictureChanged(const QRect &area);
    void ScheduleFrame();
    void StartFrameTimer();
    void AwaitCompositorFrame(QWindow &frameWindow);
    enum class TPainted { Changes, WholeWindow };
    void CompositorFrameDue(TPainted painted);
    void ShowChanges();
    void PaintChanges(TPainted painted);
    QRegion TakeChanges();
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
    // The watchdog runs exactly while a compositor frame is awaited.
    bool AwaitingCompositorFrame() const { return FCompositorWatchdog.isActive(); }

    std::unique_ptr<TCanvas> FCanvas;
    QRegion FDirty;
    TFrameSource FFrameSource;
    QTimer FFrameTimer;
    QTimer FCompositorWatchdog;
    TClock::time_point FLastDue;
    TClock::time_point FDue;
    // The buffer the window had at the last frame; at first, the one Qt
    // painted whole when the window was shown.
    std::optional<TBufferShape> FBufferShape;
    // The window whose frames the control watches, once it has awaited one.
    QPointer<QWindow> FFrameWindow;
    bool FFramesStopped = false;
};
