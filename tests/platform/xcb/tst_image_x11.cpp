// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The image control's frames as only an X server asks them to be sent. The
// rest of what the control shows on X11 is tst_image's, run there too.

#include "platform/Canvas_p.h"
#include "platform/DisplayProtocol.h"
#include "support/Patience.h"
#include "support/ShownImage.h"
#include "support/Warnings.h"
#include "support/xcb/XServer.h"

#include <QApplication>
#include <QTest>

class TImageX11Test : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    // A frame on X11 waits for no answer from the server: one slow to answer
    // holds neither the GUI thread nor, through it, the workers. Every frame
    // overlaps the last, as a moving planet's do.
    void framesWaitForNoAnswerFromTheXServer()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("Only an X server is asked for an answer before a frame");
        const pid_t server = XvfbOfThisDisplay();
        QVERIFY2(server, "runs on an Xvfb of its own, as tests/support/on-xvfb.sh starts");
        TShownImage<TTimerPacer> shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.Image));
        shown.Image.Canvas().Pen.Color = shown.Image.Canvas().Brush.Color = clRed;
        shown.Draw(QRect(20, 20, 6, 6));
        QTRY_VERIFY(!shown.Image.FramePending());
        const int paintsBefore = shown.Counter.Paints;
        {
            TStoppedProcess stopped(server);
            QTRY_VERIFY(stopped.Stopped());
            shown.Draw(QRect(22, 22, 6, 6));
            QTRY_VERIFY_WITH_TIMEOUT(shown.Counter.Paints > paintsBefore, 2 * Patience);
            QVERIFY2(!stopped.TimedOut(), "the frame waited until the server was resumed");
        }
        // Sent while the server was stopped, shown once it runs.
        const QRegion framed = QRegion(20, 20, 6, 6) + QRegion(22, 22, 6, 6);
        const auto shownAsDrawn = [&] {
            const QImage shownNow = WindowBuffer(shown.Image);
            for (const QRect &rect : framed)
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        if (shownNow.pixel(x, y) != ColorToRgb(PixelOf(shown.Image.Canvas(), x, y)))
                            return false;
            return true;
        };
        QTRY_VERIFY(shownAsDrawn());
    }
};

int main(int argc, char *argv[])
{
    PrepareDisplayProtocols(); // as the program starts
    QApplication application(argc, argv);
    TImageX11Test test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_image_x11.moc"
