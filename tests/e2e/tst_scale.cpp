// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program at the scales desktops give X11 programs, whole and not
// (QT_SCALE_FACTOR, or QT_SCREEN_SCALE_FACTORS as Plasma sets it): every pixel
// of the picture an exact block of whole device pixels, nothing blended, and
// after the planets have moved a while, no trail of a mark not wholly erased.

#include "e2e/Desktop.h"

using namespace Desktop;

class TScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureExactAtEveryScale_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("2") << "QT_SCALE_FACTOR=2" << 2.0;
        QTest::newRow("1.25") << "QT_SCALE_FACTOR=1.25" << 1.25;
        QTest::newRow("1.5") << "QT_SCALE_FACTOR=1.5" << 1.5;
        QTest::newRow("1.75") << "QT_SCALE_FACTOR=1.75" << 1.75;
        QTest::newRow("screen factor 1.25") << "QT_SCREEN_SCALE_FACTORS=1.25" << 1.25;
    }

    void pictureExactAtEveryScale()
    {
        QFETCH(QString, setting);
        QFETCH(qreal, scale);
        TRunningProgram program({}, {setting});
        QVERIFY2(!program.Window().isEmpty(), program.Errors());
        QVERIFY(Activate(program.Window(), false));
        const QPoint window = ClientGeometry(program.Window()).topLeft();
        QCOMPARE(window.x(), qRound(243 * scale)); // no frame without a window manager
        std::optional<TPlacement> placement;
        QVERIFY2(QTest::qWaitFor([&] { return bool(placement = ScaledPicture(Screenshot(), window, scale)); },
                                 Patience),
                 "no sun of exact blocks on the screen");

        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        QVERIFY(Activate(dialog, false));
        // Its lists reach 149 and 97, its buttons 249 and 62 units: all inside, unscrolled.
        const QRect dialogArea = ClientGeometry(dialog);
        QVERIFY2(dialogArea.width() >= 249 * scale && dialogArea.height() >= 97 * scale,
                 qPrintable(QStringLiteral("%1 x %2").arg(dialogArea.width()).arg(dialogArea.height())));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));
        QVERIFY(Activate(program.Window(), false));
        QString mismatch;
        QVERIFY2(QTest::qWaitFor(
                     [&] { return (mismatch = ScaledPictureMismatch(Screenshot(), *placement)).isEmpty(); },
                     Patience),
                 qPrintable(mismatch));

        // A while of motion, erasing and drawing at every step: until the
        // slowest planet has gone a good way round.
        const auto start = MarkBox(Screenshot(), *placement, PlanetColors.at(0));
        QVERIFY(start);
        QVERIFY(Keys(QStringLiteral("alt+p s")));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto now = MarkBox(Screenshot(), *placement, PlanetColors.at(0));
                return now && (*now - *start).manhattanLength() > 60;
            },
            Patience));
        QVERIFY(Keys(QStringLiteral("alt+p p")));
        const QImage still = StillPicture(placement->Area());
        QVERIFY(!still.isNull());
        mismatch = ScaledPictureMismatch(Screenshot(), *placement);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }
};

QTEST_GUILESS_MAIN(TScaleTest)
#include "tst_scale.moc"
