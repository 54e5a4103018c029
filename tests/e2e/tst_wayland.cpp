// The program on Qt's Wayland plugin against a real compositor (Weston,
// headless), judged by the compositor's own screenshots. Weston offers no input
// injection, so the dialog and the menu are driven in process with Qt Test; the
// real binary is started to see what it tells the compositor.
//
// Run by tst_wayland.sh, which starts Weston and sets WAYLAND_DISPLAY.

#include "support/Masks.h"
#include "support/Program.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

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

QRect ColorBounds(const QImage &shot, QRgb color, QRect area)
{
    QRect bounds;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Whether the mask, its box's top-left at box on the screen, shows in the colour.
bool ShowsMask(const QImage &shot, const QString &maskName, QPoint box, QRgb color)
{
    const QStringList mask = ReadMask(maskName);
    for (int row = 0; row < mask.size(); ++row)
        for (int column = 0; column < mask[row].size(); ++column) {
            const bool painted =
                (shot.pixel(box + QPoint(column - 2, row - 2)) & 0xFFFFFF) == (color & 0xFFFFFF);
            if (painted != (mask[row][column] == QLatin1Char('#')))
                return false;
        }
    return !mask.isEmpty();
}

const QRgb Yellow = qRgb(255, 255, 0);
const std::array<QRgb, 4> PlanetColors{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};

// The picture's centre on the screen, found by an exact sun around it.
std::optional<QPoint> SunCenter(const QImage &shot)
{
    const QRect sun = ColorBounds(shot, Yellow, shot.rect());
    if (sun.size() != QSize(40, 40) ||
        !ShowsMask(shot, QStringLiteral("ellipse-40x40.txt"), sun.topLeft(), Yellow))
        return std::nullopt;
    return sun.topLeft() + QPoint(20, 20);
}

// Every planet's mark whole, as the mask paints it, on its orbit around centre.
bool MarksOnTheirOrbits(const QImage &shot, QPoint center, std::array<QPoint, 4> *offsets)
{
    const QRect area(center - QPoint(431, 294), QSize(862, 589));
    for (int k = 1; k <= 4; ++k) {
        const QRect mark = ColorBounds(shot, PlanetColors.at(k - 1), area);
        if (mark.size() != QSize(6, 6) ||
            !ShowsMask(shot, QStringLiteral("ellipse-6x6.txt"), mark.topLeft(), PlanetColors.at(k - 1)))
            return false;
        const QPoint offset = mark.topLeft() + QPoint(3, 3) - center;
        if (std::abs(std::hypot(offset.x(), offset.y()) - 58 * k) > 1)
            return false;
        offsets->at(k - 1) = offset;
    }
    return true;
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
        QVERIFY(QTest::qWaitFor([] { return bool(SunCenter(CompositorScreenshot())); }, Patience));
        program.kill();
        program.waitForFinished(Patience);
    }

    void settingsStartAndExitOnWayland()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        std::optional<QPoint> center;
        QVERIFY(QTest::qWaitFor([&] { return bool(center = SunCenter(CompositorScreenshot())); }, Patience));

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

        std::array<QPoint, 4> start{}, later{};
        QVERIFY(QTest::qWaitFor([&] { return MarksOnTheirOrbits(CompositorScreenshot(), *center, &start); },
                                Patience));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(start.at(k - 1), QPoint(58 * k, 0));
        Form1->Start1->trigger();
        QVERIFY(QTest::qWaitFor(
            [&] { return MarksOnTheirOrbits(CompositorScreenshot(), *center, &later) && later[3].y() > 20; },
            Patience));

        QTimer::singleShot(0, Form1, [] { Form1->Exit1->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TWaylandTest)
#include "tst_wayland.moc"
