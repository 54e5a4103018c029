// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program on an X screen smaller than the dialog's designed place
// reaches (1024 x 400, as a kiosk or a remote session has), with no window
// manager to move windows back: the settings dialog keeps itself inside the
// screen, or inside the area that panels leave to windows, so "Ok" and
// "Cancel" can be reached.

#include "e2e/Desktop.h"

using namespace Desktop;

class TSmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void dialogStaysInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::newRow("the whole screen") << QRect();
        // As a desktop's panels publish it: 60 pixels at the top, 124 at the
        // right and 40 at the bottom. Without a window manager nothing but
        // the program itself keeps the dialog out of them.
        QTest::newRow("the area panels leave") << QRect(0, 60, 900, 300);
    }

    void dialogStaysInsideTheScreen()
    {
        QFETCH(QRect, area);
        const QString workArea =
            QStringLiteral("%1,%2,%3,%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        QVERIFY(area.isNull() ? Run(QStringLiteral("xprop"), {"-root", "-remove", "_NET_WORKAREA"})
                              : Run(QStringLiteral("xprop"), {"-root", "-f", "_NET_WORKAREA", "32c", "-set",
                                                              "_NET_WORKAREA", workArea}));
        if (area.isNull())
            area = QRect(0, 0, 1024, 400);

        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        QRect shown;
        QVERIFY2(QTest::qWaitFor([&] { return area.contains(shown = ClientGeometry(dialog)); }, Patience),
                 qPrintable(QStringLiteral("dialog at %1, %2, %3 x %4")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
        // Pushed in from the right and the bottom edges, not further.
        QCOMPARE(shown.right(), area.right());
        QCOMPARE(shown.bottom(), area.bottom());

        // "Ok" answers where the lists are chosen, as on any screen.
        QVERIFY(Activate(dialog, false));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }
};

QTEST_MAIN(TSmallScreenTest)
#include "tst_smallscreen.moc"
