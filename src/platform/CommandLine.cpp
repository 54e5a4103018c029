#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TCommandLine", text);
}

const QCommandLineOption HelpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    Tr("Shows this help and ends."));
const QCommandLineOption VersionOption(QStringLiteral("version"), Tr("Shows the name and version and ends."));
const QCommandLineOption MaximizedOption(QStringLiteral("maximized"),
                                         Tr("Starts with the window maximized."));
const QCommandLineOption MinimizedOption(QStringLiteral("minimized"),
                                         Tr("Starts with the window minimized."));

// Why the arguments cannot be followed; empty if they can.
QString Objection(const QCommandLineParser &parser, bool parsed)
{
    if (!parsed)
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return Tr("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (parser.isSet(MaximizedOption) && parser.isSet(MinimizedOption))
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
    parser.addOptions({HelpOption, VersionOption, MaximizedOption, MinimizedOption});
    const bool parsed = parser.parse(arguments);
    const QString name = QCoreApplication::applicationName();

    if (parser.isSet(HelpOption))
        return {Help, parser.helpText()};
    if (parser.isSet(VersionOption))
        return {Version,
                name + QLatin1Char(' ') + QCoreApplication::applicationVersion() + QLatin1Char('\n')};
    if (const QString objection = Objection(parser, parsed); !objection.isEmpty())
        return {Error, QStringLiteral("%1: %2\n").arg(name, objection) +
                           Tr("Try '%1 --help' for more information.\n").arg(name)};
    if (parser.isSet(MaximizedOption))
        return {Run, {}, Qt::WindowMaximized};
    if (parser.isSet(MinimizedOption))
        return {Run, {}, Qt::WindowMinimized};
    return {};
}
