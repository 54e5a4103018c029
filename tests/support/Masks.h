// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: the reference ellipse masks. '#' painted, '.' untouched;
// row 1 is y = top - 2 and column 1 is x = left - 2 of the box drawn.

#include <QFile>
#include <QStringList>

inline QStringList ReadMask(const QString &name)
{
    QFile file(QStringLiteral(SOLAR_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList rows;
    for (const QByteArray &line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            rows << QString::fromLatin1(line.trimmed());
    return rows;
}
