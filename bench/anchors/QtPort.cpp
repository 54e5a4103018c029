// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "QtPort.h"

#include "PortScene.h"
#include "Unit1.h"

TQtPort::TQtPort() : FPicture(PortScene::Picture())
{
    // Planets count from 1 but the array from 0, so planet 4 sits in FPositions[3].
    for (int k = 1; k <= 4; ++k)
        FPositions[k - 1] = PortScene::Center + QPoint(int(PortScene::Radius(k)), 0);
    resize(FPicture.size());
}

void TQtPort::Redraw(int k, double angle)
{
    // Erase before the move: FPositions alone records where the old marks lie, so a later erase
    // would miss planet k's.
    PortScene::PaintMarks(FPicture, FPositions, true);
    FPositions[k - 1] = TPlanetThread::Position(angle, PortScene::Radius(k), PortScene::Center);
    PortScene::PaintMarks(FPicture, FPositions, false);
}
