#include "platform/Image.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

TImage::TImage(QWidget *parent) : QWidget(parent)
{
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

// The picture keeps one byte a pixel. Only what is to be painted is turned
// into colour, in bands small enough that Qt does it on this thread.
void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QRegion background = event->region();
    if (FCanvas) {
        const QImage &picture = FCanvas->Picture();
        for (const QRect &rect : event->region()) {
            const QRect shown = rect & picture.rect();
            for (int y = shown.top(); y <= shown.bottom(); y += PaintBandRows) {
                const QRect band(shown.left(), y, shown.width(),
                                 std::min(PaintBandRows, shown.bottom() + 1 - y));
                painter.drawImage(band.topLeft(), picture.copy(band));
            }
        }
        background -= picture.rect();
    }
    for (const QRect &rect : background)
        painter.fillRect(rect, QColor::fromRgb(ColorToRgb(clBtnFace, &palette())));
}
