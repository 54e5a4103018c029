// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on KDE Plasma's compositor, KWin, headless: what KWin knows of
// its window, and that the planets keep moving after KWin minimises and
// restores the window or switches to another desktop and back, seen in KWin's
// own screenshots where it takes them (OpenGL compositing), else in the
// frames the program paints for it. KWin is driven through its D-Bus scripting interface; it
// injects no input for a test, so the dialog and the menu are driven in
// process with Qt Test, and the real binary is started to see what KWin hears.
//
// Run by on-wayland.sh kwin inside dbus-run-session.

#include "InProcess.h"
#include "platform/wayland/ExitGuard.h"
#include "support/Process.h"
#include "support/Screen.h"
#include "support/Warnings.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What a script may call on every KWin from 5.27 on: KWin 6 renamed the window
// list and the active window, and made desktops objects of their own.
const char *const KWinPrelude = R"(
function report(text) { print(reportPrefix + text); }
function windows() {
    return workspace.windowList !== undefined ? workspace.windowList() : workspace.clientList();
}
function activate(w) {
    if (workspace.activeWindow !== undefined) workspace.activeWindow = w; else workspace.activeClient = w;
}
function desktopNumbered(n) {
    if (typeof workspace.desktops == 'number') {
        if (workspace.desktops < n) workspace.desktops = n;
        return n;
    }
    while (workspace.desktops.length < n) workspace.createDesktop(workspace.desktops.length, 'Desktop');
    return workspace.desktops[n - 1];
}
function goToDesktop(n) {
    workspace.currentDesktop = desktopNumbered(n);
    return workspace.currentDesktop == desktopNumbered(n);
}
)";

// Runs a KWin script and returns the lines it reported with report(), once it
// has run to its end.
QStringList RunKWinScript(const QString &body)
{
    static int serial = 0;
    const QString name = QStringLiteral("solar%1x%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    QTemporaryFile script(QDir::tempPath() + QStringLiteral("/XXXXXX.js"));
    if (!script.open())
        return {QStringLiteral("no script file")};
    script.write(QStringLiteral("var reportPrefix = '%1 ';\n%2\n%3\nreport('end');\n")
                     .arg(name, QLatin1String(KWinPrelude), body)
                     .toUtf8());
    script.close();
    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                             QStringLiteral("org.kde.kwin.Scripting"));
    const QDBusReply<int> loaded = scripting.call(QStringLiteral("loadScript"), script.fileName(), name);
    if (!loaded.isValid() || loaded.value() < 0)
        return {QStringLiteral("not loaded: ") + loaded.error().message()};
    scripting.call(QStringLiteral("start"));
    QFile log(qEnvironmentVariable("SOLAR_COMPOSITOR_LOG"));
    const QString prefix = QStringLiteral("js: ") + name + QLatin1Char(' ');
    QStringList reported;
    [[maybe_unused]] const bool ended = QTest::qWaitFor(
        [&] {
            reported.clear();
            if (!log.open(QIODevice::ReadOnly))
                return false;
            for (const QString &line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n')))
                if (line.startsWith(prefix))
                    reported << line.mid(prefix.size());
            log.close();
            return reported.contains(QStringLiteral("end"));
        },
        Patience);
    scripting.call(QStringLiteral("unloadScript"), name);
    reported.removeAll(QStringLiteral("end"));
    return reported;
}

// A script body that acts on the window captioned "Solar system" as w.
QString OnMainWindow(const QString &action)
{
    return QStringLiteral("var all = windows();\n"
                          "for (var i = 0; i < all.length; ++i) {\n"
                          "    var w = all[i];\n"
                          "    if (w.caption == 'Solar system') { %1 }\n"
                          "}\n")
        .arg(action);
}

// KWin's picture of its screen, or a null image.
QImage KWinScreenshot()
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return {};
    QDBusInterface screenshots(QStringLiteral("org.kde.KWin"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
                               QStringLiteral("org.kde.KWin.ScreenShot2"));
    const QDBusReply<QVariantMap> reply =
        screenshots.call(QStringLiteral("CaptureActiveScreen"), QVariantMap(),
                         QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
    close(ends[1]);
    QByteArray data;
    char buffer[65536];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        data.append(buffer, got);
    close(ends[0]);
    if (!reply.isValid()) {
        qInfo("KWin took no screenshot: %s", qPrintable(reply.error().message()));
        return {};
    }
    const QVariantMap info = reply.value();
    const int width = info.value(QStringLiteral("width")).toInt();
    const int height = info.value(QStringLiteral("height")).toInt();
    const int stride = info.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(info.value(QStringLiteral("format")).toInt());
    if (data.size() < qsizetype(stride) * height)
        return {};
    return QImage(reinterpret_cast<const uchar *>(data.constData()), width, height, stride, format)
        .convertToFormat(QImage::Format_RGB32);
}

// Without screenshots, what the program hands KWin: the surface keeps
// painting, and planet 4 moves on the picture it paints from.
bool PlanetsMoveInThePicture(TPaintCounter &surface)
{
    const QPoint before(Form1->FPlanets[4]->FX, Form1->FPlanets[4]->FY);
    return InProcess::KeepsPainting(surface) &&
           QTest::qWaitFor([&] { return QPoint(Form1->FPlanets[4]->FX, Form1->FPlanets[4]->FY) != before; },
                           Patience) &&
           InProcess::KeepsPainting(surface);
}

// The planets move in KWin's screenshots: whole marks on their orbits, and
// planet 4 somewhere else than it was.
bool PlanetsMoveOnScreen(TPaintCounter &surface)
{
    // KWin 6 without a GPU composites with QPainter, and takes screenshots
    // only where it composites with OpenGL (6.3 offers none, 6.7 cancels them).
    if (KWinScreenshot().isNull())
        return PlanetsMoveInThePicture(surface);
    std::optional<QRect> area;
    QImage first;
    const bool shown = QTest::qWaitFor(
        [&] {
            area = ImageArea(first = KWinScreenshot());
            return area && MarksMismatch(first, *area).isEmpty();
        },
        Patience);
    if (!shown)
        return false;
    const auto before = PlanetOffset(first, *area, 4);
    return QTest::qWaitFor(
        [&] {
            const QImage later = KWinScreenshot();
            return MarksMismatch(later, *area).isEmpty() && PlanetOffset(later, *area, 4) != before;
        },
        Patience);
}

// Starts the real program, its close of the display connection made slow
// where closeDelayMs is not 0 (never ending where < 0, noted in log where it
// begins), and has KWin close its window once KWin knows it.
bool StartAndCloseByKWin(QProcess &program, int closeDelayMs, const QString &log, QString &closing)
{
    QProcessEnvironment environment =
        ProgramEnvironment(closeDelayMs != 0 ? SlowCloseSettings(closeDelayMs) : QStringList());
    environment.insert(QStringLiteral("SOLAR_CLOSE_LOG"), log);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SOLAR_PROGRAM), {});
    QStringList seen;
    if (!QTest::qWaitFor(
            [&] {
                return !(seen = RunKWinScript(OnMainWindow(QStringLiteral("report(w.desktopFileName);"))))
                            .isEmpty();
            },
            StartPatience)) {
        qInfo("KWin never knew the window");
        return false;
    }
    if (seen != QStringList{QStringLiteral(SOLAR_APP_ID)}) {
        qInfo("KWin knows the window as %s", qPrintable(seen.join(QLatin1Char(' '))));
        return false;
    }
    closing = RunKWinScript(OnMainWindow(QStringLiteral("report(w.closeable); w.closeWindow();")))
                  .join(QLatin1Char(' '));
    return true;
}

} // namespace

class TKWinTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.kde.KWin")));
    }

    // KWin's close ends the real program cleanly. Closing its Wayland
    // connection may hang in Qt's plugin (Qt 6.11 now and then does): the
    // guard then ends it with the loop's code and says so, past its limit,
    // and not before; where a sanitizer watches the exit, nothing does.
    void realProgramAsKWinKnowsIt_data()
    {
        QTest::addColumn<int>("closeDelayMs"); // 0: as it comes; < 0: never ends
        QTest::newRow("as it comes") << 0;
        QTest::newRow("slow to close") << 2000;
        QTest::newRow("never done closing") << -1;
    }

    void realProgramAsKWinKnowsIt()
    {
        QFETCH(int, closeDelayMs);
        const QByteArray notice = QByteArray::fromStdString(
            TExitGuard::NoticeLine(QFileInfo(QStringLiteral(SOLAR_PROGRAM)).fileName().toStdString()));
        const int limit = int(std::chrono::milliseconds(TExitGuard::TeardownLimit).count());
        const bool hangs = closeDelayMs < 0, guarded = !TExitGuard::ExitWatched();
        // Qt's own hang, before the slow close began, hides whether a slow
        // close is let finish: then the program is closed again, a few times.
        for (int attempt = 1;; ++attempt) {
            QTemporaryDir logFolder;
            const QString log = logFolder.filePath(QStringLiteral("close.log"));
            QProcess program;
            QString closing;
            QVERIFY(StartAndCloseByKWin(program, closeDelayMs, log, closing));
            if (hangs && !guarded) {
                QVERIFY(!HasEnded(program, 3 * limit));
                QCOMPARE(program.readAllStandardError(), QByteArray());
                program.kill();
                QVERIFY(HasEnded(program, Patience));
                return;
            }
            const bool ended = HasEnded(program, hangs ? 3 * limit + Patience : Patience);
            const QByteArray said = program.readAllStandardError();
            QVERIFY2(ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                     qPrintable(QStringLiteral("KWin closing: %1; the program: %2")
                                    .arg(closing, HowItEnded(program, said))));
            if (hangs) {
                QCOMPARE(said, notice);
            } else if (closeDelayMs == 0) {
                QVERIFY2(said.isEmpty() || said == notice, said.constData());
            } else if (said == notice && !QFile::exists(log) && attempt < 3) {
                qInfo("Qt's teardown hung before its close began; closing a new program");
                continue;
            } else {
                QVERIFY2(QFile::exists(log), "the teardown never came to close the connection");
                QCOMPARE(said, QByteArray());
            }
            return;
        }
    }

    // KWin stops the frames of a hidden window; shown again, it must paint.
    void planetsMoveAfterTheWindowComesBack_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("showAgain");
        QTest::newRow("minimised and restored")
            << OnMainWindow(QStringLiteral("w.minimized = true; report(w.minimized);"))
            << OnMainWindow(QStringLiteral("w.minimized = false; activate(w);"));
        QTest::newRow("another desktop and back")
            << QStringLiteral("report(goToDesktop(2));") << QStringLiteral("goToDesktop(1);");
    }

    void planetsMoveAfterTheWindowComesBack()
    {
        QFETCH(QString, hide);
        QFETCH(QString, showAgain);
        TForms forms;
        TPaintCounter surface;
        surface.Watch(*Form1->Image1);
        QVERIFY(InProcess::ShowAndStart());
        QVERIFY(PlanetsMoveOnScreen(surface));
        for (int time = 1; time <= 2; ++time) {
            const QStringList hidden = RunKWinScript(hide);
            QVERIFY2(hidden.size() == 1 && hidden.first() != QLatin1String("false"),
                     qPrintable(hidden.join(' ')));
            // Without frames from KWin, Qt takes the window for unexposed.
            QVERIFY(QTest::qWaitFor([] { return !Form1->windowHandle()->isExposed(); }, Patience));
            RunKWinScript(showAgain);
            QVERIFY(InProcess::KeepsPainting(surface));
            QVERIFY(PlanetsMoveOnScreen(surface));
        }
    }

    void exitWhileMovingEndsCleanly_data() { InProcess::ExitRounds(); }

    void exitWhileMovingEndsCleanly()
    {
        SOLAR_IN_FRESH_PROCESS();
        InProcess::ExitAtARandomMomentWhileMoving();
    }

    void kwinsCloseEndsTheProgramInEveryState_data()
    {
        QTest::addColumn<int>("commands"); // how far along: 0 none, 1 Settings, 2 Start, 3 Pause
        QTest::newRow("no planets") << 0;
        QTest::newRow("ready") << 1;
        QTest::newRow("running") << 2;
        QTest::newRow("paused") << 3;
    }

    void kwinsCloseEndsTheProgramInEveryState()
    {
        SOLAR_IN_FRESH_PROCESS();
        QFETCH(int, commands);
        TForms forms;
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1, StartPatience));
        if (commands >= 1)
            QVERIFY(InProcess::ChooseSettingsByKeys());
        if (commands >= 2)
            Form1->Start1->trigger();
        if (commands >= 3)
            Form1->Pause1->trigger();
        QTimer::singleShot(0, [] { RunKWinScript(OnMainWindow(QStringLiteral("w.closeWindow();"))); });
        QCOMPARE(RunUntilAskedToEnd(), 0);
    }
};

QTEST_MAIN(TKWinTest)
#include "tst_kwin.moc"
