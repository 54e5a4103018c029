// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The anchor a skilled Qt developer would write instead: four QThreads step
// the same rule and hand each step to the GUI thread with a blocking queued
// call, which draws the step's eight marks with QPainter into a QImage and
// collects the moved planet's rectangles; a precise timer at the screen's
// refresh hands them to update(), and Qt's own paint path shows them.

#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <memory>

class QThread;

class TExpertPort : public QWidget
{
public:
    TExpertPort();
    ~TExpertPort() override;

    void Start();
    std::uint64_t Steps() const { return FSteps.load(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Step(int k, double angle);
    void ShowChanges();

    QImage FPicture;
    std::array<QPoint, 4> FPositions;
    QRegion FChanged;
    QTimer FFrames;
    std::array<std::unique_ptr<QThread>, 4> FThreads;
    std::atomic<std::uint64_t> FSteps{0};
};
