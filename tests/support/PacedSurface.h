// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: a bare surface paced by one pacer, its frames only counted.

#include "platform/FramePacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <vector>

// A shown surface paced by a TPacer; the frames it was told to show, counted.
template <class TPacer> struct TPacedSurface
{
    using TPainted = TFramePacer::TPainted;

    TPacedSurface()
    {
        // Frameless: the platform's frame margins, scaled, would tell a new
        // scale by themselves.
        Surface.setWindowFlag(Qt::FramelessWindowHint);
        Surface.resize(400, 300);
        Surface.show();
        Exposed = QTest::qWaitForWindowExposed(&Surface);
        Pacer = std::make_unique<TPacer>(Surface, [this](TPainted painted) { Shown.push_back(painted); });
    }

    QWidget Surface;
    bool Exposed = false;
    std::vector<TPainted> Shown;
    std::unique_ptr<TFramePacer> Pacer;
};

// Stopped, a pacer shows nothing more, not even a frame already due: a
// test's whole body.
template <class TPacer> void CheckThatAStoppedPacerShowsNothing()
{
    TPacedSurface<TPacer> paced;
    QVERIFY(paced.Exposed);
    paced.Pacer->RequestFrame();
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(paced.Surface.windowHandle(),
                                &update); // a frame due, as a compositor answers
    paced.Pacer->Stop();
    QVERIFY(!paced.Pacer->Pending());
    paced.Pacer->RequestFrame();
    QVERIFY(!paced.Pacer->Pending()); // no timer left to fire
    QCoreApplication::sendPostedEvents();
    QVERIFY(paced.Shown.empty());
}
