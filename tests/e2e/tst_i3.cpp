// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The real program under a tiling window manager on X11, i3: the main window
// tiled, the settings dialog floating and used by keys alone, and the tiled
// window's picture as the program defines it: made at the window's first
// size, before i3 tiled it, so that the picture keeps that size and the sun
// its first place while the planets stand round the tiled window's centre.

#include "e2e/Desktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Desktop;

namespace {

// i3's node of an X window, from its layout tree; empty if it has none.
QJsonObject I3Node(const QString &window)
{
    const auto tree = Run(QStringLiteral("i3-msg"), {"-t", "get_tree"});
    QList<QJsonObject> nodes{QJsonDocument::fromJson(tree.value_or(QByteArray())).object()};
    while (!nodes.isEmpty()) {
        const QJsonObject node = nodes.takeLast();
        if (node.value(QLatin1String("window")).toInteger() == window.toLongLong())
            return node;
        for (const char *children : {"nodes", "floating_nodes"})
            for (const QJsonValue &child : node.value(QLatin1String(children)).toArray())
                nodes << child.toObject();
    }
    return {};
}

// Floating, by i3's own choice or the user's; a floating window's node is
// the child of a floating container.
bool Floating(const QString &window)
{
    return I3Node(window).value(QLatin1String("floating")).toString().endsWith(QLatin1String("_on"));
}

} // namespace

class TI3Test : public QObject
{
    Q_OBJECT

    QProcess FWindowManager;
    QTemporaryDir FConfig;

private slots:
    void initTestCase()
    {
        // Without its first line i3 takes a config for an old one and adds a bar.
        QFile config(FConfig.filePath(QStringLiteral("config")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("# i3 config file (v4)\nfont pango:DejaVu Sans 8\n");
        config.close();
        FWindowManager.start(QStringLiteral("i3"), {"-c", config.fileName()});
        QVERIFY2(QTest::qWaitFor(
                     [] {
                         return bool(Run(QStringLiteral("i3-msg"), {"-t", "get_version"}));
                     },
                     StartPatience),
                 "i3 did not start");
    }

    void cleanupTestCase()
    {
        FWindowManager.terminate();
        FWindowManager.waitForFinished(Patience);
    }

    void tiledWindowFloatingDialogAndTheirPicture()
    {
        TRunningProgram program;
        QVERIFY2(!program.Window().isEmpty(), program.Errors());
        QVERIFY(QTest::qWaitFor([&] { return !I3Node(program.Window()).isEmpty(); }, Patience));
        QVERIFY(!Floating(program.Window()));
        QVERIFY(Activate(program.Window(), true));
        const auto area = ShownImageArea();
        QVERIFY2(area, "no exact sun on the screen");

        QVERIFY(Keys(QStringLiteral("alt+s")));
        const QString dialog = FindWindow(QStringLiteral("Form2"));
        QVERIFY(!dialog.isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return Floating(dialog); }, Patience));
        QVERIFY(Activate(dialog, true));
        QVERIFY(Keys(QStringLiteral("Down Tab 2 Tab 3 Tab 4 Tab space")));
        QVERIFY(WindowGone(QStringLiteral("Form2")));

        // The picture at its first size, the sun at its first place, the
        // window's background beyond it.
        const QRect client = ClientGeometry(program.Window());
        const QSize control(client.right() - area->left() + 1, client.bottom() - area->top() + 1);
        QVERIFY2(control.width() > ImageSize.width() && control.height() > ImageSize.height(),
                 "the tiled window is no larger than the picture");
        QImage shot;
        QVERIFY(QTest::qWaitFor(
            [&] {
                shot = Screenshot();
                return bool(ColorBounds(shot, PlanetColors.at(0), *area).isValid());
            },
            Patience));
        QVERIFY(!IsColor(shot, area->topRight() + QPoint(2, 10), White));
        // The planets round the centre of the control as tiled, a mark cut off
        // at the picture's edge and not drawn at all wholly beyond it.
        const int spacing = (control.height() / 2) / 5;
        const QPoint centre = area->topLeft() + QPoint(control.width() / 2, control.height() / 2);
        for (int k = 1; k <= 4; ++k) {
            const QRect box(centre + QPoint(k * spacing - 3, -3), QSize(6, 6));
            const QRect mark = ColorBounds(shot, PlanetColors.at(k - 1), *area);
            const QRect seen = box & *area;
            if (seen == box)
                QCOMPARE(mark, box);
            else if (seen.isValid())
                QVERIFY2(mark.isValid() && seen.contains(mark), qPrintable(QString::number(k)));
            else
                QVERIFY2(!mark.isValid(), qPrintable(QStringLiteral("planet %1 beyond the picture").arg(k)));
        }
        QVERIFY(Keys(QStringLiteral("alt+p e")));
        QVERIFY2(program.EndsCleanly(), qPrintable(program.Ending()));
    }
};

QTEST_GUILESS_MAIN(TI3Test)
#include "tst_i3.moc"
