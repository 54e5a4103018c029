// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// End-to-end support: the real program on a real X display, driven with the
// tools a person's desktop offers (xdotool, xwininfo, xprop, import) and judged
// by screenshots. Every tool's failure is the test's failure.

#include "support/Patience.h"
#include "support/Process.h"
#include "support/Screen.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace Desktop {

// The tool's standard output, or nothing where it failed or hung.
inline std::optional<QByteArray> Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(Patience) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(QLatin1Char(' '))),
                 process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

// Key strokes separated by spaces, as xdotool names them ("alt+p", "Tab", "2").
[[nodiscard]] inline bool Keys(const QString &keys)
{
    return bool(
        Run(QStringLiteral("xdotool"), QStringList{"key", "--delay", "80"} + keys.split(QLatin1Char(' '))));
}

// Not mousemove --sync: it waits for a motion that never comes when the
// pointer already stands there.
[[nodiscard]] inline bool Click(QPoint at)
{
    return bool(Run(QStringLiteral("xdotool"),
                    {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}));
}

// The whole screen, or a null image where it could not be taken.
inline QImage Screenshot()
{
    const auto png = Run(QStringLiteral("import"), {"-window", "root", "png:-"});
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32) : QImage();
}

// The window whose title is exactly the one given, if there is one: a
// visible one, or one the window manager may also keep unmapped (minimised).
inline QString SearchWindow(const QString &title, bool onlyVisible = true)
{
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$');
    // xdotool search exits 1 when it finds nothing: that is an answer, not a failure.
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 (onlyVisible ? QStringList{"search", "--onlyvisible"} : QStringList{"search"}) +
                     QStringList{"--name", pattern});
    search.waitForFinished(Patience);
    return QString::fromLatin1(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
}

inline QString FindWindow(const QString &title, int patience = Patience)
{
    QString id;
    return QTest::qWaitFor([&] { return !(id = SearchWindow(title)).isEmpty(); }, patience) ? id : QString();
}

// The program shows its main window alone: no menu open, no dialog. A user
// waits for that before the next click, which an open menu would swallow.
inline bool OnlyMainWindowShown()
{
    return QTest::qWaitFor(
        [] {
            QProcess search;
            search.start(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--class", "solar-system"});
            search.waitForFinished(Patience);
            const QByteArray windows = search.readAllStandardOutput().trimmed();
            return !windows.isEmpty() && !windows.contains('\n');
        },
        Patience);
}

inline bool WindowGone(const QString &title)
{
    return QTest::qWaitFor([&] { return SearchWindow(title).isEmpty(); }, Patience);
}

// Gives the window the keyboard: through the window manager where one runs
// (windowfocus --sync can stall there), directly on a bare X server.
[[nodiscard]] inline bool Activate(const QString &window, bool windowManager)
{
    return bool(
        Run(QStringLiteral("xdotool"), {windowManager ? "windowactivate" : "windowfocus", "--sync", window}));
}

// The client area of a window on the screen, as xwininfo reports it.
inline QRect ClientGeometry(const QString &window)
{
    const auto info = Run(QStringLiteral("xwininfo"), {"-id", window});
    if (!info)
        return {};
    const auto field = [&](const char *name) {
        const QRegularExpression line(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
        return line.match(QString::fromLatin1(*info)).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

inline bool IsMapped(const QString &window)
{
    const auto info = Run(QStringLiteral("xwininfo"), {"-id", window});
    return info && info->contains("IsViewable");
}

// The window manager's frame around a client: the client's area grown by the
// frame extents the manager announces.
inline QRect FrameGeometry(const QString &window)
{
    const auto extents = Run(QStringLiteral("xprop"), {"-id", window, "_NET_FRAME_EXTENTS"});
    const QStringList parts = QString::fromLatin1(extents.value_or(QByteArray())).section('=', 1).split(',');
    if (parts.size() != 4)
        return {};
    const int left = parts[0].toInt(), right = parts[1].toInt(), top = parts[2].toInt(),
              bottom = parts[3].toInt();
    return ClientGeometry(window).adjusted(-left, -top, right, bottom);
}

// The image area once the program has painted it (a window can be mapped
// before its first frame), and the screenshot that shows it.
inline std::optional<QRect> ShownImageArea(QImage *shot = nullptr, int scale = 1)
{
    std::optional<QRect> area;
    QImage taken;
    [[maybe_unused]] const bool shown =
        QTest::qWaitFor([&] { return bool(area = ImageArea(taken = Screenshot(), scale)); }, Patience);
    if (shot)
        *shot = taken;
    return area;
}

// The image area's picture once two screenshots in a row agree, or a null
// image: what a paused program shows once its last step is drawn.
inline QImage StillPicture(QRect area)
{
    QImage shot = Screenshot().copy(area), previous;
    const bool still = QTest::qWaitFor(
        [&] {
            previous = std::exchange(shot, Screenshot().copy(area));
            return !shot.isNull() && shot == previous;
        },
        Patience);
    return still ? shot : QImage();
}

// CPU time a process has used, in clock ticks, or -1.
inline long long CpuTicks(qint64 pid)
{
    // Fields 14 and 15 (user, system), counted from the state.
    const QList<QByteArray> fields = ProcessStatFields(pid);
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// The program, started fresh and killed if a test leaves it running.
class TRunningProgram
{
public:
    // Its command line, settings of its environment ("QT_SCALE_FACTOR=2"), and
    // whether its window is to be seen at once.
    explicit TRunningProgram(const QStringList &arguments = {}, const QStringList &environmentExtras = {},
                             bool visible = true)
    {
        QProcessEnvironment environment = ProgramEnvironment(environmentExtras);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FRuntime.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        FProcess.setProcessEnvironment(environment);
        FProcess.start(QStringLiteral(SOLAR_PROGRAM), arguments);
        // The X server must not reset between programs (-noreset), or a start can find it gone.
        [[maybe_unused]] const bool found = QTest::qWaitFor(
            [&] {
                FWindow = SearchWindow(QStringLiteral("Solar system"), visible);
                return !FWindow.isEmpty() || FProcess.state() == QProcess::NotRunning;
            },
            StartPatience);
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

    // All it has said on stderr so far. Kept, not taken: Qt Test builds a
    // check's message whether the check fails or not, and a message made of
    // these words must leave them to the checks after it.
    QByteArray Errors()
    {
        FErrors += FProcess.readAllStandardError();
        return FErrors;
    }

    // Ended by itself, with exit code 0, and said nothing on stderr.
    bool EndsCleanly()
    {
        return HasEnded(FProcess, Patience) && FProcess.exitStatus() == QProcess::NormalExit &&
               FProcess.exitCode() == 0 && Errors().trimmed().isEmpty();
    }

    // How it ended and what it said, for a failure's message.
    QString Ending() { return HowItEnded(FProcess, Errors()); }

private:
    QTemporaryDir FRuntime;
    QProcess FProcess;
    QString FWindow;
    QByteArray FErrors;
};

} // namespace Desktop
