// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program at a scale of 2 (QT_SCALE_FACTOR=2), as on a HiDPI screen:
// every pixel of the picture becomes an exact 2 x 2 block, nothing blurred.

#include "e2e/Desktop.h"

using namespace Desktop;

constexpr int Scale = 2;

class TScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void sunMarksAndDialogAtScaleTwo()
    {
        TRunningProgram program({}, {QStringLiteral("QT_SCALE_FACTOR=2")});
        QVERIFY2(!program.Window().isEmpty(), program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QImage shot;
        const auto area = ShownImageArea(&shot, Scale);
        QVERIFY2(area, "no sun of exact 2 x 2 blocks on the screen");
        QCOMPARE(area->left(), 243 * Scale); // no frame without a window manager

        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        QVERIFY(Activate(dialog, false));
        // Its lists reach 149 and 97, its buttons 249 and 62 units: all inside, unscrolled.
        const QRect dialogArea = ClientGeometry(dialog);
        QVERIFY2(dialogArea.width() >= 249 * Scale && dialogArea.height() >= 97 * Scale,
                 qPrintable(QStringLiteral("%1 x %2").arg(dialogArea.width()).arg(dialogArea.height())));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));

        QString marks;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         shot = Screenshot();
                         for (int k = 1; k <= 4; ++k) {
                             const QPoint box = ImageCenter + QPoint(58 * k - 3, -3);
                             marks = MaskMismatch(shot, QStringLiteral("ellipse-6x6.txt"), box,
                                                  PlanetColors.at(k - 1), area->topLeft(), Scale);
                             if (!marks.isEmpty())
                                 return false;
                         }
                         return true;
                     },
                     Patience),
                 qPrintable(marks));
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }
};

QTEST_GUILESS_MAIN(TScaleTest)
#include "tst_scale.moc"
