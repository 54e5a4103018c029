// The process ends once armed, whether or not its teardown finishes; a
// teardown that finishes keeps its own exit. Each case runs in a child of
// this test, as a guard that fires ends the whole process.

#include "platform/ExitGuard.h"
#include "support/Patience.h"
#include "support/Process.h"

#include <QFileInfo>
#include <QTest>
#include <unistd.h>

namespace {

constexpr int ArmedCode = 3;    // what the guard ends the process with
constexpr int ReturnedCode = 4; // what a finished teardown returns

// The child: arms a guard, then hangs or finishes its teardown.
int RunChild(const QByteArray &teardown, std::chrono::milliseconds limit)
{
    TExitGuard guard(limit);
    guard.Arm(ArmedCode);
    if (teardown == "hangs")
        for (;;)
            pause();
    return ReturnedCode;
}

} // namespace

class TExitGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void endsTheProcess_data()
    {
        QTest::addColumn<QString>("teardown");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrText");
        const QByteArray name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toLocal8Bit();
        QTest::newRow("hangs: ended with the armed code")
            << "hangs" << 100 << ArmedCode << name + ": " + TExitGuard::Notice + '\n';
        // A guard that fires anyway would end it with the armed code, and say so.
        QTest::newRow("finishes: its own exit") << "finishes" << Patience * 3 << ReturnedCode << QByteArray();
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
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(HasEnded(child, Patience), "the child still runs");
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
