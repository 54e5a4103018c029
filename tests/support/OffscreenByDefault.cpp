// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into every in-process suite: started by hand, as ctest starts it, a
// suite runs on Qt's offscreen platform unless a platform is named (-platform
// wins over this), instead of opening windows on the desktop or aborting
// where there is none.

#include <QByteArray>

namespace {

const bool OffscreenByDefault = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    return true;
}();

} // namespace
