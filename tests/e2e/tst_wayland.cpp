// The program on Qt's Wayland plugin against a real compositor (Weston,
// headless), judged by the compositor's own screenshots. Weston offers no input
// injection, so the dialog and the menu are driven in process with Qt Test; the
// real binary is started to see what it tells the compositor.
//
// Run by tst_wayland.sh, which starts Weston and sets WAYLAND_DISPLAY.

#include "support/Program.h"
#include "support/Screen.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Patience = 20000;      // ms for anything to happen
constexpr int StartPatience = 90000; // a cold start may first build font caches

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
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    void realProgramMapsWithItsTitleAndAppId()
    {
        QTemporaryDir runtime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SOLAR_PROGRAM), {});
        QByteArray protocol;
        const auto said = [&](const char *request) {
            protocol += program.readAllStandardError();
            return protocol.contains(request);
        };
        QVERIFY(QTest::qWaitFor([&] { return said("set_app_id(\"" SOLAR_APP_ID "\")"); }, StartPatience));
        QVERIFY(said("set_title(\"Solar system\")"));
        QVERIFY(QTest::qWaitFor([] { return bool(ImageArea(CompositorScreenshot())); }, Patience));
        program.kill();
        program.waitForFinished(Patience);
    }

    void settingsStartAndExitOnWayland()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        std::optional<QRect> area;
        QVERIFY(QTest::qWaitFor([&] { return bool(area = ImageArea(CompositorScreenshot())); }, Patience));

        // The dialog, as a person would answer it with the keys.
        bool answered = false;
        QTimer::singleShot(0, Form2, [&] {
            if (!QTest::qWaitForWindowExposed(Form2))
                return Form2->Button2->click();
            for (int k = 1; k <= 4; ++k)
                for (int down = 0; down < k; ++down)
                    QTest::keyClick(Form2->ComboBox(k), Qt::Key_Down);
            answered = true;
            QTest::keyClick(Form2->Button1, Qt::Key_Space);
        });
        Form1->Settings1->trigger();
        QVERIFY(answered);
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(Form2->ComboBox(k)->currentIndex(), k - 1);

        QImage shot;
        QVERIFY(QTest::qWaitFor([&] { return MarksMismatch(shot = CompositorScreenshot(), *area).isEmpty(); },
                                Patience));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(PlanetOffset(shot, *area, k).value_or(QPoint()), QPoint(58 * k, 0));
        Form1->Start1->trigger();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return MarksMismatch(shot = CompositorScreenshot(), *area).isEmpty() &&
                       PlanetOffset(shot, *area, 4).value_or(QPoint()).y() > 20;
            },
            Patience));

        QTimer::singleShot(0, Form1, [] { Form1->Exit1->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TWaylandTest)
#include "tst_wayland.moc"
