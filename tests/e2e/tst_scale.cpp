// The real program at a scale of 2 (QT_SCALE_FACTOR=2), as on a HiDPI screen:
// every pixel of the picture becomes an exact 2 x 2 block, nothing blurred.

#include "e2e/Desktop.h"
#include "support/Masks.h"

using namespace Desktop;

namespace {

constexpr int Scale = 2;

// Whether the mask, drawn with its box's top-left at the picture point box,
// shows on the screen in exact Scale x Scale blocks of the colour.
QString BlocksMismatch(const QImage &shot, QRect area, const QString &maskName, QPoint box, QRgb color)
{
    const QStringList mask = ReadMask(maskName);
    if (mask.isEmpty())
        return QStringLiteral("no mask ") + maskName;
    for (int row = 0; row < mask.size(); ++row)
        for (int column = 0; column < mask[row].size(); ++column)
            for (int dy = 0; dy < Scale; ++dy)
                for (int dx = 0; dx < Scale; ++dx) {
                    const QPoint picture = box + QPoint(column - 2, row - 2);
                    const QPoint at = area.topLeft() + picture * Scale + QPoint(dx, dy);
                    const bool painted = (shot.pixel(at) & 0xFFFFFF) == (color & 0xFFFFFF);
                    if (painted != (mask[row][column] == QLatin1Char('#')))
                        return QStringLiteral("%1 differs at picture point %2, %3")
                            .arg(maskName)
                            .arg(picture.x())
                            .arg(picture.y());
                }
    return {};
}

} // namespace

class TScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void sunMarksAndDialogAtScaleTwo()
    {
        TRunningProgram program({QStringLiteral("QT_SCALE_FACTOR=2")});
        QVERIFY2(!program.Window().isEmpty(), program.Errors());
        QVERIFY(Activate(program.Window(), false));
        QImage shot = Screenshot();
        const auto area = program.ImageArea(shot, Scale);
        QVERIFY2(area, "no 80 x 80 sun on the screen");
        QCOMPARE(area->left(), 243 * Scale); // no frame without a window manager
        const QString sun = BlocksMismatch(shot, *area, QStringLiteral("ellipse-40x40.txt"),
                                           ImageCenter - QPoint(20, 20), Yellow);
        QVERIFY2(sun.isEmpty(), qPrintable(sun));

        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        QVERIFY(Activate(dialog, false));
        // Its lists reach 149 and 97, its buttons 249 and 62 units: all inside, unscrolled.
        const QRect dialogArea = ClientGeometry(dialog);
        QVERIFY2(dialogArea.width() >= 249 * Scale && dialogArea.height() >= 97 * Scale,
                 qPrintable(QStringLiteral("%1 x %2").arg(dialogArea.width()).arg(dialogArea.height())));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));

        QString marks;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         shot = Screenshot();
                         for (int k = 1; k <= 4; ++k) {
                             const QPoint box = ImageCenter + QPoint(58 * k - 3, -3);
                             marks = BlocksMismatch(shot, *area, QStringLiteral("ellipse-6x6.txt"), box,
                                                    PlanetColors.at(k - 1));
                             if (!marks.isEmpty())
                                 return false;
                         }
                         return true;
                     },
                     Patience),
                 qPrintable(marks));
        QVERIFY(Activate(program.Window(), false));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY(program.EndsCleanly());
        QCOMPARE(program.Errors().trimmed(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(TScaleTest)
#include "tst_scale.moc"
