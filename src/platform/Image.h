// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The image control: owns a canvas whose picture comes into being at the first
// use with the control's size at that moment, and shows it pixel for pixel at
// its top-left corner. Drawings are collected and shown once a frame of the
// screen the control is on, only where they changed.

#include "platform/Canvas.h"
#include "platform/FramePacer.h"

#include <QRegion>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

class QPainter;

class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    TCanvas &Canvas();

    // No frame is waited for from now on; drawings made later are kept, not shown.
    void StopFrames() { FPacer->Stop(); }

    // True while drawings wait for their frame; nothing wakes up otherwise.
    bool FramePending() const { return FPacer->Pending(); }

    // The refresh period of the screen the control is on now.
    std::chrono::nanoseconds FramePeriod() const { return FPacer->FramePeriod(); }

signals:
    // A frame's changes, in the control's coordinates, painted into the
    // window's buffer and flushed without a paint event.
    void PaintedStraight(const QRegion &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TImagePrivate; // Image_p.h
    void PictureChanged(const QRect &area);
    void ShowChanges(TFramePacer::TPainted painted);
    QRegion TakeChanges();
    bool PaintStraight(const QRegion &changes);
    QRegion SettleBuffer(const QImage &buffer, const QRegion &changes);
    bool PaintBlocksInto(QPainter &painter, const QRegion &area);
    void PaintArea(QImage &buffer, const QRegion &area, QPoint offset, const QRegion &clip) const;
    const QImage &Picture() const; // empty until the canvas is first used
    QRgb Background() const;       // where the control is larger than its picture

    std::unique_ptr<TCanvas> FCanvas;
    // The areas changed since the last frame, those that overlap joined in
    // one rectangle. Kept as a list so that a step allocates nothing; made a
    // region once a frame.
    std::vector<QRect> FChanges;
    std::unique_ptr<TFramePacer> FPacer;
    // The window's buffers of this size that the control has painted into,
    // known by their pixels' address, with what it changed since in each.
    struct TBufferDebt
    {
        const uchar *Pixels;
        QRegion Owed;
    };
    std::vector<TBufferDebt> FBuffers;
    QSize FBuffersSize;
};
