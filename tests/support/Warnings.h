// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: a warning fails the test that caused it. Qt reports misuse as
// a warning and goes on (a timer or notifier on the wrong thread, a painter on
// a device that cannot be painted, a recursive repaint), so a run that passes
// would hide it. A platform plugin's note that it lacks a feature (the
// offscreen platform's window hints, raising, grabs) says nothing of the
// program, nor Qt 6.8's note, on a new scale, that its own cached scale was
// stale (a request for a report of Qt's).
// A test's own account of what it saw goes through qInfo.

#include <QRegularExpression>
#include <QTest>

// Called in each suite's init(), for every test function and row.
inline void FailOnWarnings()
{
    static const QRegularExpression notQtsOwnNote(
        QStringLiteral("^(?!This plugin does not support |The cached device pixel ratio value was stale)"));
    QTest::failOnWarning(notQtsOwnNote);
}
