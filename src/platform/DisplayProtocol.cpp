// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DisplayProtocol.h"

#include <QGuiApplication>

// Sorts Qt platform plugin names into protocols, matching Wayland by prefix and X11 exactly.
TDisplayProtocol DisplayProtocolOf(const QString &platformName)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        return TDisplayProtocol::Wayland;
    if (platformName == QLatin1String("xcb"))
        return TDisplayProtocol::X11;
    return TDisplayProtocol::Other;
}

TDisplayProtocol LiveDisplayProtocol()
{
    // The name is empty before the application object exists, which would give Other.
    return DisplayProtocolOf(QGuiApplication::platformName());
}
