// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Settings", "Start" and "Pause": the menu's state machine, the planet sets
// they make, and what becomes of replaced sets.

#include "platform/Canvas_p.h"
#include "platform/Thread_p.h"
#include "support/Process.h"
#include "support/Program.h"
#include "support/Screen.h"
#include "support/Warnings.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// Runs one command named by its word; a word that names none fails the test.
void Command(const QString &word, TSpeedChoice speeds = {0, 1, 2, 3})
{
    const auto command = CommandNamed(word);
    QVERIFY2(command, qPrintable(QStringLiteral("no command \"%1\"").arg(word)));
    RunCommand(*command, speeds);
}

const std::array<TColor, 4> Colors{clRed, clGreen, clBlue, clBlack};
const std::array<double, 4> Speeds{0.1, 0.2, 0.3, 0.4}; // the doubles nearest to i/10

// What the menu and the current set should be, by the rules of the commands.
struct TModel
{
    bool StartEnabled = false;
    bool PauseEnabled = false;
    bool PauseChecked = false;
    bool HaveSet = false;
    int PauseCount = 0; // the same for all four of a set
    TSpeedChoice Speeds{};

    void Apply(const QString &word, TSpeedChoice speeds)
    {
        switch (CommandNamed(word).value_or(TCommand::Cancel)) {
        case TCommand::Ok:
            StartEnabled = HaveSet = true;
            PauseCount = 1;
            Speeds = speeds;
            break;
        case TCommand::Start:
            PauseEnabled = true;
            PauseCount = std::max(PauseCount - 1, 0);
            StartEnabled = false;
            break;
        case TCommand::Pause:
            PauseCount = PauseChecked ? std::max(PauseCount - 1, 0) : PauseCount + 1;
            PauseChecked = !PauseChecked;
            break;
        case TCommand::Cancel:
            break;
        }
    }
};

QString Mismatch(const TModel &model)
{
    if (Form1->Start1->isEnabled() != model.StartEnabled)
        return QStringLiteral("Start enabled");
    if (Form1->Pause1->isEnabled() != model.PauseEnabled)
        return QStringLiteral("Pause enabled");
    if (Form1->Pause1->isChecked() != model.PauseChecked)
        return QStringLiteral("Pause checked");
    if (!Form1->Exit1->isEnabled() || !Form1->Settings1->isEnabled())
        return QStringLiteral("Exit or Settings disabled");
    for (int k = 1; k <= 4; ++k) {
        const TPlanetThread *planet = Form1->FPlanets[k].get();
        if (bool(planet) != model.HaveSet)
            return QStringLiteral("planet %1 present").arg(k);
        if (!planet)
            continue;
        if (planet->PauseCount() != model.PauseCount)
            return QStringLiteral("planet %1 pause count %2").arg(k).arg(planet->PauseCount());
        if (planet->FSpeed != Speeds.at(model.Speeds.at(k - 1)) || planet->FColor != Colors.at(k - 1) ||
            planet->FRadius != 58.0 * k)
            return QStringLiteral("planet %1 speed, colour or radius").arg(k);
    }
    return {};
}

// True when every planet of the set moves from where it stands now.
bool AllMove()
{
    std::array<QPoint, 4> from;
    for (int k = 1; k <= 4; ++k)
        from[k - 1] = {Form1->FPlanets[k]->FX, Form1->FPlanets[k]->FY};
    for (int k = 1; k <= 4; ++k)
        if (!QTest::qWaitFor(
                [&] { return QPoint(Form1->FPlanets[k]->FX, Form1->FPlanets[k]->FY) != from[k - 1]; }, 10000))
            return false;
    return true;
}

// True once every planet of the set is parked in its pause, after the step
// under way: from then on none can ask for a redraw, so none moves.
bool NoneMoves()
{
    return QTest::qWaitFor(
        [] {
            for (int k = 1; k <= 4; ++k)
                if (!TThreadPrivate::Parked(*Form1->FPlanets[k]))
                    return false;
            return true;
        },
        10000);
}

} // namespace

class TCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void menuStateMachine_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<bool>("startEnabled");
        QTest::addColumn<bool>("pauseEnabled");
        QTest::addColumn<bool>("pauseChecked");
        QTest::addColumn<int>("pauseCount"); // of each current worker; -1: no planets

        QTest::newRow("no planets") << "" << false << false << false << -1;
        QTest::newRow("cancelled: unchanged") << "cancel" << false << false << false << -1;
        QTest::newRow("ready") << "ok" << true << false << false << 1;
        QTest::newRow("ready, cancelled: unchanged") << "ok cancel" << true << false << false << 1;
        QTest::newRow("running") << "ok start" << false << true << false << 0;
        QTest::newRow("running, cancelled: unchanged") << "ok start cancel" << false << true << false << 0;
        QTest::newRow("paused") << "ok start pause" << false << true << true << 1;
        QTest::newRow("running again") << "ok start pause pause" << false << true << false << 0;
        QTest::newRow("ready again with a new set") << "ok ok" << true << false << false << 1;
        QTest::newRow("new set while running") << "ok start ok" << true << true << false << 1;
        QTest::newRow("new set while paused keeps the mark")
            << "ok start pause ok" << true << true << true << 1;
        QTest::newRow("pause before start deepens the pause")
            << "ok start ok pause" << true << true << true << 2;
        QTest::newRow("so start leaves it paused") << "ok start ok pause start" << false << true << true << 1;
        QTest::newRow("and pause sets it moving")
            << "ok start ok pause start pause" << false << true << false << 0;
        QTest::newRow("checked pause resumes a new set")
            << "ok start pause ok pause" << true << true << false << 0;
    }

    void menuStateMachine()
    {
        QFETCH(QString, commands);
        QFETCH(int, pauseCount);
        TForms forms;
        for (const QString &command : commands.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            Command(command);
        QTEST(Form1->Start1->isEnabled(), "startEnabled");
        QTEST(Form1->Pause1->isEnabled(), "pauseEnabled");
        QTEST(Form1->Pause1->isChecked(), "pauseChecked");
        QVERIFY(Form1->Exit1->isEnabled());
        QVERIFY(Form1->Settings1->isEnabled());
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(bool(Form1->FPlanets[k]), pauseCount >= 0);
            if (pauseCount >= 0)
                QCOMPARE(Form1->FPlanets[k]->PauseCount(), pauseCount);
        }
        if (pauseCount == 0)
            QVERIFY(AllMove());
        else if (pauseCount > 0)
            QVERIFY(NoneMoves());
        // What a screen reader says of the surface follows the workers, not the mark.
        const QString scene = Form1->Image1->accessibleDescription();
        const char *expected = pauseCount < 0 ? "no planets" : pauseCount == 0 ? "moving" : "standing still";
        QVERIFY2(scene.contains(QLatin1String(expected)), qPrintable(scene));
        QVERIFY(!Form1->Image1->accessibleName().isEmpty());
    }

    void randomCommandSequencesFollowTheModel_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 1234u, 99991u, 31337u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void randomCommandSequencesFollowTheModel()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        TForms forms;
        TModel model;
        QString history;
        for (int step = 0; step < 40; ++step) {
            QStringList enabled{"ok", "cancel"};
            if (Form1->Start1->isEnabled())
                enabled << "start";
            if (Form1->Pause1->isEnabled())
                enabled << "pause";
            const QString command = enabled.at(random.bounded(int(enabled.size())));
            TSpeedChoice speeds;
            for (int &speed : speeds)
                speed = random.bounded(4);
            history += command + QLatin1Char(' ');
            Command(command, speeds);
            model.Apply(command, speeds);
            const QString mismatch = Mismatch(model);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch + QStringLiteral(" after: ") + history));
        }
        if (model.HaveSet && model.PauseCount == 0)
            QVERIFY(AllMove());
    }

    void newSetStandsOnTheCenterLine_data()
    {
        QTest::addColumn<TSpeedChoice>("speeds");
        QTest::newRow("1/10 to 4/10") << TSpeedChoice{0, 1, 2, 3};
        QTest::newRow("all 1/10") << TSpeedChoice{0, 0, 0, 0};
        QTest::newRow("4/10 to 1/10") << TSpeedChoice{3, 2, 1, 0};
    }

    void newSetStandsOnTheCenterLine()
    {
        QFETCH(TSpeedChoice, speeds);
        TForms forms;
        ChooseSettings(speeds);
        const TCanvas &canvas = Form1->Image1->Canvas();
        for (int k = 1; k <= 4; ++k) {
            const TPlanetThread &planet = *Form1->FPlanets[k];
            QCOMPARE(QPoint(planet.FX, planet.FY), ImageCenter + QPoint(58 * k, 0));
            QVERIFY(planet.FSpeed == Speeds.at(speeds.at(k - 1))); // exactly: 0.3, not 3 x 0.1
            QCOMPARE(PixelOf(canvas, planet.FX, planet.FY), Colors.at(k - 1));
            QCOMPARE(PixelOf(canvas, planet.FX - 3, planet.FY - 1), Colors.at(k - 1));
            QCOMPARE(PixelOf(canvas, planet.FX + 3, planet.FY), clWhite);
        }
    }

    void tinyImageHasEveryPlanetOnTheCenter()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->setMinimumSize(0, 0);
        Form1->resize(200, Form1->MainMenu1->height() + 9);
        QTRY_COMPARE(Form1->Image1->height(), 9);
        ChooseSettings(TSpeedChoice{3, 3, 3, 3});
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(Form1->FPlanets[k]->FRadius, 0.0);
            QCOMPARE(QPoint(Form1->FPlanets[k]->FX, Form1->FPlanets[k]->FY), QPoint(100, 4));
        }
        Command("start");
        for (int k = 1; k <= 4; ++k) {
            const TThread &worker = *Form1->FPlanets[k];
            QTRY_VERIFY(TThreadPrivate::RequestStats(worker).Served > 3); // running, yet staying put
            QCOMPARE(QPoint(Form1->FPlanets[k]->FX, Form1->FPlanets[k]->FY), QPoint(100, 4));
        }
        QVERIFY(!TThreadPrivate::Finished(*Form1->FPlanets[1]));
    }

    void startMovesClockwiseAndPauseHolds()
    {
        TForms forms;
        ChooseSettings(TSpeedChoice{0, 1, 2, 3});
        Command("start");
        QVERIFY(AllMove());
        for (int k = 1; k <= 4; ++k)
            QVERIFY(Form1->FPlanets[k]->FY > ImageCenter.y()); // below the centre line first
        Command("pause");
        QVERIFY(NoneMoves());
        Command("pause");
        QVERIFY(AllMove());
    }

    void replacedSetsAreKeptOnlyWhileTheyRun()
    {
        TForms forms;
        QTRY_COMPARE(LiveWorkerThreads(), 0); // earlier tests' workers are all gone
        const int baseline = 0;
        Command("ok");
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 4);
        Command("ok"); // the first set never started: released
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 4);
        QCOMPARE(Form1->FFormerPlanets.size(), std::size_t(0));
        Command("start");
        QVERIFY(AllMove());

        for (int set = 0; set < 5; ++set) {
            Command("ok");
            Command("start");
        }
        QCOMPARE(Form1->FFormerPlanets.size(), std::size_t(20));
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 24);
        for (const auto &former : Form1->FFormerPlanets)
            QVERIFY(!TThreadPrivate::Finished(*former));

        Command("pause");
        Command("ok"); // a paused set is released
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 24);
        Command("ok"); // and so is the never-started one
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 24);
    }
};

QTEST_MAIN(TCommandsTest)
#include "tst_commands.moc"
