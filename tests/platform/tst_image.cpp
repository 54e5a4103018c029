// The image control: its picture's size, what it shows, and how its
// drawings reach the screen.

#include "platform/Image.h"

#include <QPaintEvent>
#include <QTest>
#include <QTimer>

namespace {

// Counts the control's paint events and the areas they covered.
class TPaintCounter : public QObject
{
public:
    int Paints = 0;
    QRegion Painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++Paints;
            Painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

QRgb ButtonFace(const QWidget &widget)
{
    return ColorToRgb(clBtnFace, &widget.palette());
}

} // namespace

class TImageTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureTakesTheSizeOfItsFirstUse()
    {
        TImage image;
        image.resize(120, 80);
        QVERIFY(!image.HasPicture());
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
                QCOMPARE(RgbToColor(shown.pixel(x, y)), canvas.Pixel(x, y));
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
        image.installEventFilter(&counter);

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

    // A frame timer put off by every drawing would never show anything.
    void drawingsThatKeepComingStillReachTheScreen()
    {
        TImage image;
        image.resize(400, 300);
        image.show();
        QVERIFY(QTest::qWaitForWindowExposed(&image));
        TPaintCounter counter;
        image.installEventFilter(&counter);
        int drawn = 0;
        QTimer drawing;
        connect(&drawing, &QTimer::timeout, &image, [&] {
            const int x = 10 + (drawn++ % 300);
            image.Canvas().Ellipse(x, 10, x + 6, 16);
        });
        drawing.start(2);
        QTRY_VERIFY_WITH_TIMEOUT(counter.Paints >= 5, 20000);
        drawing.stop();
        QTRY_VERIFY(!image.FramePending());
    }

    void framesFallDueOnTheBeat_data()
    {
        QTest::addColumn<int>("now"); // ms after the last frame fell due, 16 ms a period
        QTest::addColumn<int>("due");
        QTest::newRow("early: one period after the last") << 5 << 16;
        QTest::newRow("on time") << 16 << 16;
        QTest::newRow("late: at once, still on the beat") << 20 << 16;
        QTest::newRow("idle for a period: at once, a new beat") << 32 << 32;
        QTest::newRow("idle for long") << 500 << 500;
    }

    void framesFallDueOnTheBeat()
    {
        using namespace std::chrono;
        QFETCH(int, now);
        QFETCH(int, due);
        const TImage::TClock::time_point last{seconds(100)};
        QCOMPARE(TImage::NextFrameDue(last, last + milliseconds(now), milliseconds(16)),
                 last + milliseconds(due));
    }
};

QTEST_MAIN(TImageTest)
#include "tst_image.moc"
