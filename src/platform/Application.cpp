// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Application.h"

#include <QDir>

QString ApplicationTitle(const QString &programPath)
{
    const QString name = QDir::fromNativeSeparators(programPath).section(QLatin1Char('/'), -1);
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

QIcon ApplicationIcon(const QString &iconName)
{
    QIcon builtIn;
    for (const QFileInfo &size : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        builtIn.addFile(size.filePath());
    return QIcon::fromTheme(iconName, builtIn);
}
