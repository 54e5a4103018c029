// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Doubles compared bit for bit: QCOMPARE lets a near miss pass.

#include <QString>
#include <cmath>

// Empty when the two are the same double, else what differs.
inline QString Differs(double actual, double expected)
{
    return actual == expected && std::signbit(actual) == std::signbit(expected)
               ? QString()
               : QStringLiteral("%1 instead of %2").arg(actual, 0, 'g', 17).arg(expected, 0, 'g', 17);
}

#define SOLAR_COMPARE_EXACTLY(actual, expected)                                                              \
    do {                                                                                                     \
        const QString differs = Differs((actual), (expected));                                               \
        QVERIFY2(differs.isEmpty(), qPrintable(differs));                                                    \
    } while (false)
