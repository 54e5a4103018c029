// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Image.h"

#include "platform/DevicePixels.h"
#include "platform/DisplayProtocol.h"

#include <QAccessibleWidget>
#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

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

// The 32-bit buffer, at any scale, that the picture's pixels are copied
// into as blocks of whole device pixels; none for a buffer of any other
// kind, which a painter is given instead.
QImage *BlockBuffer(QPaintDevice &device)
{
    if (device.devType() != QInternal::Image)
        return nullptr;
    auto &buffer = static_cast<QImage &>(device);
    return HoldsOpaqueRgb32(buffer.format()) ? &buffer : nullptr;
}

// The picture's rectangles into a buffer as blocks, the picture's origin at
// the window's logical point origin; blocks are written only inside clip, in
// device pixels.
void PaintBlocks(QImage &buffer, const QImage &picture, const QRegion &pictured, QPoint origin,
                 const QRegion &clip)
{
    for (const QRect &bounds : clip)
        for (const QRect &rect : pictured)
            CopyBlocks(buffer, picture, rect, origin, buffer.devicePixelRatio(), bounds);
}

// The same of the background, where the control is larger than its picture.
void PaintBackground(QImage &buffer, const QRegion &beyond, QPoint origin, QRgb color, const QRegion &clip)
{
    for (const QRect &bounds : clip)
        for (const QRect &rect : beyond)
            FillBlocks(buffer, rect.translated(origin), color, buffer.devicePixelRatio(), bounds);
}

// Qt's painter, for buffers of other kinds: at a scale that is not whole its
// smooth scaling (Qt 6.8 and later turn it on there) would blend the marks'
// edges with their neighbours.
void PaintWithPainter(QPaintDevice &device, const QImage &picture, const QRegion &area, QPoint origin)
{
    QPainter painter(&device);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect &rect : area)
        painter.drawImage(rect.topLeft() + origin, picture, rect);
}

// Whether a painter's transform puts the control's logical pixels at offset
// in a window's buffer of that scale, to within a quarter of a device pixel
// across the whole control: Qt keeps the scale in single precision (at 1.1
// the transform reads 1.09999084), never quite the buffer's. Any other
// target (another offset, another scale) is a device pixel off or more.
bool PaintsInWindowAt(const QTransform &transform, QPoint offset, qreal scale, const QRect &control)
{
    constexpr qreal Tolerance = 0.25;
    if (transform.type() > QTransform::TxScale)
        return false;
    for (const QPoint corner : {control.topLeft(), control.bottomRight() + QPoint(1, 1)}) {
        const QPointF mapped = transform.map(QPointF(corner)), wanted = QPointF(corner + offset) * scale;
        if (std::abs(mapped.x() - wanted.x()) > Tolerance || std::abs(mapped.y() - wanted.y()) > Tolerance)
            return false;
    }
    return true;
}

bool IsWhole(qreal scale)
{
    return scale == std::floor(scale);
}

// Qt's Wayland plugin fills the buffer it paints into from the one shown last,
// in the logical rectangles changed since, and clips that copy in device
// pixels by its own rounding (Qt 6.11 copies at the flush, over what was just
// painted). Told of a logical pixel more round each change, it stays clear of
// every device pixel the change painted.
QRegion WithMargin(const QRegion &changes)
{
    QRegion grown;
    for (const QRect &rect : changes)
        grown += rect.adjusted(-1, -1, 1, 1);
    return grown;
}

// A region of many rectangles costs every operation on it more than painting
// a few more pixels does.
QRegion Simplified(const QRegion &region)
{
    constexpr int ManyRectangles = 32;
    return region.rectCount() > ManyRectangles ? QRegion(region.boundingRect()) : region;
}

} // namespace

TImage::TImage(QWidget *parent) : QWidget(parent)
{
    static const bool accessible = (QAccessible::installFactory(AccessibleImage), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_OpaquePaintEvent);
    FPacer = MakeFramePacer(*this, [this](TFramePacer::TPainted painted) { ShowChanges(painted); });
}

TImage::~TImage() = default;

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
    const QImage &picture = Picture();
    const QRegion shown = changes & visibleRegion() & picture.rect();
    if (shown.isEmpty())
        return true;
    const QPoint offset = mapTo(window(), QPoint());
    // At a whole scale logical rectangles are whole device pixels, and Qt's
    // copies between buffers exact.
    const bool wholeScale = IsWhole(handle->devicePixelRatio());
    const QRegion told = wholeScale ? shown : WithMargin(shown) & visibleRegion();
    const QRegion toldInWindow = told.translated(offset);
    store->beginPaint(toldInWindow);
    QRegion painted = told;
    if (QImage *buffer = BlockBuffer(*store->paintDevice())) {
        if (!wholeScale)
            painted = SettleBuffer(*buffer, told);
        PaintArea(*buffer, painted, offset, buffer->rect());
    } else {
        PaintWithPainter(*store->paintDevice(), picture, shown, offset);
    }
    store->endPaint();
    store->flush(painted == told ? toldInWindow : painted.translated(offset), handle);
    emit PaintedStraight(shown);
    return true;
}

// Where the compositor holds on to the buffer shown (KWin), Qt's Wayland
// plugin paints into another and fills it from the last in logical
// rectangles. At a scale that is not whole these cut device pixels, which the
// copy leaves as that buffer had them frames ago, and a new buffer never gets
// the window's far edge, which the window covers only in part (no upstream
// report is known). So the control keeps, for each buffer, what it changed
// since it last painted there, and pays that with the changes: all of itself,
// into a buffer new to it. Returns what to paint.
QRegion TImage::SettleBuffer(const QImage &buffer, const QRegion &changes)
{
    if (buffer.size() != FBuffersSize) {
        FBuffers.clear();
        FBuffersSize = buffer.size();
    }
    const uchar *pixels = buffer.constBits();
    QRegion painted = changes;
    const auto settled = std::find_if(FBuffers.begin(), FBuffers.end(),
                                      [pixels](const TBufferDebt &debt) { return debt.Pixels == pixels; });
    if (settled == FBuffers.end()) {
        painted = visibleRegion();
        FBuffers.push_back({pixels, {}});
    } else {
        painted += settled->Owed;
        settled->Owed = QRegion();
    }
    for (TBufferDebt &debt : FBuffers)
        if (debt.Pixels != pixels)
            debt.Owed = Simplified(debt.Owed + changes);
    return painted;
}

const QImage &TImage::Picture() const
{
    static const QImage none;
    return FCanvas ? FCanvas->Picture() : none;
}

QRgb TImage::Background() const
{
    return ColorToRgb(clBtnFace, &palette()) | 0xff000000u;
}

// Qt's repaint paints the picture as the frames do, as blocks of whole device
// pixels, where it paints into the window's own buffer; elsewhere (a grab
// into a pixmap, say) a painter does.
void TImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (PaintBlocksInto(painter, event->region()))
        return;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect shown = event->rect() & Picture().rect();
    painter.drawImage(shown.topLeft(), Picture(), shown);
    for (const QRect &rect : event->region() - Picture().rect())
        painter.fillRect(rect, QColor::fromRgb(Background()));
}

bool TImage::PaintBlocksInto(QPainter &painter, const QRegion &area)
{
    QImage *buffer = BlockBuffer(*painter.paintEngine()->paintDevice());
    if (!buffer)
        return false;
    const QPoint offset = mapTo(window(), QPoint());
    if (!PaintsInWindowAt(painter.deviceTransform(), offset, buffer->devicePixelRatio(), rect()))
        return false;
    const QRegion systemClip = painter.paintEngine()->systemClip();
    const QRegion clip = systemClip.isEmpty() ? QRegion(buffer->rect()) : systemClip;
    painter.end();
    PaintArea(*buffer, area, offset, clip);
    return true;
}

// The control's area as blocks of whole device pixels: the picture, and the
// background beyond it.
void TImage::PaintArea(QImage &buffer, const QRegion &area, QPoint offset, const QRegion &clip) const
{
    const QRect pictured = Picture().rect();
    if (pictured.contains(area.boundingRect())) {
        PaintBlocks(buffer, Picture(), area, offset, clip);
        return;
    }
    PaintBlocks(buffer, Picture(), area & pictured, offset, clip);
    PaintBackground(buffer, area - pictured, offset, Background(), clip);
}
