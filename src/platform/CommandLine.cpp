// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/CommandLine.h"

#include "platform/Console.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>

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

// The arguments with the system's own ways of asking for help (/?) spelt
// --help, up to a "--" that ends the options.
QStringList WithHelpSpelt(QStringList arguments)
{
    const QStringList switches = SystemHelpSwitches();
    for (qsizetype i = 1; i < arguments.size() && arguments.at(i) != QLatin1String("--"); ++i)
        if (switches.contains(arguments.at(i)))
            arguments[i] = QStringLiteral("--help");
    return arguments;
}

// An option of the program's given a value (--version=3): Qt's parser drops
// the value silently, but none of these options takes one.
QString ValueGivenToAFlag(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const QString given = argument.section(QLatin1Char('='), 0, 0);
        if (!argument.startsWith(QLatin1Char('-')) || given == argument)
            continue;
        const QString name = QString(given).remove(QRegularExpression(QStringLiteral("^--?")));
        for (const QCommandLineOption &option : Options())
            if (option.names().contains(name))
                return Tr("Option '%1' takes no value.").arg(given);
    }
    return {};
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

// Qt's parser names the program by the path it was started by.
QString HelpText(const QCommandLineParser &parser, const QString &name)
{
    QString help = parser.helpText();
    const QStringList started = QCoreApplication::arguments();
    const QString path = started.isEmpty() ? QString() : started.constFirst();
    const qsizetype lineEnd = help.indexOf(QLatin1Char('\n'));
    if (const qsizetype at = help.indexOf(path); !path.isEmpty() && at >= 0 && at < lineEnd)
        help.replace(at, path.size(), name);
    return help + QtOptionsHelp();
}

QString VersionText(const QString &name)
{
    return name + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n') +
           Tr("Copyright (C) 2026 The Solar system developers.\n"
              "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace

TCommandLine TCommandLine::Read(const QStringList &started)
{
    const QStringList arguments = WithHelpSpelt(started);
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-stylesheet): never letters run together.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Tr("Four planets circling the sun, an animation."));
    parser.addOptions(Options());
    const bool parsed = parser.parse(arguments);
    const QString name = QCoreApplication::applicationName();

    const auto refusal = [&name](const QString &objection) {
        return TCommandLine{Error, QStringLiteral("%1: %2\n").arg(name, objection) +
                                       Tr("Try '%1 --help' for more information.\n").arg(name)};
    };
    if (const QString flagValue = ValueGivenToAFlag(arguments); !flagValue.isEmpty())
        return refusal(flagValue);
    if (parser.isSet(HelpName))
        return {Help, HelpText(parser, name)};
    if (parser.isSet(VersionName))
        return {Version, VersionText(name)};
    if (const QString objection = Objection(parser, parsed); !objection.isEmpty())
        return refusal(objection);
    if (parser.isSet(MaximizedName))
        return {Run, {}, Qt::WindowMaximized};
    if (parser.isSet(MinimizedName))
        return {Run, {}, Qt::WindowMinimized};
    return {};
}
