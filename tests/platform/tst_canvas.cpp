// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The canvas against the reference masks of the desktop graphics interface,
// and its pen, brush and change reporting.

#include "platform/Canvas_p.h"
#include "support/Masks.h"
#include "support/Warnings.h"

#include <QTest>

namespace {

// The canvas's pixels as a mask over the same area, painted meaning "not white".
QStringList Snapshot(const TCanvas &canvas, QRect area)
{
    // QRect's bottom() and right() are the last row and column inside the area, hence <= in both
    // loops. The area may reach beyond the picture; such points count as not painted, and they are
    // tested first so that PixelOf is asked only for pixels that exist.
    QStringList rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inside = canvas.Picture().rect().contains(x, y);
            row += inside && PixelOf(canvas, x, y) != clWhite ? QLatin1Char('#') : QLatin1Char('.');
        }
        rows << row;
    }
    return rows;
}

// What the mask becomes where the picture cuts it off.
QStringList Clipped(QStringList mask, QPoint origin, QSize picture)
{
    // Works on its own copy of the mask. With the origin at (-5, 18), columns 0 to 4 of the mask
    // fall at x -5 to -1 and become dots; column 5 is the picture's column 0.
    for (int j = 0; j < mask.size(); ++j)
        for (int i = 0; i < mask[j].size(); ++i)
            if (!QRect(QPoint(0, 0), picture).contains(origin.x() + i, origin.y() + j))
                mask[j][i] = QLatin1Char('.');
    return mask;
}

} // namespace

// Draws ellipses on small canvases and reads the pixels back, either as text masks to compare with
// reference files or one by one. The mask tests settle which pixels a box covers, also where the
// picture's edge cuts it; the others settle which color goes where, that pen and brush last from
// call to call, and which areas the change callback is told of.
class TCanvasTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void ellipseMatchesReference_data()
    {
        QTest::addColumn<QString>("maskFile");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QPoint>("topLeft");
        // An empty size, as QSize() is, means that no other box is drawn first.
        QTest::addColumn<QSize>("boxDrawnBefore"); // elsewhere, by the same thread
        QTest::newRow("mark") << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(10, 10) << QSize();
        QTest::newRow("mark shifted by one") << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(11, 37) << QSize();
        QTest::newRow("mark half out left") << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(-3, 20) << QSize();
        // The box spans 97 to 102 and 77 to 82 in a picture of 100 x 80, so 3 columns and 3 rows
        // of it stay visible.
        QTest::newRow("mark half out at bottom right")
            << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(97, 77) << QSize();
        QTest::newRow("mark in the top left corner")
            << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(-4, -2) << QSize();
        QTest::newRow("sun") << "ellipse-40x40.txt" << QSize(40, 40) << QPoint(10, 10) << QSize();
        QTest::newRow("sun shifted") << "ellipse-40x40.txt" << QSize(40, 40) << QPoint(41, 13) << QSize();
        QTest::newRow("sun cut at the top")
            << "ellipse-40x40.txt" << QSize(40, 40) << QPoint(30, -17) << QSize();
        // Columns 75 to 99 remain of the 40, while the rows end at 79, exactly the picture's last.
        QTest::newRow("sun cut at the right")
            << "ellipse-40x40.txt" << QSize(40, 40) << QPoint(75, 40) << QSize();
        // This box and the next share one side with the mark, 6 x 8 its width and 8 x 6 its
        // height. A shape kept from the earlier box and matched by one side alone would show here
        // as a wrong mask.
        QTest::newRow("mark after a taller box")
            << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(10, 10) << QSize(6, 8);
        QTest::newRow("mark after a wider box")
            << "ellipse-6x6.txt" << QSize(6, 6) << QPoint(10, 10) << QSize(8, 6);
        QTest::newRow("sun after a mark")
            << "ellipse-40x40.txt" << QSize(40, 40) << QPoint(10, 10) << QSize(6, 6);
    }

    void ellipseMatchesReference()
    {
        QFETCH(QString, maskFile);
        QFETCH(QSize, box);
        QFETCH(QPoint, topLeft);
        QFETCH(QSize, boxDrawnBefore);
        // A separate canvas, gone before the tested one is made, so only something kept outside
        // the canvas could carry over to it.
        if (!boxDrawnBefore.isEmpty()) {
            TCanvas elsewhere(QSize(60, 60));
            elsewhere.Ellipse(0, 0, 3, 3); // unlike every box here, so the next is traced afresh
            elsewhere.Ellipse(0, 0, boxDrawnBefore.width(), boxDrawnBefore.height());
        }
        const QStringList mask = ReadMask(maskFile);
        // Has to come before mask.first() below, which needs at least one row.
        QVERIFY2(!mask.isEmpty(), qPrintable(maskFile));

        // A brush of the pen's color is painted a line at a time, any other
        // as outline and fill: both cover the same pixels.
        for (const TColor brush : {clRed, clGreen}) {
            const QSize pictureSize(100, 80);
            TCanvas canvas(pictureSize);
            canvas.Pen.Color = clRed;
            canvas.Brush.Color = brush;
            // Right and bottom are the edges after the last pixel: a 6 x 6 box at (10, 10) is
            // passed as 10, 10, 16, 16 and covers 10 to 15 both ways.
            canvas.Ellipse(topLeft.x(), topLeft.y(), topLeft.x() + box.width(), topLeft.y() + box.height());

            // The reference masks have a margin of 2 cells to the left of the box and above it, so
            // cell (0, 0) lies at topLeft - (2, 2).
            const QPoint origin = topLeft - QPoint(2, 2);
            const QRect area(origin, QSize(mask.first().size(), mask.size()));
            QCOMPARE(Snapshot(canvas, area), Clipped(mask, origin, pictureSize));
            // Nothing is painted outside the mask's area either.
            QCOMPARE(Snapshot(canvas, canvas.Picture().rect()).join(QString()).count(QLatin1Char('#')),
                     Clipped(mask, origin, pictureSize).join(QString()).count(QLatin1Char('#')));
        }
    }

    void whiteOverColorPaintsTheSameSet()
    {
        // A new canvas is white, so white painting can be seen only over a color. The red ellipse
        // is large enough to surround the mark: a dot in the mask must still be red.
        TCanvas canvas(QSize(30, 30));
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clRed;
        canvas.Ellipse(0, 0, 30, 30);
        canvas.Pen.Color = clWhite;
        canvas.Brush.Color = clWhite;
        canvas.Ellipse(10, 10, 16, 16);
        const QStringList reference = ReadMask(QStringLiteral("ellipse-6x6.txt"));
        for (int j = 0; j < reference.size(); ++j)
            for (int i = 0; i < reference[j].size(); ++i) {
                // The box starts at (10, 10) and the mask 2 cells before it, hence the 8 in the
                // pixel's place.
                const TColor expected = reference[j][i] == QLatin1Char('#') ? clWhite : clRed;
                QCOMPARE(PixelOf(canvas, 8 + i, 8 + j), expected);
            }
    }

    void degenerateBoxesPaintNothing_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::newRow("0x0") << QRect(10, 10, 0, 0);
        QTest::newRow("1x1") << QRect(10, 10, 1, 1);
        QTest::newRow("1 wide") << QRect(10, 10, 1, 8);
        QTest::newRow("wholly outside") << QRect(200, 5, 6, 6);
    }

    void degenerateBoxesPaintNothing()
    {
        QFETCH(QRect, box);
        TCanvas canvas(QSize(40, 40));
        // A pen unlike the white background, so that a single stray pixel would make the pictures
        // differ.
        canvas.Pen.Color = clBlack;
        // Left plus width, not right(): QRect's right() is one less and would make each box a
        // pixel too small.
        canvas.Ellipse(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
        // Compared with a canvas nothing was drawn on. Both go to one format first, as QImage's
        // comparison also looks at the format.
        QCOMPARE(canvas.Picture().convertToFormat(QImage::Format_RGB32),
                 TCanvas(QSize(40, 40)).Picture().convertToFormat(QImage::Format_RGB32));
    }

    void penOutlinesAndBrushFills()
    {
        TCanvas canvas(QSize(60, 60));
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clGreen;
        canvas.Ellipse(10, 10, 50, 50);
        QCOMPARE(PixelOf(canvas, 29, 10), clBlue);  // top rim
        QCOMPARE(PixelOf(canvas, 10, 29), clBlue);  // left rim
        QCOMPARE(PixelOf(canvas, 49, 30), clBlue);  // right rim, last column inside the box
        QCOMPARE(PixelOf(canvas, 29, 29), clGreen); // centre
        QCOMPARE(PixelOf(canvas, 11, 29), clGreen); // just inside the left rim
        QCOMPARE(PixelOf(canvas, 50, 30), clWhite); // the right edge itself is left out

        // The second ellipse lies wholly over the green inside of the first, so (29, 29) tells
        // whether its inside was painted.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Pen.Color = clBlack;
        canvas.Ellipse(20, 20, 40, 40);
        QCOMPARE(PixelOf(canvas, 29, 20), clBlack);
        QCOMPARE(PixelOf(canvas, 29, 29), clGreen); // a clear brush leaves the inside alone
        // Pen and brush of one color are otherwise painted together, a line at a time; the clear
        // style has to win over that.
        canvas.Brush.Color = clBlack;               // even one of the pen's color
        canvas.Ellipse(20, 20, 40, 40);
        QCOMPARE(PixelOf(canvas, 29, 29), clGreen);
    }

    void stateIsKeptBetweenCalls()
    {
        TCanvas canvas(QSize(20, 20));
        QCOMPARE(PixelOf(canvas, 0, 0), clWhite);
        canvas.Pen.Color = clYellow;
        canvas.Brush.Color = clRed;
        canvas.Ellipse(0, 0, 6, 6);
        // Drawn without setting the colors again: its rim at (12, 10) and inside at (12, 12) must
        // show the pen and brush set before the first ellipse.
        canvas.Ellipse(10, 10, 16, 16);
        QCOMPARE(canvas.Pen.Color, clYellow);
        QCOMPARE(canvas.Brush.Color, clRed);
        QCOMPARE(PixelOf(canvas, 12, 10), clYellow);
        QCOMPARE(PixelOf(canvas, 12, 12), clRed);
        QCOMPARE(canvas.Picture().size(), QSize(20, 20));
    }

    void anyNumberOfColorsIsKept()
    {
        TCanvas canvas(QSize(40, 40));
        // 300 colors are more than the 256 that a picture with an 8-bit palette can hold. The
        // factor is odd, so the colors stay distinct after the mask cuts them to 24 bits, which
        // first matters at i = 255.
        for (int i = 0; i < 300; ++i) {
            canvas.Pen.Color = canvas.Brush.Color = TColor((0x010203 * i) & 0xFFFFFF);
            // The remainders keep each box inside the picture: the farthest edges are 35 and 36 of
            // 40, so column 39 is never painted.
            canvas.Ellipse(i % 30, i % 31, i % 30 + 6, i % 31 + 6);
            QCOMPARE(PixelOf(canvas, i % 30 + 2, i % 31 + 2), TColor((0x010203 * i) & 0xFFFFFF));
        }
        QCOMPARE(PixelOf(canvas, 39, 0), clWhite);
    }

    void reportsWhatChanged()
    {
        // Declared before the canvas, whose callback refers to it, so that it outlives the canvas.
        QList<QRect> changes;
        TCanvas canvas(QSize(50, 40), [&changes](const QRect &area) { changes << area; });
        canvas.Ellipse(10, 12, 16, 18);
        canvas.Ellipse(45, 35, 51, 41); // partly outside: only the visible part
        canvas.Ellipse(60, 60, 66, 66); // wholly outside: nothing to show
        // The whole list is compared, so one report per visible ellipse, in drawing order, is
        // required. The second box covers 45 to 50 and 35 to 40; the picture ends at 49 and 39,
        // which leaves 5 x 5.
        QCOMPARE(changes, (QList<QRect>{QRect(10, 12, 6, 6), QRect(45, 35, 5, 5)}));
    }
};

// Runs with a QCoreApplication only, so the canvas has to work without a display.
QTEST_GUILESS_MAIN(TCanvasTest)
#include "tst_canvas.moc"
