// The image control: its picture's size, what it shows, and how its
// drawings reach the screen.

#include "platform/Image.h"
#include "support/PaintCounter.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

namespace {

// Stands for a compositor whose frame never comes: eats every update request
// the platform delivers, before any window sees it.
class TLostFrames : public QObject
{
public:
    TLostFrames() { qApp->installEventFilter(this); }
    int Eaten = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool lost = event->type() == QEvent::UpdateRequest && watched->isWindowType();
        Eaten += lost;
        return lost;
    }
};

// A control shown on its own, paced as named, its paints counted.
struct TShownImage
{
    explicit TShownImage(TImage::TFrameSource source)
    {
        Image.SetFrameSource(source);
        Image.resize(400, 300);
        Image.show();
        if (QTest::qWaitForWindowExposed(&Image))
            Image.installEventFilter(&Counter);
    }

    void Draw(QRect box) { Image.Canvas().Ellipse(box.left(), box.top(), box.right() + 1, box.bottom() + 1); }

    TImage Image;
    TPaintCounter Counter;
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

    // A frame shows what changed since the last one, not again what that showed.
    void eachFrameRepaintsOnlyWhatChangedSinceTheLast()
    {
        TShownImage shown(TImage::TFrameSource::Timer);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        shown.Draw(QRect(20, 20, 6, 6));
        QTRY_VERIFY(shown.Counter.Painted.contains(QPoint(22, 22)));
        QTRY_VERIFY(!shown.Image.FramePending());
        shown.Counter.Painted = QRegion();
        shown.Draw(QRect(200, 100, 6, 6));
        QTRY_VERIFY(shown.Counter.Painted.contains(QPoint(202, 102)));
        QVERIFY(!shown.Counter.Painted.contains(QPoint(22, 22)));
    }

    // Drawings every couple of milliseconds reach the screen while they keep
    // coming (a frame timer put off by every drawing would show nothing), and
    // at most once a refresh period; a busy machine can only make the paints
    // fewer.
    void drawingsArePacedByTheRefresh()
    {
        TShownImage shown(TImage::TFrameSource::Timer);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        QTRY_VERIFY(!shown.Image.FramePending());
        shown.Counter.Paints = 0;
        const auto began = TImage::TClock::now();
        int drawn = 0;
        QTimer drawing;
        connect(&drawing, &QTimer::timeout, &shown.Image,
                [&] { shown.Draw(QRect(10 + drawn++ % 300, 10, 6, 6)); });
        drawing.start(2);
        // qWaitFor, not QTRY: its retry on failure would outlast the function's time-out.
        QVERIFY(QTest::qWaitFor([&] { return drawn >= 250; }, 20000));
        drawing.stop();
        QVERIFY2(shown.Counter.Paints >= 5, qPrintable(QString::number(shown.Counter.Paints)));
        QTRY_VERIFY(!shown.Image.FramePending());
        const auto periods = (TImage::TClock::now() - began) / shown.Image.FramePeriod();
        QVERIFY2(
            shown.Counter.Paints <= periods + 2,
            qPrintable(QStringLiteral("%1 paints in %2 periods").arg(shown.Counter.Paints).arg(periods)));
    }

    // A compositor frame that never comes, after the window was hidden and
    // shown again or a callback came too late, holds changes back for a few
    // periods only: they are on their way to the screen before a timer of 20
    // periods, started with the drawing, runs out. (The event loop serves
    // both timers, the one due first first, however busy the machine.)
    void changesReachTheScreenWhenTheCompositorsFrameNeverComes()
    {
        TLostFrames lost;
        TShownImage shown(TImage::TFrameSource::Compositor);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        QTRY_VERIFY(!shown.Image.FramePending());
        std::optional<bool> pendingAfter20Periods;
        QTimer twentyPeriods;
        twentyPeriods.setSingleShot(true);
        twentyPeriods.setTimerType(Qt::PreciseTimer);
        connect(&twentyPeriods, &QTimer::timeout, &shown.Image,
                [&] { pendingAfter20Periods = shown.Image.FramePending(); });
        shown.Draw(QRect(20, 20, 6, 6));
        twentyPeriods.start(std::chrono::ceil<std::chrono::milliseconds>(shown.Image.FramePeriod() * 20));
        QVERIFY(shown.Image.FramePending());
        QVERIFY(QTest::qWaitFor([&] { return pendingAfter20Periods.has_value(); }, 10000));
        QVERIFY2(!*pendingAfter20Periods, "the changes still wait for the lost frame after 20 periods");
        QVERIFY(QTest::qWaitFor([&] { return shown.Counter.Painted.contains(QPoint(22, 22)); }, 10000));
        QVERIFY(lost.Eaten > 0);

        // Still paced by the compositor: drawings keep waiting for it, and
        // keep reaching the screen.
        shown.Draw(QRect(100, 100, 6, 6));
        QVERIFY(shown.Image.FramePending());
        QVERIFY(QTest::qWaitFor([&] { return shown.Counter.Painted.contains(QPoint(102, 102)); }, 10000));
    }

    void exposedAgainTheWindowShowsTheChangesAtOnce()
    {
        TLostFrames lost;
        TShownImage shown(TImage::TFrameSource::Compositor);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        QTRY_VERIFY(!shown.Image.FramePending());
        shown.Counter.Painted = QRegion();
        shown.Draw(QRect(50, 40, 6, 6));
        QVERIFY(shown.Image.FramePending());

        // No event loop runs in between: neither the frame nor a time-out can
        // have come, only the Expose.
        QExposeEvent expose(QRect(QPoint(), shown.Image.size()));
        QCoreApplication::sendEvent(shown.Image.windowHandle(), &expose);
        QCoreApplication::sendPostedEvents();
        QVERIFY(shown.Counter.Painted.contains(QPoint(52, 42)));
        QVERIFY(!shown.Image.FramePending());
    }

    // The frame the control asks of the compositor repaints what changed, not
    // the whole window around it.
    void compositorFramesRepaintOnlyTheControl()
    {
        QMainWindow window;
        auto *image = new TImage;
        image->SetFrameSource(TImage::TFrameSource::Compositor);
        window.setCentralWidget(image);
        window.menuBar()->addAction(QStringLiteral("&Settings"));
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        image->Canvas();
        QTRY_VERIFY(!image->FramePending());
        TPaintCounter menu, surface;
        window.menuBar()->installEventFilter(&menu);
        image->installEventFilter(&surface);
        for (int frame = 0; frame < 5; ++frame) {
            image->Canvas().Ellipse(10 * frame, 10, 10 * frame + 6, 16);
            QTRY_VERIFY(!image->FramePending());
        }
        QTRY_VERIFY(surface.Paints > 0);
        QCOMPARE(menu.Paints, 0);
    }

    void frameSourceFollowsThePlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<TImage::TFrameSource>("source");
        QTest::newRow("wayland") << "wayland" << TImage::TFrameSource::Compositor;
        QTest::newRow("wayland-egl") << "wayland-egl" << TImage::TFrameSource::Compositor;
        QTest::newRow("xcb") << "xcb" << TImage::TFrameSource::Timer;
        QTest::newRow("offscreen") << "offscreen" << TImage::TFrameSource::Timer;
    }

    void frameSourceFollowsThePlatform()
    {
        QFETCH(QString, platform);
        QTEST(TImage::FrameSourceFor(platform), "source");
    }

    void framePeriod_data()
    {
        QTest::addColumn<double>("hertz");
        QTest::addColumn<qint64>("periodNs");
        QTest::newRow("60 Hz") << 60.0 << qint64(16666667);
        QTest::newRow("144 Hz") << 144.0 << qint64(6944444);
        QTest::newRow("50 Hz: exact") << 50.0 << qint64(20000000);
        QTest::newRow("none reported: 60 Hz") << 0.0 << qint64(16666667);
        QTest::newRow("nonsense: 60 Hz") << 0.5 << qint64(16666667);
    }

    void framePeriod()
    {
        QFETCH(double, hertz);
        QTEST(qint64(TImage::PeriodAt(hertz).count()), "periodNs");
    }

    // Whole milliseconds, rounded up: a frame never comes early.
    void timerWait_data()
    {
        QTest::addColumn<qint64>("untilDueNs");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("due now") << qint64(0) << 0;
        QTest::newRow("overdue") << qint64(-3000000) << 0;
        QTest::newRow("a microsecond") << qint64(1000) << 1;
        QTest::newRow("just over a millisecond") << qint64(1001000) << 2;
        QTest::newRow("a period at 60 Hz") << qint64(16666667) << 17;
        QTest::newRow("a period at 144 Hz") << qint64(6944444) << 7;
        QTest::newRow("a period at 50 Hz: exact") << qint64(20000000) << 20;
    }

    void timerWait()
    {
        QFETCH(qint64, untilDueNs);
        QTEST(int(TImage::TimerWait(std::chrono::nanoseconds(untilDueNs)).count()), "waitMs");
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
