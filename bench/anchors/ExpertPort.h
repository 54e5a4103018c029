// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The anchor a skilled Qt developer would write instead: four QThreads step
// the same rule and hand each step to the GUI thread with a blocking queued
// call, which draws the step's eight marks with QPainter into a QImage and
// collects the moved planet's rectangles; a precise timer at the screen's
// refresh hands them to update(), and Qt's own paint path shows them.

#include "QtPort.h"

#include <QRegion>
#include <QTimer>
#include <array>
#include <memory>

class QThread;

class TExpertPort : public TQtPort
{
public:
    TExpertPort();
    ~TExpertPort() override;

    void Start() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Step(int k, double angle);
    void ShowChanges();

    QRegion FChanged;
    QTimer FFrames;
    std::array<std::unique_ptr<QThread>, 4> FThreads;
};
