// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under Openbox, a real X11 window manager: where the frames
// sit, what the close boxes and Alt+F4 do, and minimising while planets move or
// while the settings dialog is open.

#include "e2e/Desktop.h"
#include "support/Commands.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

using namespace Desktop;

namespace {

const QString Dialog = QStringLiteral("Form2");

bool WindowManagerRuns()
{
    const auto check = Run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return check && check->contains("window id");
}

// The close box sits at the right end of Openbox's title bar.
QPoint CloseBox(const QString &window)
{
    const QRect frame = FrameGeometry(window);
    const int titleHeight = ClientGeometry(window).top() - frame.top();
    return {frame.right() - 8, frame.top() + titleHeight / 2};
}

// The states the window manager keeps for a window: _NET_WM_STATE's atoms
// and WM_STATE's "window state".
QString WindowManagerState(const QString &window)
{
    return QString::fromLatin1(
        Run(QStringLiteral("xprop"), {"-id", window, "_NET_WM_STATE", "WM_STATE"}).value_or(QByteArray()));
}

QString ActiveWindow()
{
    return QString::fromLatin1(Run(QStringLiteral("xdotool"), {"getactivewindow"}).value_or("")).trimmed();
}

// Opens the settings dialog from the main window and gives it the keyboard.
QString OpenSettings()
{
    if (!Keys(QStringLiteral("alt+s")))
        return {};
    const QString dialog = FindWindow(Dialog);
    return !dialog.isEmpty() && Activate(dialog, true) ? dialog : QString();
}

// Speeds 1/10 to 4/10, the focus left on "Ok".
const QString ChooseAllAndTabToOk = QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab");

// Runs one user command, named by its word, on a program whose main window
// has the keyboard.
void Command(const TRunningProgram &program, const QString &word)
{
    const auto command = CommandNamed(word);
    QVERIFY2(command, qPrintable(QStringLiteral("no command \"%1\"").arg(word)));
    switch (*command) {
    case TCommand::Ok:
    case TCommand::Cancel:
        QVERIFY(!OpenSettings().isEmpty());
        QVERIFY(Keys(*command == TCommand::Ok ? ChooseAllAndTabToOk + QStringLiteral(" space")
                                              : QStringLiteral("alt+F4")));
        QVERIFY(WindowGone(Dialog));
        QVERIFY(Activate(program.Window(), true));
        break;
    case TCommand::Start:
        QVERIFY(Keys(QStringLiteral("alt+p s")));
        break;
    case TCommand::Pause:
        QVERIFY(Keys(QStringLiteral("alt+p p")));
        break;
    }
    QVERIFY(OnlyMainWindowShown());
}

} // namespace

// The icons a window offers its window manager and task bar (_NET_WM_ICON):
// width, height, then the ARGB pixels row by row, for each size in turn.
QList<QImage> WindowIcons(const QString &window)
{
    const QByteArray answer = Run(QStringLiteral("xprop"), {"-id", window, "-notype", "32c", "_NET_WM_ICON"})
                                  .value_or(QByteArray());
    const QList<QByteArray> words = answer.mid(answer.indexOf('=') + 1).split(',');
    QList<QImage> icons;
    for (qsizetype at = 0; at + 2 <= words.size();) {
        const int width = words.at(at).trimmed().toInt(), height = words.at(at + 1).trimmed().toInt();
        at += 2;
        if (width <= 0 || height <= 0 || at + qsizetype(width) * height > words.size())
            break;
        QImage icon(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                icon.setPixel(x, y, words.at(at++).trimmed().toUInt());
        icons << icon;
    }
    return icons;
}

QList<int> Widths(const QList<QImage> &icons)
{
    QList<int> widths;
    for (const QImage &icon : icons)
        widths << icon.width();
    std::sort(widths.begin(), widths.end());
    return widths;
}

// Square, and with the sun's yellow in the middle wherever it is more than a
// few pixels across; or, for a theme's stand-in, all of its one colour.
bool Shows(const QList<QImage> &icons, QRgb middle)
{
    return !icons.isEmpty() && std::all_of(icons.begin(), icons.end(), [middle](const QImage &icon) {
        return icon.width() == icon.height() &&
               (icon.width() < 32 || icon.pixel(icon.width() / 2, icon.height() / 2) == middle);
    });
}

class TOpenboxTest : public QObject
{
    Q_OBJECT

    QProcess FWindowManager;

    // The program, started and given the keyboard through the window manager.
    static bool Ready(const TRunningProgram &program)
    {
        return !program.Window().isEmpty() && Activate(program.Window(), true);
    }

private slots:
    void initTestCase()
    {
        FWindowManager.start(QStringLiteral("openbox"), {"--sm-disable"});
        QVERIFY2(QTest::qWaitFor(WindowManagerRuns, StartPatience), "Openbox did not start");
    }

    void cleanupTestCase()
    {
        FWindowManager.terminate();
        FWindowManager.waitForFinished(Patience);
    }

    void framesSitWhereDesigned()
    {
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        QTRY_COMPARE(FrameGeometry(program.Window()).topLeft(), QPoint(243, 149));
        const QString dialog = OpenSettings();
        QVERIFY(!dialog.isEmpty());
        QTRY_COMPARE(FrameGeometry(dialog).topLeft(), QPoint(840, 319));
        QVERIFY(Keys(QStringLiteral("alt+F4")));
        QVERIFY(WindowGone(Dialog));
        QVERIFY(Activate(program.Window(), true));
        QVERIFY(Keys(QStringLiteral("alt+F4")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    // Started as the command line asks, as the window manager tells it.
    void startsInTheStateAsked_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QStringList>("notStates");
        const QStringList maximized{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"};
        const QStringList minimized{"_NET_WM_STATE_HIDDEN", "window state: Iconic"};
        QTest::newRow("normal") << "" << QStringList{"window state: Normal"} << maximized + minimized;
        QTest::newRow("--maximized") << "--maximized" << maximized + QStringList{"window state: Normal"}
                                     << minimized;
        QTest::newRow("--minimized") << "--minimized" << minimized << maximized;
    }

    void startsInTheStateAsked()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, states);
        QFETCH(QStringList, notStates);
        TRunningProgram program(QStringList{option}.filter(QStringLiteral("--")), {}, false);
        QVERIFY2(!program.Window().isEmpty(), program.Errors());
        QString state;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         state = WindowManagerState(program.Window());
                         return std::all_of(states.begin(), states.end(),
                                            [&](const QString &s) { return state.contains(s); });
                     },
                     Patience),
                 qPrintable(state));
        for (const QString &notState : notStates)
            QVERIFY2(!state.contains(notState), qPrintable(state));
        // Restored, it is the program as ever.
        QVERIFY(Activate(program.Window(), true));
        QVERIFY(ShownImageArea());
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    // Help, version and a wrong option need no display; a wrong option opens no window.
    void answersOnTheCommandLine_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--version") << "--version" << false << 0 << "solar-system 1.0\n"
                                   << "";
        QTest::newRow("--help") << "--help" << false << 0 << "--minimized"
                                << "";
        QTest::newRow("unknown option") << "--fullscreen" << true << 2 << ""
                                        << "Unknown option 'fullscreen'";
        QTest::newRow("unknown option, no display") << "--bogus" << false << 2 << ""
                                                    << "Unknown option 'bogus'";
        QTest::newRow("unknown word option, no display") << "-bogus" << false << 2 << ""
                                                         << "Unknown option 'bogus'";
    }

    void answersOnTheCommandLine()
    {
        QFETCH(QString, option);
        QFETCH(bool, display);
        QProcess program;
        QProcessEnvironment environment = ProgramEnvironment();
        if (!display)
            for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(QLatin1String(name));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(SOLAR_PROGRAM), {option});
        // Ended by itself: a program that had opened its window would still run.
        QVERIFY(program.waitForFinished(StartPatience));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput()),
                      complained = QString::fromLocal8Bit(program.readAllStandardError());
        QFETCH(QString, out);
        QFETCH(QString, err);
        // Each stream says what it is for, and nothing when it has nothing to say.
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out), qPrintable(printed));
        QVERIFY2(err.isEmpty() ? complained.isEmpty() : complained.contains(err), qPrintable(complained));
    }

    // Without a display to reach, one line says what is missing, code 1, no
    // abort; a platform named on the command line or in the environment is
    // still Qt's to start (the wrong option is then the program's to refuse).
    void saysWhatIsMissingWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        const QStringList none;
        QTest::newRow("no display named")
            << none << none << 1 << "neither DISPLAY nor WAYLAND_DISPLAY is set";
        // No X server listens on a display number this high in the tests.
        QTest::newRow("DISPLAY with no server")
            << none << QStringList{"DISPLAY=:937"} << 1 << "cannot connect to the display (DISPLAY=:937)";
        QTest::newRow("WAYLAND_DISPLAY whose socket is gone")
            << none << QStringList{"WAYLAND_DISPLAY=wayland-gone", "XDG_SESSION_TYPE=wayland"} << 1
            << "cannot connect to the display (WAYLAND_DISPLAY=wayland-gone)";
        QTest::newRow("a platform that cannot start")
            << none << QStringList{"WAYLAND_DISPLAY=wayland-gone", "QT_QPA_PLATFORM=wayland"} << 1
            << "cannot start on Qt's platform 'wayland' (WAYLAND_DISPLAY=wayland-gone)";
        QTest::newRow("-platform offscreen")
            << QStringList{"-platform", "offscreen", "--bogus"} << none << 2 << "Unknown option 'bogus'";
        QTest::newRow("QT_QPA_PLATFORM=offscreen")
            << QStringList{"--bogus"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2
            << "Unknown option 'bogus'";
    }

    void saysWhatIsMissingWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QProcess program;
        QVERIFY(RunWithoutADisplay(program, arguments, environment));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QTEST(program.exitCode(), "exitCode");
        const QString complained = QString::fromLocal8Bit(program.readAllStandardError());
        QFETCH(QString, err);
        QVERIFY2(complained.contains(err), qPrintable(complained));
        QFETCH(int, exitCode);
        if (exitCode == 1)
            QVERIFY2(complained.startsWith(QLatin1String("solar-system: ")) &&
                         complained.count(QLatin1Char('\n')) == 1 && complained.endsWith(QLatin1Char('\n')),
                     qPrintable(complained));
    }

    // Qt's own options are Qt's however the platform is named, on the command
    // line or in the environment: only the program's wrong option is refused,
    // after whatever Qt said while the application was made, whole.
    void takesQtsOptionsHoweverThePlatformIsNamed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("qtSays"); // a line of Qt's as the application is made
        const QStringList display{QStringLiteral("DISPLAY=") + qEnvironmentVariable("DISPLAY")},
            offscreen{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        const QStringList platformOption{QStringLiteral("-platform"), QStringLiteral("offscreen")};
        const std::pair<const char *, QStringList> qtsOptions[] = {
            {"no option of Qt's", {}},
            {"-style", {QStringLiteral("-style"), QStringLiteral("Fusion")}},
            {"-qwindowgeometry", {QStringLiteral("-qwindowgeometry"), QStringLiteral("400x300")}}};
        const QStringList bogus{QStringLiteral("--bogus")};
        for (const auto &[name, options] : qtsOptions) {
            QTest::addRow("-platform, %s", name)
                << platformOption + options + bogus << QStringList() << QString();
            QTest::addRow("QT_QPA_PLATFORM, %s", name) << options + bogus << offscreen << QString();
            QTest::addRow("DISPLAY, %s", name) << options + bogus << display << QString();
        }
        // Every Qt 6 says so while QApplication is made.
        QTest::newRow("a style Qt has not, Qt's note first")
            << platformOption + QStringList{QStringLiteral("-style"), QStringLiteral("NoSuchStyle")} + bogus
            << QStringList() << "QApplication: invalid style override 'NoSuchStyle' passed, ignoring it.";
    }

    void takesQtsOptionsHoweverThePlatformIsNamed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, environment);
        QFETCH(QString, qtSays);
        QProcess program;
        QVERIFY(RunWithoutADisplay(program, arguments, environment));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString refusal = Refusal("bogus");
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(said.endsWith(refusal), qPrintable(said));
        const QString before = said.chopped(refusal.size());
        if (qtSays.isEmpty())
            QCOMPARE(before, QString());
        else
            QVERIFY2(before.split(QLatin1Char('\n')).contains(qtSays) && before.endsWith(QLatin1Char('\n')),
                     qPrintable(said));
    }

    // Window managers and task bars on X11 read the window's own icon: the
    // theme's by the desktop entry's name, else the one compiled in. The
    // icon folders are the row's alone (XDG_DATA_DIRS).
    void windowsShowTheProgramsIcon_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QRgb>("middle");
        QTest::addColumn<QList<int>>("sizes"); // empty: whatever the theme offers
        const QRgb sunYellow = qRgb(0xff, 0xff, 0x00);
        QTest::newRow("not installed: compiled in") << "none" << sunYellow << QList<int>{16, 32, 48, 64, 128};
        QTest::newRow("installed") << "installed" << sunYellow << QList<int>{};
        QTest::newRow("the theme's, by the entry's name")
            << "stand-in" << qRgb(0xff, 0x00, 0xff) << QList<int>{};
    }

    void windowsShowTheProgramsIcon()
    {
        QFETCH(QString, data);
        QTemporaryDir folder;
        QString dataDirs = folder.path();
        if (data == QLatin1String("installed")) {
            QVERIFY(Run(QStringLiteral("cmake"), {"--install", SOLAR_BUILD_DIR, "--prefix", folder.path()}));
            dataDirs = folder.path() + QLatin1String("/share:/usr/share");
        } else if (data == QLatin1String("stand-in")) {
            const QString apps = folder.path() + QLatin1String("/icons/hicolor/48x48/apps");
            QImage standIn(48, 48, QImage::Format_RGB32);
            standIn.fill(qRgb(0xff, 0x00, 0xff));
            QVERIFY(QDir().mkpath(apps) && standIn.save(apps + QLatin1String("/" SOLAR_APP_ID ".png")));
            dataDirs += QLatin1String(":/usr/share");
        }
        TRunningProgram program({}, {QLatin1String("XDG_DATA_DIRS=") + dataDirs});
        QVERIFY2(Ready(program), program.Errors());
        const QString dialog = OpenSettings();
        QVERIFY(!dialog.isEmpty());
        QFETCH(QRgb, middle);
        QFETCH(QList<int>, sizes);
        for (const QString &window : {program.Window(), dialog}) {
            const QList<QImage> icons = WindowIcons(window);
            QVERIFY2(Shows(icons, middle), qPrintable(window));
            if (!sizes.isEmpty())
                QCOMPARE(Widths(icons), sizes);
        }
    }

    // The menu bar lets go of "Settings" before the dialog opens: the item
    // is not left highlighted under the dialog.
    void settingsNotLeftPressedUnderTheDialog()
    {
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        const auto area = ShownImageArea();
        QVERIFY(area);
        const QRect client = ClientGeometry(program.Window());
        const QRect menuBar(client.left(), client.top(), client.width(), area->top() - client.top());
        const QImage before = Screenshot().copy(menuBar);
        QVERIFY(!OpenSettings().isEmpty());
        QVERIFY2(QTest::qWaitFor([&] { return Screenshot().copy(menuBar) == before; }, Patience),
                 "the menu bar stays as it was while Settings was chosen");
        QVERIFY(Keys(QStringLiteral("Escape alt+F4")));
        QVERIFY(WindowGone(Dialog));
    }

    void dialogClosedByTheWindowManagerCancels_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Alt+F4") << false;
        QTest::newRow("close box") << true;
    }

    // Cancelled: no planets appear, and the choices and the focus are kept, so
    // the next showing takes "Ok" at once.
    void dialogClosedByTheWindowManagerCancels()
    {
        QFETCH(bool, closeBox);
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        const QString dialog = OpenSettings();
        QVERIFY(!dialog.isEmpty());
        QVERIFY(Keys(ChooseAllAndTabToOk));
        QVERIFY(closeBox ? Click(CloseBox(dialog)) : Keys(QStringLiteral("alt+F4")));
        QVERIFY(WindowGone(Dialog));
        QVERIFY(program.Process().state() == QProcess::Running);
        QVERIFY(Activate(program.Window(), true));
        QImage shot;
        const auto area = ShownImageArea(&shot);
        QVERIFY(area);
        QVERIFY(ColorBounds(shot, PlanetColors[0], *area).isEmpty());

        QVERIFY(!OpenSettings().isEmpty());
        QVERIFY(Keys(QStringLiteral("space")));
        QVERIFY(WindowGone(Dialog));
        QVERIFY(
            QTest::qWaitFor([&] { return MarksMismatch(shot = Screenshot(), *area).isEmpty(); }, Patience));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(PlanetOffset(shot, *area, k).value_or(QPoint()), QPoint(58 * k, 0));
    }

    void mainWindowCloseBoxEndsTheProgram_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::newRow("no planets") << "";
        QTest::newRow("ready") << "ok";
        QTest::newRow("running") << "ok start";
        QTest::newRow("paused") << "ok start pause";
        QTest::newRow("dialog just closed") << "ok start cancel";
    }

    void mainWindowCloseBoxEndsTheProgram()
    {
        QFETCH(QString, commands);
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        for (const QString &command : commands.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            Command(program, command);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(Click(CloseBox(program.Window())));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    // A minimised dialog leaves the main window blocked; activating the main
    // window must bring the dialog back as it was.
    void minimisedDialogComesBackWhenTheMainWindowIsActivated()
    {
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        const auto area = ShownImageArea();
        QVERIFY(area);
        const QString dialog = OpenSettings();
        QVERIFY(!dialog.isEmpty());
        QVERIFY(Keys(ChooseAllAndTabToOk));
        QVERIFY(Run(QStringLiteral("xdotool"), {"windowminimize", "--sync", dialog}));
        QTRY_VERIFY(!IsMapped(dialog));

        // Not --sync: the window that ends up active is the dialog, not this one.
        QVERIFY(Run(QStringLiteral("xdotool"), {"windowactivate", program.Window()}));
        QTRY_VERIFY_WITH_TIMEOUT(IsMapped(dialog) && ActiveWindow() == dialog, Patience);

        QVERIFY(Keys(QStringLiteral("space"))); // the focus is still on "Ok"
        QVERIFY(WindowGone(Dialog));
        QImage shot;
        QVERIFY(
            QTest::qWaitFor([&] { return MarksMismatch(shot = Screenshot(), *area).isEmpty(); }, Patience));
        QVERIFY(Activate(program.Window(), true));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }

    void marksAreWholeAfterMinimiseAndRestoreWhileMoving()
    {
        TRunningProgram program;
        QVERIFY2(Ready(program), program.Errors());
        const auto area = ShownImageArea();
        QVERIFY(area);
        Command(program, QStringLiteral("ok"));
        Command(program, QStringLiteral("start"));
        // Moving: the outer planet leaves the place that Ok gave it. Where it
        // stands once paused depends on how long all this took.
        const QPoint placed(58 * 4, 0);
        QVERIFY(QTest::qWaitFor(
            [&] { return PlanetOffset(Screenshot(), *area, 4).value_or(placed) != placed; }, Patience));
        QVERIFY(Run(QStringLiteral("xdotool"), {"windowminimize", "--sync", program.Window()}));
        QTRY_VERIFY(!IsMapped(program.Window()));
        // The planets go on moving meanwhile: the program keeps working.
        const long long ticks = CpuTicks(program.Process().processId());
        QVERIFY(
            QTest::qWaitFor([&] { return CpuTicks(program.Process().processId()) > ticks + 5; }, Patience));
        QVERIFY(Activate(program.Window(), true));
        QTRY_VERIFY(IsMapped(program.Window()));
        Command(program, QStringLiteral("pause"));

        // Once the picture holds still, every mark is whole and on its orbit.
        const QImage still = StillPicture(*area);
        QVERIFY(!still.isNull());
        const QRect picture(QPoint(), area->size());
        const QString mismatch = MarksMismatch(still, picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }
};

QTEST_GUILESS_MAIN(TOpenboxTest)
#include "tst_openbox.moc"
