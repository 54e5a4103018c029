// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The image control paced by Wayland's compositor: what its frames repaint.
// The rest of what the control shows is tst_image's.

#include "platform/Image_p.h"
#include "platform/wayland/CompositorPacer.h"
#include "support/PaintCounter.h"
#include "support/ShownImage.h"
#include "support/Warnings.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

class TImageWaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    // The frame the control asks of the compositor repaints what changed, not
    // the whole window around it.
    void compositorFramesRepaintOnlyTheControl()
    {
        QMainWindow window;
        auto *image = new TImage;
        TImagePrivate::PaceBy<TCompositorPacer>(*image);
        window.setCentralWidget(image);
        window.menuBar()->addAction(QStringLiteral("&Settings"));
        window.resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        image->Canvas();
        QTRY_VERIFY(!image->FramePending());
        TPaintCounter menu, surface;
        window.menuBar()->installEventFilter(&menu);
        surface.Watch(*image);
        for (int frame = 0; frame < 5; ++frame) {
            image->Canvas().Ellipse(10 * frame, 10, 10 * frame + 6, 16);
            QTRY_VERIFY(!image->FramePending());
        }
        QTRY_VERIFY(surface.Paints > 0);
        QCOMPARE(menu.Paints, 0);
    }

    // Exposed again while a frame is awaited (as after a frame so late that
    // Qt counted the window as hidden), the window has the changes in the
    // repaint Qt makes of it at once, and they are painted no second time.
    void exposedWindowShowsTheChangesInItsOwnRepaint()
    {
        TShownImage<TCompositorPacer> shown;
        shown.Image.Canvas();
        QTRY_VERIFY(!shown.Image.FramePending());
        const QRect box(40, 40, 6, 6);
        shown.Draw(box);
        QVERIFY(shown.Image.FramePending());
        const int paints = shown.Counter.Paints;
        QExposeEvent expose(QRect(QPoint(), shown.Image.size()));
        QCoreApplication::sendEvent(shown.Image.windowHandle(), &expose);
        QVERIFY(!shown.Image.FramePending());
        QCOMPARE(WindowBuffer(shown.Image).copy(box), shown.Image.Canvas().Picture().copy(box));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(shown.Counter.Paints, paints + 1);
    }
};

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    TImageWaylandTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_image_wayland.moc"
