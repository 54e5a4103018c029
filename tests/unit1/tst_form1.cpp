// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as the start-up leaves it: layout, menu state, the sun,
// and the picture that keeps its first size.

#include "platform/Canvas_p.h"
#include "support/Program.h"
#include "support/Warnings.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

namespace {

QRect PaintedBounds(const TCanvas &canvas, TColor color, int *count)
{
    QRect bounds;
    *count = 0;
    for (int y = 0; y < canvas.Picture().height(); ++y)
        for (int x = 0; x < canvas.Picture().width(); ++x)
            if (PixelOf(canvas, x, y) == color) {
                bounds |= QRect(x, y, 1, 1);
                ++*count;
            }
    return bounds;
}

} // namespace

class TForm1Test : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void layoutAsDesigned()
    {
        TForms forms;
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Solar system"));
        QCOMPARE(Form1->pos(), QPoint(243, 149));
        QCOMPARE(Form1->Image1->size(), QSize(862, 589));
        QCOMPARE(Form1->centralWidget(), Form1->Image1);

        const QList<QAction *> bar = Form1->MainMenu1->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->text(), QStringLiteral("&Planets"));
        QCOMPARE(bar[0]->menu(), Form1->Planety1);
        QCOMPARE(bar[1], Form1->Settings1);
        QCOMPARE(bar[1]->text(), QStringLiteral("&Settings"));
        QVERIFY(!bar[1]->menu()); // a command on the bar itself

        const QList<QAction *> planets = Form1->Planety1->actions();
        QCOMPARE(planets, (QList<QAction *>{Form1->Start1, Form1->Pause1, Form1->Exit1}));
        QCOMPARE(Form1->Start1->text(), QStringLiteral("&Start"));
        QCOMPARE(Form1->Pause1->text(), QStringLiteral("&Pause"));
        QCOMPARE(Form1->Exit1->text(), QStringLiteral("&Exit"));
    }

    void formCreateSetsTheMenuAndDrawsTheSun()
    {
        TForms forms;
        QVERIFY(!Form1->Start1->isEnabled());
        QVERIFY(!Form1->Pause1->isEnabled());
        QVERIFY(!Form1->Pause1->isChecked());
        QVERIFY(Form1->Exit1->isEnabled());
        QVERIFY(Form1->Settings1->isEnabled());

        const TCanvas &canvas = Form1->Image1->Canvas();
        QCOMPARE(canvas.Picture().size(), QSize(862, 589));
        int yellow = 0;
        QCOMPARE(PaintedBounds(canvas, clYellow, &yellow), QRect(411, 274, 40, 40));
        QCOMPARE(yellow, 1248); // the reference disc, nothing else
        int white = 0;
        PaintedBounds(canvas, clWhite, &white);
        QCOMPARE(white + yellow, 862 * 589);
        QCOMPARE(canvas.Brush.Color, clWhite);
        QCOMPARE(canvas.Brush.Style, TBrushStyle::bsSolid);
    }

    void pictureKeepsItsFirstSizeAndPlace()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->resize(1000, 700);
        QTRY_COMPARE(Form1->Image1->width(), 1000);

        const TCanvas &canvas = Form1->Image1->Canvas();
        QCOMPARE(canvas.Picture().size(), QSize(862, 589));
        int yellow = 0;
        QCOMPARE(PaintedBounds(canvas, clYellow, &yellow), QRect(411, 274, 40, 40));

        const QImage shown = Form1->Image1->grab().toImage();
        const QRgb face = ColorToRgb(clBtnFace, &Form1->Image1->palette());
        QCOMPARE(shown.pixel(861, 588), ColorToRgb(clWhite));
        QCOMPARE(shown.pixel(862, 100), face);
        QCOMPARE(shown.pixel(100, 589), face);
        QCOMPARE(shown.pixel(999, Form1->Image1->height() - 1), face);
    }

    void settingsNotLeftPressedUnderTheDialog_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("clicked") << true;
        QTest::newRow("Alt+S") << false;
    }

    // The menu bar closes before the dialog opens, whichever way it was chosen.
    void settingsNotLeftPressedUnderTheDialog()
    {
        QFETCH(bool, byMouse);
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        std::optional<QAction *> activeUnderDialog;
        QTimer watch;
        connect(&watch, &QTimer::timeout, Form2, [&] {
            if (!Form2->isVisible())
                return;
            activeUnderDialog = Form1->MainMenu1->activeAction();
            watch.stop();
            Form2->Button2->click();
        });
        watch.start(10);
        if (byMouse)
            QTest::mouseClick(Form1->MainMenu1, Qt::LeftButton, {},
                              Form1->MainMenu1->actionGeometry(Form1->Settings1).center());
        else
            QTest::keyClick(Form1, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(activeUnderDialog.has_value());
        QCOMPARE(*activeUnderDialog, nullptr);
    }
};

QTEST_MAIN(TForm1Test)
#include "tst_form1.moc"
