// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Image.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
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

// Buffers that hold a pixel of the picture as the same 32 bits, once made opaque.
bool HoldsOpaqueRgb32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// What a painter's drawImage of the picture's rectangles at offset puts in a
// 32-bit buffer at one device pixel a pixel, copied row by row: a painter's
// setup costs a frame more than the copy. False, with nothing done, for a
// buffer of any other kind.
bool CopyInto(QPaintDevice &device, const QImage &picture, const QRegion &area, QPoint offset)
{
    if (device.devType() != QInternal::Image || picture.format() != QImage::Format_RGB32)
        return false;
    auto &buffer = static_cast<QImage &>(device);
    if (!HoldsOpaqueRgb32(buffer.format()) || buffer.devicePixelRatio() != 1.0 ||
        picture.devicePixelRatio() != 1.0)
        return false;
    uchar *const bits = buffer.bits(); // detached as a painter would
    for (const QRect &rect : area) {
        const QRect target = rect.translated(offset) & buffer.rect();
        const QPoint from = target.topLeft() - offset;
        for (int row = 0; row < target.height(); ++row) {
            const auto *source =
                reinterpret_cast<const QRgb *>(picture.constScanLine(from.y() + row)) + from.x();
            auto *line =
                reinterpret_cast<QRgb *>(bits + (target.y() + row) * buffer.bytesPerLine()) + target.x();
            // A 32-bit RGB pixel is opaque, whatever its top byte holds.
            std::transform(source, source + target.width(), line,
                           [](QRgb pixel) { return pixel | 0xff000000u; });
        }
    }
    return true;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(AccessibleImage), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetFrameSource(TFramePacer::FrameSourceFor(QGuiApplication::platformName()));
}

TImage::~TImage() = default;

void TImage::SetFrameSource(TFrameSource source)
{
    FPacer =
        TFramePacer::Make(source, *this, [this](TFramePacer::TPainted painted) { ShowChanges(painted); });
}

TCanvas &TImage::Canvas()
{
    if (!FCanvas)
        FCanvas = std::make_unique<TCanvas>(size(), [this](const QRect &area) { PictureChanged(area); });
    return *FCanvas;
}

// An area that overlaps one kept already is joined to it: a planet's marks
// over a frame overlap one another, and a few rectangles cost the region
// arithmetic, the repaint and the flush far less than dozens do.
void TImage::PictureChanged(const QRect &area)
{
    const auto overlapping = std::find_if(FChanges.begin(), FChanges.end(),
                                          [&area](const QRect &kept) { return kept.intersects(area); });
    if (overlapping == FChanges.end())
        FChanges.push_back(area);
    else
        *overlapping |= area;
    FPacer->RequestFrame();
}

QRegion TImage::TakeChanges()
{
    QRegion changes;
    for (const QRect &area : FChanges)
        changes += area;
    FChanges.clear();
    return changes;
}

// Painted then and there, on the pass of the event loop the frame is due in:
// a posted update would wait for another.
void TImage::ShowChanges(TFramePacer::TPainted painted)
{
    const QRegion changes = TakeChanges();
    if (painted == TFramePacer::TPainted::WholeWindow) {
        // Qt repaints a window around its opaque children: the control
        // paints all of itself, in the same pass as the rest.
        window()->update();
        repaint();
    } else if (painted == TFramePacer::TPainted::WithExposure) {
        update(changes);
    } else if (!PaintStraight(changes)) {
        repaint(changes);
    }
}

// What a repaint of the control would put in the window's buffer, put there
// directly: Qt's repaint of a child widget (an update request, its dirty
// regions, a walk of the widget tree, a painter set up for the widget) costs
// several times the drawing. Only where Qt would paint the control just so
// and at once; otherwise its repaint decides.
bool TImage::PaintStraight(const QRegion &changes)
{
    QBackingStore *store = backingStore();
    QWindow *handle = window()->windowHandle();
    const bool paintedNow = isVisible() && updatesEnabled() && handle && handle->isExposed();
    // A control in a native window of its own is flushed to that window, not this one.
    const bool inWindowsSurface = !internalWinId() && nativeParentWidget() == window();
    // Qt composes windows of other kinds, and a buffer not yet sized has no paint device.
    const bool rasterBuffer =
        handle && handle->surfaceType() == QSurface::RasterSurface && store && !store->size().isEmpty();
    if (!paintedNow || !inWindowsSurface || !rasterBuffer)
        return false;
    const QImage &picture = FCanvas->Picture();
    const QRegion shown = changes & visibleRegion() & picture.rect();
    if (shown.isEmpty())
        return true;
    const QPoint offset = mapTo(window(), QPoint());
    const QRegion inWindow = shown.translated(offset);
    store->beginPaint(inWindow);
    if (!CopyInto(*store->paintDevice(), picture, shown, offset)) {
        QPainter painter(store->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect &rect : shown)
            painter.drawImage(rect.topLeft() + offset, picture, rect);
    }
    store->endPaint();
    store->flush(inWindow, handle);
    emit PaintedStraight(shown);
    return true;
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
