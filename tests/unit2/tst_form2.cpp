// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The speed settings dialog: layout, closing with Ok or Cancel, keys that
// press nothing, what is kept between showings, and modality.

#include "Unit2_p.h"
#include "support/Program.h"
#include "support/Warnings.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>

namespace {

constexpr int LeftOpen = -1;

// Shows the dialog modally and, once it is up and active, runs the actions;
// returns the result, or LeftOpen where the actions did not close it.
int ShowModalAnd(std::function<void()> actions)
{
    QTimer::singleShot(0, Form2, [actions = std::move(actions)] {
        if (QTest::qWaitForWindowActive(Form2))
            actions();
        if (Form2->isVisible())
            Form2->done(LeftOpen);
    });
    return Form2->ShowModal();
}

void Choose(std::initializer_list<int> lists)
{
    for (int k : lists)
        Form2->ComboBox(k)->setCurrentIndex(k - 1);
}

// Sends the key where the focus is, as a person typing would.
void PressKey(QWidget *focused, Qt::Key key)
{
    QTest::keyClick(focused, key);
}

} // namespace

class TForm2Test : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void layoutAsDesigned()
    {
        TForms forms;
        QCOMPARE(Form2->windowTitle(), QStringLiteral("Form2"));
        QCOMPARE(Form2->pos(), QPoint(840, 319));
        QVERIFY(!Form2->isVisible());
        for (int k = 1; k <= 4; ++k) {
            TComboBox *list = Form2->ComboBox(k);
            QCOMPARE(list->geometry(), QRect(4, std::array{6, 30, 53, 76}.at(k - 1), 145, 21));
            QVERIFY(list->isEditable());
            QCOMPARE(list->currentIndex(), -1);
            QCOMPARE(list->currentText(), QStringLiteral("Rychlost planety %1").arg(k));
            QCOMPARE(list->count(), 4);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(list->itemText(i), QStringLiteral("%1/10").arg(i + 1));
        }
        QCOMPARE(Form2->Button1->geometry(), QRect(173, 7, 75, 25));
        QCOMPARE(Form2->Button1->text(), QStringLiteral("Ok"));
        QCOMPARE(Form2->Button2->geometry(), QRect(174, 37, 75, 25));
        QCOMPARE(Form2->Button2->text(), QStringLiteral("Cancel"));
        for (QPushButton *button : {Form2->Button1, Form2->Button2})
            QVERIFY(!button->isDefault() && !button->autoDefault());

        // Tab order: the four lists, then Ok, then Cancel.
        QWidget *w = Form2->ComboBox1;
        for (QWidget *next : std::initializer_list<QWidget *>{
                 Form2->ComboBox2, Form2->ComboBox3, Form2->ComboBox4, Form2->Button1, Form2->Button2}) {
            do
                w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || !w->isEnabled() ||
                   qobject_cast<QLineEdit *>(w));
            QCOMPARE(w, next);
        }
    }

    void okClosesOnlyWhenEveryListHasAChoice_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no list touched") << QList<int>{} << false;
        QTest::newRow("first three of four") << QList<int>{1, 2, 3} << false;
        QTest::newRow("last three of four") << QList<int>{2, 3, 4} << false;
        QTest::newRow("only the first") << QList<int>{1} << false;
        QTest::newRow("all four") << QList<int>{1, 2, 3, 4} << true;
    }

    void okClosesOnlyWhenEveryListHasAChoice()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(bool, closes);
        TForms forms;
        bool openAfterOk = false;
        const int result = ShowModalAnd([&] {
            for (int k : chosen)
                Form2->ComboBox(k)->setCurrentIndex(0);
            Form2->Button1->click();
            openAfterOk = Form2->isVisible();
            if (openAfterOk) {
                QCOMPARE(TForm2Private::ModalResult(*Form2), int(TForm2::mrNone));
                Form2->Button2->click();
            }
        });
        QCOMPARE(openAfterOk, !closes);
        QCOMPARE(result, closes ? int(TForm2::mrOk) : int(TForm2::mrCancel));
        QVERIFY(!Form2->isVisible());
    }

    void cancelPathsReturnCancel_data()
    {
        QTest::addColumn<int>("path");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("close box or system menu") << 1;
        QTest::newRow("Enter on the focused Cancel") << 2;
        QTest::newRow("keypad Enter on the focused Cancel") << 3;
    }

    void cancelPathsReturnCancel()
    {
        QFETCH(int, path);
        TForms forms;
        const int result = ShowModalAnd([path] {
            Choose({1, 2, 3, 4});
            if (path == 0)
                Form2->Button2->click();
            else if (path == 1)
                Form2->close();
            else {
                Form2->Button2->setFocus();
                PressKey(Form2->Button2, path == 2 ? Qt::Key_Return : Qt::Key_Enter);
            }
        });
        QCOMPARE(result, int(TForm2::mrCancel));
    }

    void keysThatPressNothing()
    {
        TForms forms;
        bool openAfterKeys = false;
        bool enterOnOkCloses = false;
        const int result = ShowModalAnd([&] {
            Choose({1, 2, 3, 4});
            Form2->ComboBox2->setFocus();
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                PressKey(Form2->ComboBox2, key);
            // Alt+letter is a mnemonic, and the dialog has none: no typing, no click.
            for (QWidget *focused : std::initializer_list<QWidget *>{Form2->ComboBox2, Form2->Button1}) {
                focused->setFocus();
                for (char key : {'s', 'o', 'x', '1'})
                    QTest::keyClick(focused, key, Qt::AltModifier);
            }
            Form2->ComboBox2->setFocus();
            openAfterKeys = Form2->isVisible() && Form2->ComboBox2->currentIndex() == 1 &&
                            Form2->ComboBox2->currentText() == QLatin1String("2/10");
            Form2->Button1->setFocus();
            PressKey(Form2->Button1, Qt::Key_Return);
            enterOnOkCloses = !Form2->isVisible();
        });
        QVERIFY(openAfterKeys);
        QVERIFY(enterOnOkCloses);
        QCOMPARE(result, int(TForm2::mrOk));
    }

    void choicesTextsAndFocusAreKeptBetweenShowings()
    {
        TForms forms;
        bool firstFocus = false;
        ShowModalAnd([&] {
            firstFocus = Form2->ComboBox1->hasFocus();
            Form2->ComboBox1->setCurrentIndex(2);
            Form2->ComboBox3->setCurrentIndex(0);
            Form2->ComboBox4->setEditText(QStringLiteral("typed"));
            Form2->ComboBox3->setFocus();
            Form2->Button2->click();
        });
        QVERIFY(firstFocus);

        bool focusReturned = false;
        const int result = ShowModalAnd([&] {
            focusReturned = Form2->ComboBox3->hasFocus();
            Form2->close();
        });
        QVERIFY(focusReturned);
        QCOMPARE(result, int(TForm2::mrCancel));
        QCOMPARE(Form2->ComboBox1->currentIndex(), 2);
        QCOMPARE(Form2->ComboBox1->currentText(), QStringLiteral("3/10"));
        QCOMPARE(Form2->ComboBox2->currentIndex(), -1);
        QCOMPARE(Form2->ComboBox2->currentText(), QStringLiteral("Rychlost planety 2"));
        QCOMPARE(Form2->ComboBox3->currentIndex(), 0);
        QCOMPARE(Form2->ComboBox4->currentIndex(), -1);
        QCOMPARE(Form2->ComboBox4->currentText(), QStringLiteral("typed"));
    }

    void typingInTheDialogChoosesAndBackspaceUnchooses()
    {
        TForms forms;
        bool openAfterOk = false;
        const int result = ShowModalAnd([&] {
            for (int k = 1; k <= 4; ++k) {
                Form2->ComboBox(k)->setFocus(Qt::TabFocusReason);
                Form2->ComboBox(k)->lineEdit()->selectAll();
                QTest::keyClick(Form2->ComboBox(k), char('0' + k));
            }
            Form2->ComboBox2->setFocus(Qt::TabFocusReason);
            Form2->ComboBox2->lineEdit()->selectAll();
            QTest::keyClick(Form2->ComboBox2, Qt::Key_Backspace);
            Form2->Button1->click();
            openAfterOk = Form2->isVisible();
            QTest::keyClick(Form2->ComboBox2, '2');
            Form2->Button1->click();
        });
        QVERIFY(openAfterOk);
        QCOMPARE(result, int(TForm2::mrOk));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(Form2->ComboBox(k)->currentIndex(), k - 1);
    }

    void mainWindowTakesNoInputWhileOpenButPlanetsMove()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        ChooseSettings(TSpeedChoice{3, 3, 3, 3});
        Form1->Start1->trigger();
        QSignalSpy settingsChosen(Form1->Settings1, &QAction::triggered);

        bool modal = false;
        bool moved = false;
        ShowModalAnd([&] {
            // Minimised and restored with the main window by window managers.
            modal = QApplication::activeModalWidget() == Form2 &&
                    Form2->windowHandle()->transientParent() == Form1->windowHandle();
            const QRect settingsItem = Form1->MainMenu1->actionGeometry(Form1->Settings1);
            // Both as the window system delivers them, where modality applies.
            QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {},
                              Form1->MainMenu1->mapTo(Form1, settingsItem.center()));
            QTest::keyClick(Form1->windowHandle(), Qt::Key_S, Qt::AltModifier);
            const QPoint from(Form1->FPlanets[4]->FX, Form1->FPlanets[4]->FY);
            moved = QTest::qWaitFor(
                [&] { return QPoint(Form1->FPlanets[4]->FX, Form1->FPlanets[4]->FY) != from; }, 10000);
            Form2->Button2->click();
        });
        QVERIFY(modal);
        QVERIFY(moved);
        QCOMPARE(settingsChosen.count(), 0);
    }

    void placedOnAMonitorItFits_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("itsMonitor");
        QTest::addColumn<QRect>("mainMonitor");
        QTest::addColumn<QPoint>("expected");
        const QRect left(0, 0, 1920, 1080), right(1920, 0, 1280, 1024), small(0, 0, 800, 600);
        const QRect designed(840, 319, 262, 127);
        QTest::newRow("where it fits, where designed") << designed << left << left << QPoint(840, 319);
        QTest::newRow("same offset on the other monitor")
            << QRect(2000, 300, 262, 127) << right << left << QPoint(80, 300);
        QTest::newRow("kept inside the right edge")
            << QRect(1800, 100, 262, 127) << left << small << QPoint(800 - 262, 100);
        QTest::newRow("kept inside the bottom edge")
            << QRect(2000, 1000, 262, 127) << right << left << QPoint(80, 1080 - 127);
        QTest::newRow("to a monitor on the right") << designed << left << right << QPoint(2760, 319);
        QTest::newRow("its own small screen: right edge")
            << designed << QRect(0, 0, 1024, 768) << QRect(0, 0, 1024, 768) << QPoint(1024 - 262, 319);
        QTest::newRow("its own small screen: right and bottom edges")
            << designed << QRect(0, 0, 1024, 400) << QRect(0, 0, 1024, 400) << QPoint(1024 - 262, 400 - 127);
        QTest::newRow("a screen smaller than the dialog: left and top edges win")
            << designed << QRect(0, 0, 200, 100) << QRect(0, 0, 200, 100) << QPoint(0, 0);
        QTest::newRow("a monitor right of and below another: its left and top edges")
            << QRect(100, 50, 262, 127) << QRect(0, 0, 1920, 1080) << QRect(1920, 1080, 200, 100)
            << QPoint(1920, 1080);
    }

    void placedOnAMonitorItFits()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, itsMonitor);
        QFETCH(QRect, mainMonitor);
        QTEST(TForm2::PlacedOnMonitor(frame, itsMonitor, mainMonitor), "expected");
    }

    // Two monitors side by side, the main window on the right-hand one: the
    // dialog designed for 840, 319 of the left one opens at the same offset
    // on the right one. Qt's offscreen platform makes the two screens
    // (tests/data/side-by-side-screens.json), in a process of its own.
    void movedOntoTheMainWindowsMonitor()
    {
        // A path with no drive letter: the platform's options are split at colons.
        if (!qEnvironmentVariableIsSet("SOLAR_FRESH_PROCESS")) {
            RunThisRowInAFreshProcess({QStringLiteral("QT_QPA_PLATFORM=offscreen:configfile=" SOLAR_TEST_DATA
                                                      "/side-by-side-screens.json")});
            return;
        }
        QCOMPARE(QGuiApplication::screens().size(), 2);
        TForms forms;
        Form1->move(1920 + 243, 149);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        QCOMPARE(Form1->screen()->geometry().left(), 1920);
        QPoint shownAt;
        ShowModalAnd([&] { shownAt = Form2->frameGeometry().topLeft(); });
        QCOMPARE(shownAt, QPoint(1920 + 840, 319));
    }

    // The first showing lands where the later ones do, not up and left by
    // the frame's border.
    void everyShowingAtTheSamePlace()
    {
        TForms forms;
        QList<QPoint> shownAt;
        for (int showing = 0; showing < 2; ++showing) {
            QTimer::singleShot(0, Form2, [&] {
                if (QTest::qWaitForWindowExposed(Form2))
                    shownAt << Form2->frameGeometry().topLeft();
                Form2->Button2->click();
            });
            Form2->ShowModal();
        }
        QCOMPARE(shownAt.size(), 2);
        QCOMPARE(shownAt.first(), shownAt.last());
        // The offscreen screen (800 x 600) takes the dialog's height where designed.
        QCOMPARE(shownAt.first().y(), 319);
    }

    // The face both forms ask for is the system's own, as a person there sees
    // it: on Windows the "MS Sans Serif" of its Fonts folder, not a fallback.
    void formsFaceIsTheOneAskedFor()
    {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            QSKIP("only a system's own font database knows its faces");
        TForms forms;
        const QList<QWidget *> texts = {Form1->MainMenu1, Form2->ComboBox1, Form2->Button1};
        for (QWidget *w : texts)
            QCOMPARE(QFontInfo(w->font()).family(), QStringLiteral("MS Sans Serif"));
    }
};

QTEST_MAIN(TForm2Test)
#include "tst_form2.moc"
