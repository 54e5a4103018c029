// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/xcb/X11Frames.h"

#include <QByteArray>

void SendFramesThroughTheConnection()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}
