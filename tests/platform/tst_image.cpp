// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The image control: its picture's size, what it shows, and what its frames
// repaint. When frames come is the pacer's (tst_framepacer).

#include "platform/Canvas_p.h"
#include "platform/DisplayProtocol.h"
#include "platform/Image.h"
#include "platform/Image_p.h"
#include "support/Allocations.h"
#include "support/PaintCounter.h"
#include "support/Patience.h"
#include "support/Process.h"
#include "support/Program.h"
#include "support/Screen.h"
#include "support/ShownImage.h"
#include "support/Warnings.h"
#include "support/WindowBuffer.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <cmath>

namespace {

QRgb ButtonFace(const QWidget &widget)
{
    return ColorToRgb(clBtnFace, &widget.palette());
}

// Four planets' worth of 6 x 6 marks, each step erased in white and drawn
// anew further along its circle round a sun, as the program's steps do.
class TOrbits
{
public:
    explicit TOrbits(TCanvas &canvas) : FCanvas(canvas)
    {
        FCanvas.Pen.Color = FCanvas.Brush.Color = clYellow;
        FCanvas.Ellipse(130, 80, 170, 120);
        Draw(true);
    }

    void Step()
    {
        Draw(false);
        ++FStep;
        Draw(true);
    }

private:
    QPoint Mark(int k) const
    {
        const double angle = FStep * 0.05 * (k + 1);
        return QPoint(150, 100) +
               QPoint(qRound(std::cos(angle) * 22 * (k + 1)), qRound(std::sin(angle) * 22 * (k + 1)));
    }

    void Draw(bool shown)
    {
        for (int k = 0; k < 4; ++k) {
            const QPoint at = Mark(k);
            FCanvas.Pen.Color = FCanvas.Brush.Color = shown ? Colors[k] : clWhite;
            FCanvas.Ellipse(at.x() - 3, at.y() - 3, at.x() + 3, at.y() + 3);
        }
    }

    static constexpr TColor Colors[4] = {clRed, clGreen, clBlue, clBlack};
    TCanvas &FCanvas;
    int FStep = 0;
};

// A main window as the program's: a menu bar over the control, so that the
// control starts at a fraction of a device pixel at most scales.
struct TScaledWindow
{
    TScaledWindow()
    {
        Image = new TImage;
        TImagePrivate::PaceBy<TTimerPacer>(*Image);
        Window.setCentralWidget(Image);
        Window.menuBar()->addAction(QStringLiteral("&Settings"));
        Window.resize(300, 240);
        Window.show();
        Exposed = QTest::qWaitForWindowExposed(&Window);
        // The picture made once the window is laid out, shown whole.
        Image->Canvas();
        Image->repaint();
    }

    QMainWindow Window;
    TImage *Image;
    bool Exposed = false;
};

} // namespace

class TImageTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void pictureTakesTheSizeOfItsFirstUse()
    {
        TImage image;
        image.resize(120, 80);
        QVERIFY(!TImagePrivate::HasPicture(image));
        image.resize(200, 150);
        TCanvas &canvas = image.Canvas();
        QCOMPARE(canvas.Picture().size(), QSize(200, 150));
        image.resize(300, 40);
        QCOMPARE(image.Canvas().Picture().size(), QSize(200, 150));
        QCOMPARE(&image.Canvas(), &canvas);
    }

    void showsThePicturePixelForPixel()
    {
        TImage image;
        image.resize(60, 50);
        TCanvas &canvas = image.Canvas();
        canvas.Pen.Color = clRed;
        canvas.Brush.Color = clRed;
        canvas.Ellipse(10, 10, 16, 16);
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.size(), QSize(60, 50));
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x)
                QCOMPARE(RgbToColor(shown.pixel(x, y)), PixelOf(canvas, x, y));
    }

    void enlargedControlShowsTheWindowBackgroundBeyondThePicture()
    {
        TImage image;
        image.resize(40, 30);
        image.Canvas();
        image.resize(70, 60);
        const QImage shown = image.grab().toImage();
        QCOMPARE(shown.pixel(39, 29), ColorToRgb(clWhite));
        QCOMPARE(shown.pixel(40, 10), ButtonFace(image));
        QCOMPARE(shown.pixel(10, 30), ButtonFace(image));
        QCOMPARE(shown.pixel(69, 59), ButtonFace(image));

        // Drawing beyond the picture's edges shows nothing.
        image.Canvas().Pen.Color = clBlack;
        image.Canvas().Ellipse(50, 40, 60, 50);
        QCOMPARE(image.grab().toImage().pixel(55, 45), ButtonFace(image));
    }

    void manyDrawingsReachTheScreenInOnePaint()
    {
        TImage image;
        image.resize(400, 300);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        TCanvas &canvas = image.Canvas();
        TPaintCounter counter;
        counter.Watch(image);

        QRegion drawn;
        for (int i = 0; i < 200; ++i) {
            // Two clusters, as planet marks on opposite sides of the sun.
            const QPoint corner = i % 2 ? QPoint(20, 20) : QPoint(300, 200);
            const QRect box(corner + QPoint(i % 7, i % 5), QSize(6, 6));
            canvas.Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1);
            drawn += box;
        }
        QTRY_VERIFY(counter.Paints > 0);
        QVERIFY(!image.FramePending()); // and so no later paint can come
        QCOMPARE(counter.Paints, 1);
        QVERIFY((drawn - counter.Painted).isEmpty());
        // Only what changed is painted.
        QVERIFY(!counter.Painted.contains(QPoint(150, 100)));
    }

    // A frame shows what changed since the last one, not again what that showed.
    void eachFrameRepaintsOnlyWhatChangedSinceTheLast()
    {
        TShownImage<TTimerPacer> shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        shown.Draw(QRect(20, 20, 6, 6));
        QTRY_VERIFY(shown.Counter.Painted.contains(QPoint(22, 22)));
        QTRY_VERIFY(!shown.Image.FramePending());
        shown.Counter.Painted = QRegion();
        shown.Draw(QRect(200, 100, 6, 6));
        QTRY_VERIFY(shown.Counter.Painted.contains(QPoint(202, 102)));
        QVERIFY(!shown.Counter.Painted.contains(QPoint(22, 22)));
    }

    // A frame puts the picture's changes in the window where the control is,
    // and only where the control can be seen: not on a sibling over the
    // picture's far side, not while the window paints nothing, and in a
    // native window of the control's own if it has one.
    void framesShowTheChangesWhereTheControlIsSeen_data()
    {
        QTest::addColumn<bool>("updatesEnabled");
        QTest::addColumn<bool>("native");
        QTest::newRow("painting") << true << false;
        QTest::newRow("updates disabled") << false << false;
        QTest::newRow("in a native window of its own") << true << true;
    }

    void framesShowTheChangesWhereTheControlIsSeen()
    {
        QFETCH(bool, updatesEnabled);
        QFETCH(bool, native);
        if (native && QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("The offscreen platform keeps a native child's pixels in its window's buffer too");
        QWidget window;
        window.resize(240, 140);
        auto *image = new TImage(&window);
        image->setAttribute(Qt::WA_NativeWindow, native);
        TImagePrivate::PaceBy<TTimerPacer>(*image);
        image->setGeometry(10, 30, 160, 80);
        image->Canvas();
        image->resize(100, 80); // the picture now reaches under the sibling
        auto *sibling = new QWidget(&window);
        sibling->setGeometry(110, 30, 80, 80);
        sibling->setAutoFillBackground(true);
        sibling->setPalette(QPalette(Qt::blue));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint offset = image->pos();
        const auto shownAt = [&](QPoint at) { return WindowBuffer(window).pixel(at + offset); };
        QTRY_COMPARE(shownAt({50, 40}), ColorToRgb(clWhite));

        window.setUpdatesEnabled(updatesEnabled);
        TCanvas &canvas = image->Canvas();
        canvas.Pen.Color = canvas.Brush.Color = clRed;
        canvas.Ellipse(20, 20, 40, 40);
        canvas.Ellipse(120, 20, 140, 40);
        QTRY_VERIFY(!image->FramePending());

        const QImage shown = WindowBuffer(window);
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 100; ++x) {
                const QRgb expected =
                    updatesEnabled ? ColorToRgb(PixelOf(canvas, x, y)) : ColorToRgb(clWhite);
                QCOMPARE(shown.pixel(QPoint(x, y) + offset), expected);
            }
        }
        QCOMPARE(shown.pixel(QPoint(130, 30) + offset), QColor(Qt::blue).rgb());
    }

    // A planet's step (erase four marks, draw four) allocates nothing while
    // its frame is pending: changes are kept in a list that keeps its room,
    // each ellipse traced into a buffer that does too. (What a frame
    // allocates is the frame's, 60 a second, not 400 steps'.)
    void aStepAllocatesNothing()
    {
        TShownImage<TTimerPacer> shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        const auto step = [&](int at) {
            for (int k = 0; k < 4; ++k) {
                shown.Draw(QRect(20 + 50 * k, at, 6, 6));
                shown.Draw(QRect(20 + 50 * k, at + 1, 6, 6));
            }
        };
        // Frames of three steps each, until the list has room for three.
        for (int frame = 0; frame < 3; ++frame) {
            for (int k = 0; k < 3; ++k)
                step(10 * k);
            QTRY_VERIFY(!shown.Image.FramePending());
        }
        step(100);
        QVERIFY(shown.Image.FramePending());
        const std::uint64_t before = Allocations::Count();
        step(110);
        step(120);
        QCOMPARE(Allocations::Count() - before, std::uint64_t(0));
    }

    // At whatever scale Qt gives, the window shows the exact picture, each of
    // its pixels a block of whole device pixels, and a mark erased leaves the
    // window as it was: after frames of changes alone, and after Qt's own
    // repaint of the whole window.
    void windowShowsThePictureExactlyAtEveryScale_data()
    {
        QTest::addColumn<QString>("scale");
        for (const char *scale : {"1", "1.1", "1.25", "1.3", "1.5", "1.75", "2", "2.25", "3"})
            QTest::newRow(scale) << QString::fromLatin1(scale);
    }

    void windowShowsThePictureExactlyAtEveryScale()
    {
        QFETCH(QString, scale);
        if (!qEnvironmentVariableIsSet("SOLAR_FRESH_PROCESS"))
            return RunThisRowInAFreshProcess({QStringLiteral("QT_SCALE_FACTOR=") + scale});
        TScaledWindow scaled;
        QVERIFY(scaled.Exposed);
        TOrbits orbits(scaled.Image->Canvas());
        for (int step = 0; step < 150; ++step) {
            orbits.Step();
            if (step % 3 == 0)
                QTRY_VERIFY(!scaled.Image->FramePending());
        }
        QTRY_COMPARE(PictureMismatch(scaled.Window, *scaled.Image), QString());
        scaled.Window.update();
        orbits.Step();
        QTRY_COMPARE(PictureMismatch(scaled.Window, *scaled.Image), QString());
        // Qt's repaints of a part of the control, across the sun's rim, as an
        // expose or a window above it leaving would ask for.
        for (const QRect &part : {QRect(125, 75, 13, 11), QRect(151, 97, 17, 9), QRect(133, 110, 7, 13)})
            scaled.Image->repaint(part);
        QTRY_COMPARE(PictureMismatch(scaled.Window, *scaled.Image), QString());
    }

    // Moved to a screen of another scale while the marks move, the window
    // shows the exact picture there, and again back on the first.
    void windowStaysExactAcrossAScaleChange()
    {
        if (!qEnvironmentVariableIsSet("SOLAR_FRESH_PROCESS"))
            return RunThisRowInAFreshProcess({QStringLiteral(
                "QT_QPA_PLATFORM=offscreen:configfile=" SOLAR_TEST_DATA "/fractional-screens.json")});
        TScaledWindow scaled;
        QVERIFY(scaled.Exposed);
        TOrbits orbits(scaled.Image->Canvas());
        const QList<QScreen *> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        for (QScreen *screen : {screens.at(1), screens.at(0)}) {
            for (int step = 0; step < 60; ++step) {
                orbits.Step();
                if (step == 30)
                    scaled.Window.move(screen->geometry().topLeft() + QPoint(40, 40));
                if (step % 3 == 0)
                    QTRY_VERIFY(!scaled.Image->FramePending());
            }
            QTRY_COMPARE(scaled.Window.screen(), screen);
            QTRY_COMPARE(PictureMismatch(scaled.Window, *scaled.Image), QString());
        }
    }
};

int main(int argc, char *argv[])
{
    PrepareDisplayProtocols(); // as the program starts
    QApplication application(argc, argv);
    TImageTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_image.moc"
