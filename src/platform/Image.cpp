#include "platform/Image.h"

#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>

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
    FFrameTimer.setInterval(FrameIntervalMs);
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
    if (!FFrameTimer.isActive())
        FFrameTimer.start();
}

void TImage::ShowChanges()
{
    update(FDirty);
    FDirty = QRegion();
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
