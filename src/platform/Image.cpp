#include "platform/Image.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// Assistive technologies see the control as the animation it shows.
QAccessibleInterface *AccessibleImage(const QString &className, QObject *object)
{
    if (className == QLatin1String("TImage") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Animation);
    return nullptr;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(AccessibleImage), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FFrameTimer.setSingleShot(true);
    FFrameTimer.setTimerType(Qt::PreciseTimer);
    connect(&FFrameTimer, &QTimer::timeout, this, &TImage::ShowChanges);
}

TImage::~TImage() = default;

TCanvas &TImage::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(size(), [this](const QRect &area) { PictureChanged(area); });
    return *FCanvas;
}

void TImage::PictureChanged(const QRect &area)
{
    FDirty += area;
    if (!FramePending())
        ScheduleFrame();
}

std::chrono::nanoseconds TImage::FramePeriod() const
{
    const qreal hertz = screen() ? screen()->refreshRate() : 0;
    return std::chrono::nanoseconds(qRound64(1e9 / (hertz > 1 ? hertz : 60)));
}

TImage::TClock::time_point TImage::NextFrameDue(TClock::time_point lastDue, TClock::time_point now,
                                                std::chrono::nanoseconds period)
{
    const TClock::time_point due = lastDue + period;
    return now - due >= period ? now : due;
}

// Wayland's compositor says when it wants the next frame; elsewhere a timer
// keeps the beat of the screen's refresh.
void TImage::ScheduleFrame()
{
    QWindow *frameWindow = window()->windowHandle();
    if (frameWindow && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        frameWindow->installEventFilter(this);
        FAwaitingPlatformFrame = true;
        frameWindow->requestUpdate();
        return;
    }
    const TClock::time_point now = TClock::now();
    FDue = NextFrameDue(FLastDue, now, FramePeriod());
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(std::max(FDue - now, TClock::duration::zero()));
    FFrameTimer.start(wait);
}

bool TImage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::UpdateRequest && FAwaitingPlatformFrame) {
        FAwaitingPlatformFrame = false;
        FDue = TClock::now();
        ShowChanges();
    }
    return QWidget::eventFilter(watched, event);
}

void TImage::ShowChanges()
{
    update(FDirty);
    FDirty = QRegion();
    FLastDue = FDue;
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
