// The real program under Xvfb, driven with xdotool as a person would drive it,
// and judged by screenshots of the screen.

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr int Patience = 20000;      // ms for anything to happen
constexpr int StartPatience = 90000; // a cold start may first build font caches

QByteArray Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Patience))
        return {};
    return process.readAllStandardOutput();
}

// Key strokes separated by spaces, as xdotool names them ("alt+p", "Tab", "2").
void Keys(const QString &keys)
{
    Run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "80"} + keys.split(QLatin1Char(' ')));
}

QImage Screenshot()
{
    return QImage::fromData(Run(QStringLiteral("import"), {"-window", "root", "png:-"}), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

// The visible window whose title is exactly the one given, if there is one.
QString SearchWindow(const QString &title)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    return QString::fromLatin1(Run("xdotool", {"search", "--onlyvisible", "--name", pattern}))
        .section('\n', 0, 0);
}

QString FindWindow(const QString &title, int patience = Patience)
{
    QString id;
    return QTest::qWaitFor([&] { return !(id = SearchWindow(title)).isEmpty(); }, patience) ? id : QString();
}

void Focus(const QString &window)
{
    Run(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
}

// The bounding box of the pixels of exactly one colour inside an area.
QRect ColourBounds(const QImage &shot, QRgb colour, QRect area)
{
    QRect bounds;
    area &= shot.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

const QRgb Yellow = qRgb(255, 255, 0), White = qRgb(255, 255, 255);
const std::array<QRgb, 4> PlanetColours{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};

// The program, started fresh for each test and ended by its own menu.
class TRunningProgram
{
public:
    TRunningProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        FProcess.setProcessEnvironment(environment);
        FProcess.start(QStringLiteral(SOLAR_PROGRAM), {});
        // The X server must not reset between programs (-noreset), or a start can find it gone.
        [[maybe_unused]] const bool found = QTest::qWaitFor(
            [&] {
                FWindow = SearchWindow(QStringLiteral("Solar system"));
                return !FWindow.isEmpty() || FProcess.state() == QProcess::NotRunning;
            },
            StartPatience);
        if (!FWindow.isEmpty())
            Focus(FWindow);
    }
    ~TRunningProgram()
    {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(Patience);
        }
    }

    QString Window() const { return FWindow; }
    QProcess &Process() { return FProcess; }

    // The image area on the screen, found by the sun in its middle.
    std::optional<QRect> ImageArea(const QImage &shot) const
    {
        const QRect sun = ColourBounds(shot, Yellow, shot.rect());
        if (sun.size() != QSize(40, 40))
            return std::nullopt;
        const QPoint centre = sun.topLeft() + QPoint(20, 20);
        return QRect(centre - QPoint(431, 294), QSize(862, 589));
    }

    bool Ends()
    {
        return FProcess.waitForFinished(Patience) && FProcess.exitStatus() == QProcess::NormalExit;
    }

private:
    QTemporaryDir FRuntime;
    QProcess FProcess;
    QString FWindow;
};

// Where planet k's mark stands, relative to the image area's centre.
std::optional<QPointF> PlanetOffset(const QImage &shot, QRect area, int k)
{
    const QRect mark = ColourBounds(shot, PlanetColours.at(k - 1), area);
    if (mark.size() != QSize(6, 6))
        return std::nullopt;
    return QPointF(mark.left() + 3 - area.center().x() - 0.5 * ((area.width() + 1) % 2),
                   mark.top() + 3 - area.top() - 294);
}

} // namespace

class TEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheSunAndEndsFromTheMenu()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(),
                 "no window titled \"Solar system\": " + program.Process().readAllStandardError());
        const QImage shot = Screenshot();
        const auto area = program.ImageArea(shot);
        QVERIFY2(area, "no 40 x 40 sun on the screen");
        QCOMPARE(area->left(), 243); // no frame without a window manager
        QCOMPARE(ColourBounds(shot, White, *area).size(), QSize(862, 589));
        QCOMPARE(shot.pixel(area->topLeft() + QPoint(431, 294)), Yellow);
        QCOMPARE(shot.pixel(area->topLeft() + QPoint(10, 10)), White);

        Keys(QStringLiteral("alt+p e"));
        QVERIFY(program.Ends());
        QCOMPARE(program.Process().exitCode(), 0);
        QCOMPARE(program.Process().readAllStandardError().trimmed(), QByteArray());
    }

    void settingsStartPauseAndExit()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(),
                 "no window titled \"Solar system\": " + program.Process().readAllStandardError());
        const auto area = program.ImageArea(Screenshot());
        QVERIFY(area);

        Keys(QStringLiteral("alt+s"));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY2(!dialog.isEmpty(), "the settings dialog did not open");
        Focus(dialog);
        // The first list has the focus: Down chooses "1/10"; Tab selects each next list's text.
        Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space"));
        QVERIFY(QTest::qWaitFor([&] { return SearchWindow(QStringLiteral("Form2")).isEmpty(); }, Patience));

        Focus(program.Window());
        QImage shot = Screenshot();
        for (int k = 1; k <= 4; ++k) {
            const QPoint at = area->topLeft() + QPoint(431 + 58 * k, 294);
            QCOMPARE(shot.pixel(at), PlanetColours.at(k - 1));
            QCOMPARE(ColourBounds(shot, PlanetColours.at(k - 1), *area),
                     QRect(at - QPoint(3, 3), QSize(6, 6)));
        }

        Keys(QStringLiteral("alt+p s"));
        // Wait until the slowest planet is well on its way, then compare the angles.
        std::array<double, 4> angle{};
        QVERIFY(QTest::qWaitFor(
            [&] {
                shot = Screenshot();
                for (int k = 1; k <= 4; ++k) {
                    const auto offset = PlanetOffset(shot, *area, k);
                    if (!offset || offset->y() < 0)
                        return false; // below the centre line first: clockwise
                    angle[k - 1] = std::atan2(offset->y(), offset->x());
                }
                return angle[0] > 0.15;
            },
            60000));
        for (int k = 2; k <= 4; ++k)
            QVERIFY2(std::abs(angle[k - 1] / angle[0] - k) < 0.2 * k,
                     qPrintable(QStringLiteral("planet %1 at %2 rad, planet 1 at %3")
                                    .arg(k)
                                    .arg(angle[k - 1])
                                    .arg(angle[0])));

        Keys(QStringLiteral("alt+p p"));
        QTest::qWait(300); // the step under way is drawn
        const QImage paused = Screenshot().copy(*area);
        QTest::qWait(1000);
        QCOMPARE(Screenshot().copy(*area), paused);

        Keys(QStringLiteral("alt+p p"));
        QVERIFY(QTest::qWaitFor([&] { return Screenshot().copy(*area) != paused; }, Patience));

        Keys(QStringLiteral("alt+p e"));
        QVERIFY(program.Ends());
        QCOMPARE(program.Process().exitCode(), 0);
        QCOMPARE(program.Process().readAllStandardError().trimmed(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TEndToEndTest)
#include "tst_e2e.moc"
