// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's title, taken from the program file's name.

#include "platform/Application.h"
#include "support/Warnings.h"

#include <QDir>
#include <QTest>

// Feeds program paths to ApplicationTitle and compares the titles it gives back. Each row of
// title_data pairs a path with its title, and title runs once per row. Together the rows fix the
// order of the steps: drop the folder, cut at the first dot, then keep the first character and
// lower the rest.
class TApplicationTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void title_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain name") << "solar-system"
                                    << "solar-system";
        QTest::newRow("folder dropped") << "/usr/local/bin/solar-system"
                                        << "solar-system";
        QTest::newRow("relative folder dropped") << "./build/src/solar-system"
                                                 << "solar-system";
        // The file name "Solar.System.exe" loses everything from its first dot on, not just the
        // last extension.
        QTest::newRow("cut at the first dot") << "/opt/Solar.System.exe"
                                              << "Solar";
        QTest::newRow("first character kept, the rest lowered") << "SOLAR"
                                                                << "Solar";
        QTest::newRow("lower first character stays lower") << "sOLAR"
                                                           << "solar";
        // The folder has to go before the cut: cutting "/home/a.b/Planets" at its first dot would
        // leave "/home/a" and so the title "a".
        QTest::newRow("dot in a folder name does not count") << "/home/a.b/Planets"
                                                             << "Planets";
        // The first dot is at position 0, so nothing is left before it and the title is empty.
        QTest::newRow("name that starts with a dot") << "/tmp/.hidden"
                                                     << "";
        QTest::newRow("non-ASCII letters lowered") << "ÚLOHA.bin"
                                                   << "Úloha";
        // As Windows starts a program: its folders by the native separator.
        if (QDir::separator() == QLatin1Char('\\'))
            QTest::newRow("Windows folders dropped") << "C:\\Program Files\\Solar system\\solar-system.exe"
                                                     << "solar-system";
    }

    void title()
    {
        QFETCH(QString, programPath);
        QTEST(ApplicationTitle(programPath), "title");
    }
};

QTEST_GUILESS_MAIN(TApplicationTest)
#include "tst_application.moc"
