#include "platform/Application.h"

QString ApplicationTitle(const QString &programPath)
{
    const QString name = programPath.section(QLatin1Char('/'), -1);
    const QString stem = name.section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}
