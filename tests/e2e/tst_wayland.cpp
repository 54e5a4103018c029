// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on Qt's Wayland plugin against a real compositor (Weston,
// headless), judged by the compositor's own screenshots. Weston offers no input
// injection, so the dialog and the menu are driven in process with Qt Test; the
// real binary is started to see what it tells the compositor.
//
// Run by on-wayland.sh, which starts Weston and sets WAYLAND_DISPLAY.

#include "InProcess.h"
#include "support/Process.h"
#include "support/Screen.h"
#include "support/Warnings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The compositor's picture of its whole output, or a null image.
QImage CompositorScreenshot()
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(Patience) || shooter.exitCode() != 0)
        return {};
    const QStringList shots = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return shots.size() == 1 ? QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32)
                             : QImage();
}

} // namespace

class TWaylandTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    void realProgramMapsWithItsTitleAndAppId_data()
    {
        QTest::addColumn<QStringList>("settings");
        // A frame later than Qt waits for hides the window until it comes,
        // then shows it again: as a busy compositor does now and then. First, on
        // a Weston no client has used yet, where the late frames come every time.
        QTest::newRow("frames late") << QStringList{QStringLiteral("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT=1")};
        QTest::newRow("frames on time") << QStringList();
    }

    void realProgramMapsWithItsTitleAndAppId()
    {
        QFETCH(QStringList, settings);
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment(settings << QStringLiteral("WAYLAND_DEBUG=client")));
        program.start(QStringLiteral(SOLAR_PROGRAM), {});
        // Read as it comes, all along: a traced program blocks on a full pipe.
        QByteArray protocol;
        connect(&program, &QProcess::readyReadStandardError, this,
                [&] { protocol += program.readAllStandardError(); });
        const auto said = [&](const char *request) { return protocol.contains(request); };
        QVERIFY(QTest::qWaitFor([&] { return said("set_app_id(\"" SOLAR_APP_ID "\")"); }, StartPatience));
        QVERIFY(said("set_title(\"Solar system\")"));
        QImage shot;
        const bool shown =
            QTest::qWaitFor([&] { return bool(ImageArea(shot = CompositorScreenshot())); }, Patience);
        program.kill();
        // What the program last told Weston shows how far it got.
        QVERIFY2(shown,
                 qPrintable((shot.isNull() ? QStringLiteral("Weston took no screenshot")
                                           : QStringLiteral("Weston's screenshot shows no main window")) +
                            QStringLiteral("; the program's last messages:\n") +
                            QString::fromLocal8Bit(protocol.right(3000))));
        program.waitForFinished(Patience);
    }

    // Before any test here ends this process's loop: after that, windows of
    // this process get no more frames once other clients have come and gone.
    // A desktop that names its display by WAYLAND_DISPLAY alone gets the
    // program, Qt's own options taken as Qt's.
    void takesQtsOptionsWhereWaylandIsNamed_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("no option of Qt's") << QStringList();
        QTest::newRow("-style") << QStringList{QStringLiteral("-style"), QStringLiteral("Fusion")};
        QTest::newRow("-qwindowgeometry")
            << QStringList{QStringLiteral("-qwindowgeometry"), QStringLiteral("400x300")};
    }

    void takesQtsOptionsWhereWaylandIsNamed()
    {
        QFETCH(QStringList, options);
        // The socket by its path: the program's runtime folder is its own.
        const QString socket =
            QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(qEnvironmentVariable("WAYLAND_DISPLAY"));
        QProcess program;
        QVERIFY(RunWithoutADisplay(
            program, options + QStringList{QStringLiteral("--bogus")},
            {QStringLiteral("WAYLAND_DISPLAY=") + socket, QStringLiteral("XDG_SESSION_TYPE=wayland")}));
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), Refusal("bogus"));
    }

    void exitWhileMovingEndsCleanly_data() { InProcess::ExitRounds(); }

    void exitWhileMovingEndsCleanly()
    {
        SOLAR_IN_FRESH_PROCESS();
        InProcess::ExitAtARandomMomentWhileMoving();
    }

    void settingsStartAndExitOnWayland()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        std::optional<QRect> area;
        QVERIFY(QTest::qWaitFor([&] { return bool(area = ImageArea(CompositorScreenshot())); }, Patience));

        QVERIFY(InProcess::ChooseSettingsByKeys());
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(Form2->ComboBox(k)->currentIndex(), k - 1);

        // The window found anew in each screenshot: the first can still show the
        // window of the test before, which the compositor fades out, and not
        // yet this one, placed elsewhere.
        QImage shot;
        QString mismatch;
        const auto marksShown = [&] {
            area = ImageArea(shot = CompositorScreenshot());
            mismatch = area ? MarksMismatch(shot, *area) : QStringLiteral("no sun on the screen");
            return mismatch.isEmpty();
        };
        QVERIFY2(QTest::qWaitFor(marksShown, Patience), qPrintable(mismatch));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(PlanetOffset(shot, *area, k).value_or(QPoint()), QPoint(58 * k, 0));
        TPaintCounter menu;
        Form1->MainMenu1->installEventFilter(&menu);
        Form1->Start1->trigger();
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return marksShown() && PlanetOffset(shot, *area, 4).value_or(QPoint()).y() > 20; },
                Patience),
            qPrintable(mismatch.isEmpty() ? QStringLiteral("planet 4 not yet below the sun") : mismatch));

        // A planet's step repaints what changed, not the menu bar; a window
        // the compositor hid and showed again repaints it, once a showing.
        // Counted from the first frames on, once the menu bar has shown
        // "Start" disabled.
        TPaintCounter surface, window;
        surface.Watch(*Form1->Image1);
        Form1->windowHandle()->installEventFilter(&window);
        QVERIFY(InProcess::KeepsPainting(surface));
        menu.Paints = 0;
        window.Exposes = 0;
        QVERIFY(InProcess::KeepsPainting(surface, 60));
        QVERIFY2(menu.Paints <= window.Exposes,
                 qPrintable(QStringLiteral("%1 paints of the menu bar, %2 exposes of the window")
                                .arg(menu.Paints)
                                .arg(window.Exposes)));

        QTimer::singleShot(0, Form1, [] { Form1->Exit1->trigger(); });
        QCOMPARE(RunUntilAskedToEnd(), 0);
    }

    // Qt asks for a frame of its own when it turns its title bar on or off:
    // the window gets a new buffer, and all of it must be painted again, not
    // only the planets' changes, while the planets keep asking for frames.
    void wholeWindowPaintedWhenQtAsksForAFrame()
    {
        TForms forms;
        TPaintCounter surface, menu, window;
        surface.Watch(*Form1->Image1);
        QVERIFY(InProcess::ShowAndStart());
        QVERIFY(InProcess::KeepsPainting(surface));
        Form1->MainMenu1->installEventFilter(&menu);
        Form1->windowHandle()->installEventFilter(&window);
        QWindow &frameWindow = *Form1->windowHandle();
        const auto wholeWindowPainted = [&] {
            return menu.Paints > 0 && (QRegion(Form1->Image1->rect()) - surface.Painted).isEmpty();
        };
        for (const bool titleBar : {false, true}) {
            menu.Paints = 0;
            surface.Painted = QRegion();
            window.Exposes = 0;
            frameWindow.setFlag(Qt::FramelessWindowHint, !titleBar);
            QVERIFY2(QTest::qWaitFor(wholeWindowPainted, Patience),
                     qPrintable(QStringLiteral("title bar %1: %2 paints of the menu bar, %3 exposes")
                                    .arg(titleBar)
                                    .arg(menu.Paints)
                                    .arg(window.Exposes)));
            QVERIFY(InProcess::KeepsPainting(surface));
        }
    }

    // A pause of the program or of the compositor makes the frame callback
    // late; Qt then hides the window for a moment. The planets must paint
    // again every time.
    void planetsPaintAgainAfterStops_data()
    {
        QTest::addColumn<bool>("compositor");
        QTest::newRow("the program stopped") << false;
        QTest::newRow("the compositor stopped") << true;
    }

    void planetsPaintAgainAfterStops()
    {
        QFETCH(bool, compositor);
        TForms forms;
        TPaintCounter surface;
        surface.Watch(*Form1->Image1);
        QVERIFY(InProcess::ShowAndStart());
        QVERIFY(InProcess::KeepsPainting(surface));
        const qint64 stopped = compositor ? qEnvironmentVariableIntValue("SOLAR_COMPOSITOR_PID")
                                          : QCoreApplication::applicationPid();
        QVERIFY(stopped > 0);
        for (int stop = 1; stop <= 6; ++stop) {
            QVERIFY(InProcess::StopAndContinue(stopped, 0.5));
            QVERIFY2(InProcess::KeepsPainting(surface),
                     qPrintable(QStringLiteral("after stop %1").arg(stop)));
        }
    }
};

QTEST_MAIN(TWaylandTest)
#include "tst_wayland.moc"
