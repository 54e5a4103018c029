// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The process ends once armed, whether or not its teardown finishes; a
// teardown that finishes keeps its own exit, at once. Where a sanitizer or a
// debugger watches the exit, the guard stands aside. Each case runs in a child
// of this test, as a guard that fires ends the whole process.

#include "platform/wayland/ExitGuard_p.h"
#include "support/Patience.h"
#include "support/Process.h"
#include "support/Warnings.h"

#include <QFileInfo>
#include <QTest>
#include <cstdlib>
#include <sys/ptrace.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ArmedCode = 3;    // what the guard ends the process with
constexpr int ReturnedCode = 4; // what a finished teardown returns
constexpr int AsideCode = 5;    // what a child whose guard stood aside returns
constexpr char ExitHandlerText[] = "exit handlers ran\n";

// The child: arms a guard (twice, if asked), then hangs or finishes its
// teardown. Its exit handlers say when they run.
int RunChild(const QByteArray &teardown, std::chrono::milliseconds limit)
{
    std::atexit([] {
        [[maybe_unused]] auto written = write(STDERR_FILENO, ExitHandlerText, sizeof ExitHandlerText - 1);
    });
    if (teardown == "traced")
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    TExitGuard guard(limit);
    guard.Arm(ArmedCode);
    if (teardown == "armed twice")
        guard.Arm(ArmedCode + 10);
    if (!TExitGuardPrivate::Armed(guard))
        return AsideCode;
    if (teardown != "finishes")
        for (;;)
            pause();
    // A real teardown takes a moment, by which time the guard is waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return ReturnedCode;
}

#ifdef SOLAR_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

} // namespace

class TExitGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void endsTheProcess_data()
    {
        QTest::addColumn<QString>("teardown");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrText");
        const QByteArray notice = QByteArray::fromStdString(TExitGuard::NoticeLine(
            QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString()));
        // Ended at once: exit handlers would run beside the hung teardown.
        const int hungCode = Sanitized ? AsideCode : ArmedCode;
        const QByteArray hungText = Sanitized ? QByteArray(ExitHandlerText) : notice;
        QTest::newRow("hangs: ended with the armed code") << "hangs" << 100 << hungCode << hungText;
        QTest::newRow("armed twice: the first arming holds") << "armed twice" << 100 << hungCode << hungText;
        // Stood down at once: a guard that slept out its hour would keep the
        // child, and one that fired would end it with the armed code.
        QTest::newRow("finishes: its own exit, at once")
            << "finishes" << 3600 * 1000 << (Sanitized ? AsideCode : ReturnedCode)
            << QByteArray(ExitHandlerText);
        QTest::newRow("under a debugger: stands aside")
            << "traced" << 100 << AsideCode << QByteArray(ExitHandlerText);
    }

    void endsTheProcess()
    {
        QFETCH(QString, teardown);
        QFETCH(int, limitMs);
        if (qEnvironmentVariableIsSet("SOLAR_TEST_EMULATOR"))
            QSKIP("no child process under an emulator");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SOLAR_EXIT_GUARD_TEARDOWN"), teardown);
        environment.insert(QStringLiteral("SOLAR_EXIT_GUARD_LIMIT_MS"), QString::number(limitMs));
        // LeakSanitizer traces the process it checks, which one already traced refuses.
        if (teardown == QLatin1String("traced"))
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                   QStringLiteral(":detect_leaks=0"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool ended = HasEnded(child, Patience);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the child still runs");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QTEST(child.exitCode(), "exitCode");
        QTEST(child.readAllStandardError(), "stderrText");
    }
};

int main(int argc, char *argv[])
{
    const QByteArray teardown = qgetenv("SOLAR_EXIT_GUARD_TEARDOWN");
    if (!teardown.isEmpty())
        return RunChild(teardown,
                        std::chrono::milliseconds(qEnvironmentVariableIntValue("SOLAR_EXIT_GUARD_LIMIT_MS")));
    QCoreApplication application(argc, argv);
    TExitGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exitguard.moc"
