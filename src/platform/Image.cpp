#include "platform/Image.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

// Assistive technologies see the control as the animation it shows.
QAccessibleInterface *AccessibleImage(const QString &className, QObject *object)
{
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Animation);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent)
    : QWidget(parent), FFrameSource(FrameSourceFor(QGuiApplication::platformName()))
{
    static const bool accessible = (QAccessible::installFactory(AccessibleImage), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FFrameTimer.setSingleShot(true);
    FFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FFrameTimer, &QTimer::timeout, this, &TImage::ShowChanges);
    FCompositorWatchdog.setSingleShot(true);
    connect(&FCompositorWatchdog, &QTimer::timeout, this, [this] { CompositorFrameDue(TPainted::Changes); });
}

TImage::~TImage() = default;

TImage::TFrameSource TImage::FrameSourceFor(const QString &platformName)
{
    return platformName.startsWith(QLatin1String("wayland")) ? TFrameSource::Compositor : TFrameSource::Timer;
}

TCanvas &TImage::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(size(), [this](const QRect &area) { PictureChanged(area); });
    return *FCanvas;
}

void TImage::PictureChanged(const QRect &area)
{
    FDirty += area;
    if (!FramePending() && !FFramesStopped)
        ScheduleFrame();
}

void TImage::StopFrames()
{
    FFramesStopped = true;
    FFrameTimer.stop();
    FCompositorWatchdog.stop();
}

std::chrono::nanoseconds TImage::FramePeriod() const
{
    return PeriodAt(screen() ? screen()->refreshRate() : 0);
}

std::chrono::nanoseconds TImage::PeriodAt(qreal hertz)
{
    return std::chrono::nanoseconds(qRound64(1e9 / (hertz > 1 ? hertz : 60)));
}

TImage::TClock::time_point TImage::NextFrameDue(TClock::time_point lastDue, TClock::time_point now,
                                                std::chrono::nanoseconds period)
{
    const TClock::time_point due = lastDue + period;
    return now - due >= period ? now : due;
}

std::chrono::milliseconds TImage::TimerWait(TClock::duration untilDue)
{
    return std::chrono::ceil<std::chrono::milliseconds>(std::max(untilDue, TClock::duration::zero()));
}

void TImage::ScheduleFrame()
{
    QWindow *frameWindow = window()->windowHandle();
    if (FFrameSource == TFrameSource::Compositor && frameWindow)
        AwaitCompositorFrame(*frameWindow);
    else
        StartFrameTimer();
}

void TImage::StartFrameTimer()
{
    const TClock::time_point now = TClock::now();
    FDue = NextFrameDue(FLastDue, now, FramePeriod());
    FFrameTimer.start(TimerWait(FDue - now));
}

// The compositor says when it wants the next frame. Its answer may never come
// (a window it hid, or a callback so late that Qt gave up on it), so the
// changes are shown without it after a few periods, which also lets the
// compositor's next callback through.
void TImage::AwaitCompositorFrame(QWindow &frameWindow)
{
    if (FFrameWindow != &frameWindow) {
        frameWindow.installEventFilter(this);
        FFrameWindow = &frameWindow;
    }
    if (!FBufferShape)
        FBufferShape = BufferShapeOf(frameWindow);
    FCompositorWatchdog.start(
        std::chrono::ceil<std::chrono::milliseconds>(FramePeriod() * CompositorPatience));
    frameWindow.requestUpdate();
}

TImage::TBufferShape TImage::BufferShapeOf(const QWindow &window)
{
    return {window.frameMargins(), window.devicePixelRatio()};
}

bool TImage::eventFilter(QObject *watched, QEvent *event)
{
    auto *frameWindow = qobject_cast<QWindow *>(watched);
    if (!AwaitingCompositorFrame() || !frameWindow)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::UpdateRequest) {
        // Requests for frames are merged: one that finds a new buffer was
        // Qt's own too, whoever asked first, and all of the buffer must be
        // painted. Otherwise the control asked for this frame only to show
        // its own changes, not the whole window, menu bar and all.
        const TBufferShape shape = BufferShapeOf(*frameWindow);
        const bool newBuffer = shape != FBufferShape;
        FBufferShape = shape;
        CompositorFrameDue(newBuffer ? TPainted::WholeWindow : TPainted::Changes);
        return true;
    }
    // Shown again after being hidden, a window may never get the frame it
    // asked for before: Qt forgets to deliver it, and asks for no other.
    if (event->type() == QEvent::Expose && frameWindow->isExposed())
        CompositorFrameDue(TPainted::Changes);
    return QWidget::eventFilter(watched, event);
}

// The compositor's frame is painted on the next pass of the event loop, then
// and there: inside the frame's own delivery it costs Qt 6.4 several times
// the CPU, and after a posted update Qt 6.8 and later commit nothing more
// while the drawings keep coming.
void TImage::CompositorFrameDue(TPainted painted)
{
    FCompositorWatchdog.stop();
    FDue = TClock::now();
    QMetaObject::invokeMethod(
        this, [this, painted] { PaintChanges(painted); }, Qt::QueuedConnection);
}

void TImage::PaintChanges(TPainted painted)
{
    if (FFramesStopped)
        return;
    const QRegion changes = TakeChanges();
    if (painted == TPainted::WholeWindow) {
        // Qt repaints a window around its opaque children: the control
        // paints all of itself, in the same pass as the rest.
        window()->update();
        repaint();
    } else {
        repaint(changes);
    }
}

void TImage::ShowChanges()
{
    update(TakeChanges());
}

QRegion TImage::TakeChanges()
{
    FLastDue = FDue;
    return std::exchange(FDirty, QRegion());
}

void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QRegion background = event->region();
    if (FCanvas) {
        const QRect shown = event->rect() & FCanvas->Picture().rect();
        painter.drawImage(shown.topLeft(), FCanvas->Picture(), shown);
        background -= FCanvas->Picture().rect();
    }
    for (const QRect &rect : background)
        painter.fillRect(rect, QColor::fromRgb(ColorToRgb(clBtnFace, &palette())));
}
