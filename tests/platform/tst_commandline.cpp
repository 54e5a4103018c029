// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: the program's own options, what it answers, and what it
// refuses.

#include "platform/CommandLine.h"
#include "support/Warnings.h"

#include "SystemCommandLine.h"

#include <QTest>
#include <QTranslator>

// Checks the result of TCommandLine::Read in two ways. A table of argument lists goes through one
// test function, which compares the outcome, the window state and parts of the text for each row.
// A second test reads the help with a translator installed and looks for its marks. Both call Read
// directly on a list made up here, so the test's own command line plays no part. The application
// name and version are set before the first row, because the expected texts contain them.
class TCommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void initTestCase()
    {
        // Without a name set, Qt would fall back to that of the test's executable, and rows
        // expecting "solar-system" would fail.
        QCoreApplication::setApplicationName(QStringLiteral("solar-system"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    }

    void read_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<TCommandLine::TOutcome>("outcome");
        QTest::addColumn<Qt::WindowState>("showState");
        QTest::addColumn<QStringList>("textHas");
        using C = TCommandLine;
        // An empty list is an expectation too: read() then requires that there be no text at all.
        const QStringList none;
        QTest::newRow("none: shown normally") << QStringList{} << C::Run << Qt::WindowNoState << none;
        QTest::newRow("--maximized") << QStringList{"--maximized"} << C::Run << Qt::WindowMaximized << none;
        QTest::newRow("--minimized") << QStringList{"--minimized"} << C::Run << Qt::WindowMinimized << none;
        // Named as it is called, whatever path started it; Qt's own options
        // that work on this system named too.
        const QStringList help = QStringList{"Usage: solar-system [options]\n", "--maximized", "--minimized",
                                             "--version", "--help"} +
                                 QtOptionsInTheHelp;
        QTest::newRow("--help") << QStringList{"--help"} << C::Help << Qt::WindowNoState << help;
        QTest::newRow("-h") << QStringList{"-h"} << C::Help << Qt::WindowNoState << help;
        if (SlashQuestionAsksForHelp)
            QTest::newRow("/?") << QStringList{"/?"} << C::Help << Qt::WindowNoState << help;
        else
            QTest::newRow("/?") << QStringList{"/?"} << C::Error << Qt::WindowNoState
                                << QStringList{"Unexpected argument '/?'."};
        // After "--" nothing counts as an option, so this is a stray argument even where "/?"
        // alone asks for help.
        QTest::newRow("/? after --") << QStringList{"--", "/?"} << C::Error << Qt::WindowNoState
                                     << QStringList{"Unexpected argument '/?'."};
        // Help wins although the start state comes first, and that state is not reported: the row
        // expects WindowNoState.
        QTest::newRow("--help beside a start state")
            << QStringList{"--minimized", "--help"} << C::Help << Qt::WindowNoState << help;
        QTest::newRow("--version") << QStringList{"--version"} << C::Version << Qt::WindowNoState
                                   << QStringList{"solar-system 1.0\n", "GPL version 3 or later",
                                                  "NO WARRANTY"};
        const QString tryHelp = QStringLiteral("Try 'solar-system --help'");
        QTest::newRow("unknown option") << QStringList{"--fullscreen"} << C::Error << Qt::WindowNoState
                                        << QStringList{"solar-system: Unknown option 'fullscreen'.", tryHelp};
        QTest::newRow("an argument") << QStringList{"planets.txt"} << C::Error << Qt::WindowNoState
                                     << QStringList{"Unexpected argument 'planets.txt'.", tryHelp};
        for (const char *withValue : {"--version=3", "--help=all", "-h=1", "--maximized=yes"}) {
            // Keeps what stands before the first '=': "--help=all" gives "--help", and "-h=1"
            // gives "-h". The message is thus expected to name the option as typed, dashes
            // included, unlike the one for an unknown option.
            const QString option = QString::fromLatin1(withValue).section(QLatin1Char('='), 0, 0);
            QTest::newRow(withValue) << QStringList{withValue} << C::Error << Qt::WindowNoState
                                     << QStringList{"Option '" + option + "' takes no value.", tryHelp};
        }
        QTest::newRow("both start states") << QStringList{"--maximized", "--minimized"} << C::Error
                                           << Qt::WindowNoState << QStringList{"exclude each other", tryHelp};
        // Qt takes its own options before the program reads the line; one
        // that is left (or read before Qt has taken it) is no run of letters.
        QTest::newRow("-stylesheet is not -h") << QStringList{"-stylesheet=x.qss"} << C::Error
                                               << Qt::WindowNoState << QStringList{"'stylesheet'"};
    }

    void read()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, textHas);
        // The program's path goes first, as in a real argument list; the rows hold only what
        // follows it.
        const TCommandLine read = TCommandLine::Read(QStringList{"/usr/bin/solar-system"} + arguments);
        QTEST(read.Outcome, "outcome");
        QTEST(read.ShowState, "showState");
        for (const QString &part : textHas)
            QVERIFY2(read.Text.contains(part), qPrintable(read.Text));
        // With an empty textHas the loop above checks nothing, so this is what catches unwanted
        // text, for instance on "--maximized".
        QCOMPARE(read.Text.isEmpty(), textHas.isEmpty());
        if (read.Outcome == TCommandLine::Help)
            for (const QString &elsewhere : QtOptionsNotInTheHelp)
                QVERIFY2(!read.Text.contains(elsewhere), qPrintable(read.Text));
    }

    // A translator installed before the line is read speaks in every text.
    void textsFollowTheTranslator()
    {
        class TMarking : public QTranslator
        {
        public:
            QString translate(const char *context, const char *source, const char *, int) const override
            {
                // A null string tells Qt that this translator has no answer, so texts of other
                // contexts keep their source wording.
                return QLatin1String(context) == QLatin1String("TCommandLine")
                           ? QStringLiteral("<%1>").arg(QLatin1String(source))
                           : QString();
            }
            // A QTranslator that has loaded no file counts as empty, and installTranslator would
            // return false for it.
            bool isEmpty() const override { return false; }
        } marking;
        QVERIFY(QCoreApplication::installTranslator(&marking));
        const QString help =
            TCommandLine::Read({QStringLiteral("solar-system"), QStringLiteral("--help")}).Text;
        // Removed before the checks, since a failing QVERIFY2 leaves the function at once.
        QCoreApplication::removeTranslator(&marking);
        for (const char *text : {"<Shows this help and ends.>", "<Starts with the window maximized.>",
                                 "<Four planets circling the sun, an animation.>"})
            QVERIFY2(help.contains(QLatin1String(text)), qPrintable(help));
    }
};

// Creates a QCoreApplication, which installTranslator needs, but no GUI.
QTEST_GUILESS_MAIN(TCommandLineTest)
#include "tst_commandline.moc"
