// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Stress: resizing, replacing sets, fuzzing the dialog's lists, ending the
// program from every state, and a soak. Every case is bounded in count and time.

#include "platform/DisplayProtocol.h"
#include "platform/Thread_p.h"
#include "support/Process.h"
#include "support/Program.h"
#include "support/Warnings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

namespace {

int SoakSeconds()
{
    return qEnvironmentVariableIntValue("SOLAR_SOAK_SECONDS") > 0
               ? qEnvironmentVariableIntValue("SOLAR_SOAK_SECONDS")
               : 60;
}

void Ok(TSpeedChoice speeds = {0, 1, 2, 3})
{
    ChooseSettings(speeds);
}

// Four running planets whose redraws are all recorded.
std::array<TRecordingPlanet *, 4> StartRecordedPlanets()
{
    std::array<TRecordingPlanet *, 4> planets{};
    const int b = (Form1->Image1->height() / 2) / 5;
    for (int k = 1; k <= 4; ++k) {
        planets[k - 1] = new TRecordingPlanet(clBlack, double(k * b), k / 10.0);
        Form1->FPlanets[k].reset(planets[k - 1]);
    }
    Form1->DrawPlanets();
    for (auto *planet : planets)
        planet->Resume();
    return planets;
}

bool StillStepping(const std::vector<TThread *> &workers)
{
    std::vector<std::uint64_t> before;
    for (auto *worker : workers)
        before.push_back(TThreadPrivate::RequestStats(*worker).Served);
    for (std::size_t i = 0; i < workers.size(); ++i)
        if (!QTest::qWaitFor([&] { return TThreadPrivate::RequestStats(*workers[i]).Served > before[i] + 2; },
                             20000))
            return false;
    return true;
}

// Keys a person might press in the dialog, paste included; digits and
// select-all often enough that all four lists get chosen now and then.
void RandomKey(QRandomGenerator &random)
{
    static const QString characters = QStringLiteral("1234123412341234/09RrYy ab");
    static const std::array<Qt::Key, 11> keys{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right,
                                              Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,    Qt::Key_Down,
                                              Qt::Key_Tab,       Qt::Key_Return, Qt::Key_Escape};
    QWidget *target = QApplication::focusWidget();
    if (!target || !Form2->isAncestorOf(target))
        target = Form2->ComboBox(1 + random.bounded(4));
    const int kind = random.bounded(20);
    if (kind < 7)
        QTest::keyClick(target, characters.at(random.bounded(int(characters.size()))).toLatin1());
    else if (kind < 10)
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    else if (kind < 13)
        QTest::keyClick(target, random.bounded(2) ? Qt::Key_Down : Qt::Key_Up);
    else if (kind < 19)
        QTest::keyClick(target, keys.at(random.bounded(int(keys.size()))));
    else {
        QGuiApplication::clipboard()->setText(random.bounded(2) ? QStringLiteral("2/10")
                                                                : QStringLiteral("x3"));
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
}

// A list's choice is none, or the item its field shows.
bool ChoiceAgreesWithText(const TComboBox *list)
{
    const int index = list->currentIndex();
    return index == -1 || list->itemText(index).compare(list->lineEdit()->text(), Qt::CaseInsensitive) == 0;
}

} // namespace

class TStressTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void resizeStorm()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Form1->setMinimumSize(0, 0);
        const auto planets = StartRecordedPlanets();
        QRandomGenerator random(2024);
        for (int i = 0; i < 300; ++i) {
            const int kind = random.bounded(20);
            if (kind == 0)
                Form1->showMinimized();
            else if (kind == 1)
                Form1->showMaximized();
            else {
                Form1->showNormal();
                const int height = kind == 2 ? 0 : kind == 3 ? 1 : random.bounded(900);
                Form1->resize(random.bounded(1, 1400), Form1->MainMenu1->height() + height);
            }
            QTest::qWait(random.bounded(3));
        }
        Form1->showNormal();
        QVERIFY(StillStepping({planets.begin(), planets.end()}));
        QCOMPARE(Form1->Image1->Canvas().Picture().size(), QSize(862, 589));
        std::size_t steps = 0;
        for (auto *planet : planets) {
            QVERIFY(!TThreadPrivate::Finished(*planet));
            for (const auto &step : planet->Steps)
                QCOMPARE(step.Position, TPlanetThread::Position(step.Angle, planet->FRadius, step.Center));
            steps += planet->Steps.size();
        }
        qInfo("resize storm: 300 sizes, %zu redraws checked", steps);
    }

    void replacementStorm()
    {
        TForms forms;
        QTRY_COMPARE(LiveWorkerThreads(), 0); // earlier tests' workers are all gone
        const int baseline = 0;
        QRandomGenerator random(77);
        Ok();
        Form1->Start1->trigger();
        Form1->Pause1->trigger(); // paused: each new set replaces a paused or unstarted one
        long rssAfterWarmUp = 0;
        for (int i = 0; i < 300; ++i) {
            Ok({random.bounded(4), random.bounded(4), random.bounded(4), random.bounded(4)});
            if (random.bounded(3) == 0)
                Form1->Pause1->trigger(); // deepens or lifts the new set's pause
            if (Form1->FPlanets[1]->PauseCount() == 0)
                Form1->Pause1->trigger(); // keep the storm to sets that get released
            if (i == 50)
                rssAfterWarmUp = ResidentKiB();
            QTRY_COMPARE(LiveWorkerThreads(), baseline + 4);
        }
        QCOMPARE(Form1->FFormerPlanets.size(), std::size_t(0));
        const long drift = ResidentKiB() - rssAfterWarmUp;
        qInfo("replacement storm: 300 sets released, resident memory drift %ld KiB", drift);
#ifndef SOLAR_SANITIZED
        QVERIFY2(drift < 2048, qPrintable(QString::number(drift)));
#endif

        // Sets replaced while running stay, and only those.
        for (int i = 0; i < 20; ++i) {
            Ok();
            Form1->Start1->trigger();
            if (Form1->FPlanets[1]->PauseCount() > 0)
                Form1->Pause1->trigger();
        }
        QTRY_COMPARE(LiveWorkerThreads(), baseline + 4 + 4 * int(Form1->FFormerPlanets.size() / 4));
        QVERIFY(Form1->FFormerPlanets.size() >= 19 * 4);

        QTimer::singleShot(0, Form1, [] { Form1->Exit1->trigger(); });
        QCOMPARE(RunUntilAskedToEnd(), 0);
        for (const auto &former : Form1->FFormerPlanets)
            QTRY_VERIFY(TThreadPrivate::Finished(*former));
    }

    void dialogInputFuzz_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {11u, 12u, 13u, 14u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void dialogInputFuzz()
    {
        QFETCH(quint32, seed);
        TForms forms;
        QRandomGenerator random(seed);
        int sequences = 0, closedByOk = 0, keptOpen = 0;
        for (; sequences < 5000; ++sequences) {
            if (!Form2->isVisible()) {
                Form2->show();
                QVERIFY(QTest::qWaitForWindowActive(Form2));
            }
            // A sequence starts in one list, as after a click into it.
            Form2->ComboBox(1 + random.bounded(4))->setFocus(Qt::MouseFocusReason);
            const int length = random.bounded(1, 5);
            for (int i = 0; i < length && Form2->isVisible(); ++i)
                RandomKey(random);
            bool allChosen = true;
            for (int k = 1; k <= 4; ++k) {
                QVERIFY2(ChoiceAgreesWithText(Form2->ComboBox(k)),
                         qPrintable(QStringLiteral("list %1: index %2, text \"%3\"")
                                        .arg(k)
                                        .arg(Form2->ComboBox(k)->currentIndex())
                                        .arg(Form2->ComboBox(k)->lineEdit()->text())));
                allChosen &= Form2->ComboBox(k)->currentIndex() >= 0;
            }
            if (Form2->isVisible() && random.bounded(4) == 0) {
                Form2->Button1->click();
                QCOMPARE(!Form2->isVisible(), allChosen);
                closedByOk += !Form2->isVisible();
                keptOpen += Form2->isVisible();
            }
        }
        qInfo("dialog fuzz: %d sequences; Ok closed the dialog %d times, was refused %d times", sequences,
              closedByOk, keptOpen);
        QVERIFY(closedByOk > 0 && keptOpen > 0);
    }

    void exitPaths_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<int>("floodSets");  // extra running sets replaced before ending
        QTest::addColumn<int>("pauseCount"); // of the current set's workers; -1: no set
        for (bool closeBox : {false, true}) {
            const QString how = closeBox ? QStringLiteral("close box") : QStringLiteral("Exit");
            QTest::addRow("%s, no planets", qPrintable(how)) << "" << closeBox << 0 << -1;
            QTest::addRow("%s, ready", qPrintable(how)) << "ok" << closeBox << 0 << 1;
            QTest::addRow("%s, running", qPrintable(how)) << "ok start" << closeBox << 0 << 0;
            QTest::addRow("%s, paused", qPrintable(how)) << "ok start pause" << closeBox << 0 << 1;
            QTest::addRow("%s, flood of redraws", qPrintable(how)) << "ok start" << closeBox << 25 << 0;
        }
    }

    void exitPaths()
    {
        QFETCH(QString, commands);
        QFETCH(bool, closeBox);
        QFETCH(int, floodSets);
        QFETCH(int, pauseCount);
        SOLAR_IN_FRESH_PROCESS();
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        for (int i = 0; i < floodSets; ++i) {
            Ok();
            Form1->Start1->trigger();
        }
        TRecordingPlanet *watched = nullptr;
        const auto named = CommandsNamed(commands);
        QVERIFY2(named, qPrintable(commands));
        for (const TCommand command : *named) {
            QVERIFY(command != TCommand::Start || Form1->Start1->isEnabled());
            QVERIFY(command != TCommand::Pause || Form1->Pause1->isEnabled());
            RunCommand(command);
            if (command == TCommand::Ok) {
                watched = new TRecordingPlanet(clRed, 58, 0.4);
                Form1->FPlanets[1].reset(watched);
            }
        }
        // The state the row is named after.
        QCOMPARE(Form1->FFormerPlanets.size(), std::size_t(4 * floodSets));
        QCOMPARE(bool(watched), pauseCount >= 0);
        for (int k = 1; watched && k <= 4; ++k)
            QCOMPARE(Form1->FPlanets[k]->PauseCount(), pauseCount);
        if (pauseCount == 0)
            QTRY_VERIFY(watched->Steps.size() > 2);
        QTimer::singleShot(0, Form1, [closeBox] {
            if (closeBox)
                Form1->close();
            else
                Form1->Exit1->trigger();
        });
        QCOMPARE(RunUntilAskedToEnd(), 0);
        // Stopped before the loop ended: nothing steps or awaits a frame while the windows go.
        std::vector<TThread *> workers;
        for (const auto &former : Form1->FFormerPlanets)
            workers.push_back(former.get());
        for (int k = 1; k <= 4; ++k)
            if (Form1->FPlanets[k])
                workers.push_back(Form1->FPlanets[k].get());
        for (auto *worker : workers)
            QVERIFY(TThreadPrivate::Finished(*worker));
        QVERIFY(!Form1->Image1->FramePending());
        const std::size_t drawn = watched ? watched->Steps.size() : 0;
        QCoreApplication::processEvents();
        if (watched)
            QCOMPARE(watched->Steps.size(), drawn);
    }

    // The program's own four workers for a long while: memory stays flat and
    // every one keeps stepping. Steps are counted, never stored, so that only
    // the program can make memory grow.
    void soak()
    {
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        Ok();
        Form1->Start1->trigger();
        const auto steps = [](int k) { return TThreadPrivate::RequestStats(*Form1->FPlanets[k]).Served; };
        const int seconds = SoakSeconds();
        QTest::qWait(std::min(10, seconds / 4) * 1000); // warm-up
        const long before = ResidentKiB();
        std::array<std::uint64_t, 4> stepsBefore{};
        for (int k = 1; k <= 4; ++k)
            stepsBefore[k - 1] = steps(k);
        QTest::qWait((seconds - std::min(10, seconds / 4)) * 1000);
        const long drift = ResidentKiB() - before;
        for (int k = 1; k <= 4; ++k) {
            QVERIFY(!TThreadPrivate::Finished(*Form1->FPlanets[k]));
            QVERIFY(steps(k) > stepsBefore[k - 1] + 10);
        }
        qInfo("soak: %d s, %llu steps of planet 4, resident memory drift %ld KiB", seconds,
              static_cast<unsigned long long>(steps(4)), drift);
#ifndef SOLAR_SANITIZED
        QVERIFY2(drift < 1024, qPrintable(QString::number(drift)));
#endif
    }
};

QTEST_MAIN(TStressTest)
#include "tst_stress.moc"
