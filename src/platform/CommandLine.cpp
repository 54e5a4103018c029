// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TCommandLine", text);
}

// The program's options, their texts translated as they are read.
const QString HelpName = QStringLiteral("help"), VersionName = QStringLiteral("version"),
              MaximizedName = QStringLiteral("maximized"), MinimizedName = QStringLiteral("minimized");

QList<QCommandLineOption> Options()
{
    return {{{QStringLiteral("h"), HelpName}, Tr("Shows this help and ends.")},
            {VersionName, Tr("Shows the name and version and ends.")},
            {MaximizedName, Tr("Starts with the window maximized.")},
            {MinimizedName, Tr("Starts with the window minimized.")}};
}

// Why the arguments cannot be followed; empty if they can.
QString Objection(const QCommandLineParser &parser, bool parsed)
{
    if (!parsed)
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return Tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (parser.isSet(MaximizedName) && parser.isSet(MinimizedName))
        return Tr("--maximized and --minimized exclude each other.");
    return {};
}

} // namespace

TCommandLine TCommandLine::Read(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-stylesheet): never letters run together.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Tr("Four planets circling the sun, an animation."));
    parser.addOptions(Options());
    const bool parsed = parser.parse(arguments);
    const QString name = QCoreApplication::applicationName();

    if (parser.isSet(HelpName))
        return {Help, parser.helpText()};
    if (parser.isSet(VersionName))
        return {Version,
                name + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n')};
    if (const QString objection = Objection(parser, parsed); !objection.isEmpty())
        return {Error, QStringLiteral("%1: %2\n").arg(name, objection) +
                           Tr("Try '%1 --help' for more information.\n").arg(name)};
    if (parser.isSet(MaximizedName))
        return {Run, {}, Qt::WindowMaximized};
    if (parser.isSet(MinimizedName))
        return {Run, {}, Qt::WindowMinimized};
    return {};
}
