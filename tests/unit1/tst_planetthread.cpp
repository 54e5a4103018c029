// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The planet worker: where a planet stands, how its angle advances, how the
// marks are drawn, and what a failing redraw does.

#include "platform/Canvas_p.h"
#include "platform/Extended.h"
#include "platform/Thread_p.h"
#include "support/Exact.h"
#include "support/Masks.h"
#include "support/Program.h"
#include "support/Warnings.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <numbers>

namespace {

// True if the picture shows a planet mark of the colour centred at p.
bool ShowsMark(const TCanvas &canvas, QPoint p, TColor color)
{
    const QStringList mask = ReadMask(QStringLiteral("ellipse-6x6.txt"));
    const QPoint origin = p - QPoint(5, 5); // the mask starts 2 pixels before the box
    for (int j = 0; j < mask.size(); ++j)
        for (int i = 0; i < mask[j].size(); ++i)
            if (mask[j][i] == QLatin1Char('#') && PixelOf(canvas, origin.x() + i, origin.y() + j) != color)
                return false;
    return !mask.isEmpty();
}

void SetPlanets(std::array<TPlanetThread *, 4> planets)
{
    for (int k = 1; k <= 4; ++k)
        Form1->FPlanets[k].reset(planets.at(k - 1));
}

} // namespace

class TPlanetThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void position_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QPoint>("expected");
        const double pi = std::numbers::pi;
        QTest::newRow("angle 0: right of the centre") << 0.0 << 58.0 << QPoint(489, 294);
        QTest::newRow("quarter turn: below (clockwise on screen)") << pi / 2 << 100.0 << QPoint(431, 394);
        QTest::newRow("half turn: left") << pi << 232.0 << QPoint(199, 294);
        QTest::newRow("three quarters: above") << 3 * pi / 2 << 116.0 << QPoint(431, 178);
        QTest::newRow("many turns are not reduced") << 20 * pi + pi / 2 << 10.0 << QPoint(431, 304);
        QTest::newRow("tie 2.5 goes to even 2") << 0.0 << 2.5 << QPoint(433, 294);
        QTest::newRow("tie 3.5 goes to even 4") << 0.0 << 3.5 << QPoint(435, 294);
        QTest::newRow("radius 0 sits on the centre") << 1.0 << 0.0 << QPoint(431, 294);
        // Products that a double would round to another pixel: 33.4999... and 2.5000...3.
        QTest::newRow("x in extended precision") << 0.95502762509625339 << 58.0 << QPoint(464, 341);
        QTest::newRow("y in extended precision") << 0.043116806481982538 << 58.0 << QPoint(489, 297);
    }

    void position()
    {
        QFETCH(double, angle);
        QFETCH(double, radius);
        QTEST(TPlanetThread::Position(angle, radius, QPoint(431, 294)), "expected");
        QTEST(TPlanetThread::SoftwarePosition(angle, radius, QPoint(431, 294)), "expected");
    }

    void angleAdvancesByTheStepOfItsSpeed_data()
    {
        // Computed apart from the program, in exact rational arithmetic that
        // rounds every operation as the step does: pi to a 64-bit significand,
        // times the speed and divided by 100 each rounded to 64 bits, the sum
        // rounded to 64 bits and then to a double. (For these speeds a plain
        // double evaluation happens to agree; the position rows below are where
        // the extended precision shows.)
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("firstStep");
        QTest::addColumn<double>("after2000");
        QTest::newRow("1/10") << 0.1 << 0.0031415926535897933 << 6.283185307179335;
        QTest::newRow("2/10") << 0.2 << 0.006283185307179587 << 12.56637061435867;
        QTest::newRow("3/10") << 0.3 << 0.00942477796076938 << 18.849555921538727;
        QTest::newRow("4/10") << 0.4 << 0.012566370614359173 << 25.13274122871734;
    }

    void angleAdvancesByTheStepOfItsSpeed()
    {
        QFETCH(double, speed);
        QFETCH(double, firstStep);
        QFETCH(double, after2000);
        // The rule as the program computes it here, and in software as where
        // long double is not the x87 format.
        for (const auto step : {&TPlanetThread::NextAngle, &ExtendedNextAngle}) {
            SOLAR_COMPARE_EXACTLY(step(0, speed), firstStep);
            double angle = 0;
            for (int i = 0; i < 2000; ++i)
                angle = step(angle, speed);
            SOLAR_COMPARE_EXACTLY(angle, after2000);
        }
    }

    // Both ways of computing the rules give the same bits, over a planet's
    // whole life and at random angles and radii.
    void softwareRulesMatchTheNativeOnes()
    {
        if constexpr (!NativeExtended)
            QSKIP("long double is not the x87 format here: the software rules are the program's only ones");
        for (double speed : {0.1, 0.2, 0.3, 0.4}) {
            double native = 0, emulated = 0;
            for (int i = 0; i < 100000; ++i) {
                native = TPlanetThread::NextAngle(native, speed);
                emulated = ExtendedNextAngle(emulated, speed);
                if (native != emulated) // a message for every step would be most of the time
                    QFAIL(qPrintable(QStringLiteral("speed %1, step %2").arg(speed).arg(i)));
            }
        }
        QRandomGenerator random(7);
        for (int i = 0; i < 100000; ++i) {
            const double angle = random.generateDouble() * 1000,
                         radius = random.bounded(0, 400) + 0.5 * random.bounded(2);
            QCOMPARE(TPlanetThread::SoftwarePosition(angle, radius, QPoint(431, 294)),
                     TPlanetThread::Position(angle, radius, QPoint(431, 294)));
        }
    }

    // The running worker steps by that rule, and every redraw places it by the position rule.
    void workerStepsAndRedrawsByTheRules()
    {
        TForms forms;
        auto *planet = new TRecordingPlanet(clRed, 116, 0.3);
        SetPlanets({planet, new TPlanetThread(clGreen, 58, 0.1), new TPlanetThread(clBlue, 174, 0.1),
                    new TPlanetThread(clBlack, 232, 0.1)});
        QCOMPARE(QPoint(planet->FX, planet->FY), QPoint(431 + 116, 294));
        planet->Resume();
        QTRY_VERIFY(planet->Steps.size() >= 30);
        planet->Suspend();
        double angle = 0;
        for (const auto &step : planet->Steps) {
            angle = TPlanetThread::NextAngle(angle, 0.3);
            SOLAR_COMPARE_EXACTLY(step.Angle, angle);
            QCOMPARE(step.Position, TPlanetThread::Position(step.Angle, 116, QPoint(431, 294)));
        }
        QVERIFY(planet->Steps.back().Position.y() > 294); // clockwise: downwards first
    }

    void positionsFollowTheControlsCurrentCenter()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        auto *planet = new TRecordingPlanet(clRed, 58, 0.4);
        SetPlanets({planet, new TPlanetThread(clGreen, 116, 0.1), new TPlanetThread(clBlue, 174, 0.1),
                    new TPlanetThread(clBlack, 232, 0.1)});
        planet->Resume();
        QTRY_VERIFY(!planet->Steps.empty());
        Form1->resize(600, 400 + Form1->MainMenu1->height());
        QTRY_COMPARE(Form1->Image1->size(), QSize(600, 400));
        const std::size_t before = planet->Steps.size() + 1;
        QTRY_VERIFY(planet->Steps.size() > before);
        const auto &step = planet->Steps.back();
        QCOMPARE(step.Center, QPoint(300, 200));
        QCOMPARE(step.Position, TPlanetThread::Position(step.Angle, 58, QPoint(300, 200)));
        // A planet created now stands around the new centre as well.
        QCOMPARE(TPlanetThread(clRed, 50, 0.1).FX, 350);
    }

    void drawingPassPaintsAndErasesTheMarks()
    {
        TForms forms;
        SetPlanets({new TPlanetThread(clRed, 100, 0.1), new TPlanetThread(clGreen, 200, 0.1),
                    new TPlanetThread(clBlue, 300, 0.1), new TPlanetThread(clBlack, 400, 0.1)});
        Form1->DrawPlanets();
        const TCanvas &canvas = Form1->Image1->Canvas();
        QVERIFY(ShowsMark(canvas, {531, 294}, clRed));
        QVERIFY(ShowsMark(canvas, {631, 294}, clGreen));
        QVERIFY(ShowsMark(canvas, {731, 294}, clBlue));
        QVERIFY(ShowsMark(canvas, {831, 294}, clBlack));
        QCOMPARE(PixelOf(canvas, 534, 294), clWhite); // right edge of the box left out

        Form1->ErasePlanets();
        for (int x : {531, 631, 731, 831})
            QVERIFY(ShowsMark(canvas, {x, 294}, clWhite));
        QCOMPARE(PixelOf(canvas, 431, 294), clYellow); // nothing else is touched
    }

    void overlappingMarksShowTheHigherIndexOnTop()
    {
        TForms forms;
        SetPlanets({new TPlanetThread(clRed, 0, 0.1), new TPlanetThread(clGreen, 3, 0.1),
                    new TPlanetThread(clBlue, 6, 0.1), new TPlanetThread(clBlack, 9, 0.1)});
        Form1->DrawPlanets();
        const TCanvas &canvas = Form1->Image1->Canvas();
        // Marks span x - 3 to x + 2: planet 1 at 431, 2 at 434, 3 at 437, 4 at 440.
        QCOMPARE(PixelOf(canvas, 429, 294), clRed);
        QCOMPARE(PixelOf(canvas, 432, 294), clGreen); // 1 and 2 overlap: 2 on top
        QCOMPARE(PixelOf(canvas, 435, 294), clBlue);  // 2 and 3 overlap: 3 on top
        QVERIFY(ShowsMark(canvas, {440, 294}, clBlack));

        // Erasing wipes the overlaps and leaves a hole in the sun.
        Form1->ErasePlanets();
        for (int x = 428; x <= 442; ++x)
            QCOMPARE(PixelOf(canvas, x, 294), clWhite);
    }

    void failingRedrawStopsOnlyThatPlanet()
    {
        TForms forms;
        auto *failing = new TRecordingPlanet(clRed, 58, 0.4);
        failing->FailingStep = 6;
        auto *healthy = new TRecordingPlanet(clGreen, 116, 0.4);
        SetPlanets(
            {failing, healthy, new TPlanetThread(clBlue, 174, 0.1), new TPlanetThread(clBlack, 232, 0.1)});
        failing->Resume();
        healthy->Resume();
        QTRY_VERIFY(TThreadPrivate::Finished(*failing));
        QVERIFY(TThreadPrivate::FatalException(*failing));
        QCOMPARE(failing->Steps.size(), std::size_t(5));
        const QPoint stoppedAt(failing->FX, failing->FY);
        QCOMPARE(stoppedAt, failing->Steps.back().Position);

        const std::size_t reached = healthy->Steps.size();
        QTRY_VERIFY(healthy->Steps.size() > reached + 10);
        QCOMPARE(QPoint(failing->FX, failing->FY), stoppedAt);
        QVERIFY(ShowsMark(Form1->Image1->Canvas(), stoppedAt, clRed)); // redrawn by the others
        QVERIFY(!TThreadPrivate::Finished(*healthy));
    }
};

QTEST_MAIN(TPlanetThreadTest)
#include "tst_planetthread.moc"
