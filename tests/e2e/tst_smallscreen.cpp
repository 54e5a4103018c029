// The real program on an X screen smaller than the dialog's designed place
// reaches (1024 x 400, as a kiosk or a remote session has), with no window
// manager to move windows back: the settings dialog keeps itself inside the
// screen, so "Ok" and "Cancel" can be reached.

#include "e2e/Desktop.h"

using namespace Desktop;

class TSmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void dialogStaysInsideTheScreen()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), "no window titled \"Solar system\": " + program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        const QRect screen(0, 0, 1024, 400);
        QRect shown;
        QVERIFY2(QTest::qWaitFor([&] { return screen.contains(shown = ClientGeometry(dialog)); }, Patience),
                 qPrintable(QStringLiteral("dialog at %1, %2, %3 x %4")
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
        // Pushed in from the right and the bottom edges, not further.
        QCOMPARE(shown.right(), screen.right());
        QCOMPARE(shown.bottom(), screen.bottom());

        // "Ok" answers where the lists are chosen, as on any screen.
        QVERIFY(Activate(dialog, false));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY(program.EndsCleanly());
    }
};

QTEST_MAIN(TSmallScreenTest)
#include "tst_smallscreen.moc"
