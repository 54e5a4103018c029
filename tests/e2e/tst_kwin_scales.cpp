// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on KWin at whole and fractional output scales, set as Plasma's
// display settings set them (kscreen-doctor, through KWin's output
// management). Headless, KWin composites with QPainter and takes no
// screenshot, so the window's own buffer is judged: of the output's scale,
// and after the planets moved and paused, every picture pixel a block of
// whole device pixels there, also across changes of the scale under the
// moving planets. The forms run in this process, as in tst_kwin.
//
// Run by on-wayland.sh kwin inside dbus-run-session, on a KWin whose output
// kscreen-doctor can scale (KWin 6).

#include "InProcess.h"
#include "support/PaintCounter.h"
#include "support/Warnings.h"
#include "support/WindowBuffer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// kscreen-doctor's output, its backend in its own process: no session service
// to start for it.
QByteArray KScreenDoctor(const QStringList &arguments, bool *ran = nullptr)
{
    QProcess doctor;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KSCREEN_BACKEND_INPROCESS"), QStringLiteral("1"));
    doctor.setProcessEnvironment(environment);
    doctor.start(QStringLiteral("kscreen-doctor"), arguments);
    const bool finished = doctor.waitForFinished(Patience);
    if (ran)
        *ran = finished && doctor.exitStatus() == QProcess::NormalExit && doctor.exitCode() == 0;
    if (!finished)
        doctor.kill();
    return doctor.readAllStandardOutput();
}

// KWin's one output, as kscreen-doctor names it.
QString OutputName()
{
    const QJsonArray outputs = QJsonDocument::fromJson(KScreenDoctor({QStringLiteral("--json")}))
                                   .object()
                                   .value(QLatin1String("outputs"))
                                   .toArray();
    return outputs.isEmpty() ? QString() : outputs.first().toObject().value(QLatin1String("name")).toString();
}

bool ScaleOutput(const QString &scale)
{
    bool ran = false;
    KScreenDoctor({QStringLiteral("output.%1.scale.%2").arg(OutputName(), scale)}, &ran);
    return ran;
}

// The main window's buffer made for the scale, and Qt's window at it.
bool BufferOfTheScale(qreal scale)
{
    const QPaintDevice *buffer = Form1->backingStore()->paintDevice();
    return Form1->windowHandle()->devicePixelRatio() == scale && buffer->devicePixelRatioF() == scale;
}

QString HowTheBufferStands()
{
    const QPaintDevice *buffer = Form1->backingStore()->paintDevice();
    return QStringLiteral("the window %1 x %2 at %3, its buffer %4 x %5 at %6")
        .arg(Form1->windowHandle()->width())
        .arg(Form1->windowHandle()->height())
        .arg(Form1->windowHandle()->devicePixelRatio())
        .arg(buffer->width())
        .arg(buffer->height())
        .arg(buffer->devicePixelRatioF());
}

// Paused, with every change the planets made shown; planets are moving.
bool PausedAndShown()
{
    Form1->Pause1->trigger();
    return QTest::qWaitFor([] { return !Form1->Image1->FramePending(); }, Patience);
}

} // namespace

class TKWinScalesTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY2(!OutputName().isEmpty(), "kscreen-doctor sees no output of KWin's");
    }

    void cleanup() { QVERIFY(ScaleOutput(QStringLiteral("1"))); }

    void pictureExactAtTheOutputsScale_data()
    {
        QTest::addColumn<QString>("scale");
        for (const char *scale : {"1.1", "1.25", "1.5", "1.75", "2", "2.25"})
            QTest::newRow(scale) << QString::fromLatin1(scale);
    }

    void pictureExactAtTheOutputsScale()
    {
        QFETCH(QString, scale);
        QVERIFY(ScaleOutput(scale));
        TForms forms;
        TPaintCounter surface;
        surface.Watch(*Form1->Image1);
        QVERIFY(InProcess::ShowAndStart());
        QVERIFY2(QTest::qWaitFor([&] { return BufferOfTheScale(scale.toDouble()); }, Patience),
                 qPrintable(HowTheBufferStands()));
        QVERIFY(InProcess::KeepsPainting(surface, 60));
        QVERIFY(PausedAndShown());
        QTRY_COMPARE(PictureMismatch(*Form1, *Form1->Image1), QString());
    }

    // Each change reaches the window while the planets move: the marks
    // erased at one scale and drawn at the next leave nothing behind.
    void pictureExactAcrossScaleChanges()
    {
        TForms forms;
        TPaintCounter surface;
        surface.Watch(*Form1->Image1);
        QVERIFY(InProcess::ShowAndStart());
        for (const char *scale : {"1.25", "1.75", "1.5", "2", "1"}) {
            QVERIFY(ScaleOutput(QString::fromLatin1(scale)));
            QVERIFY2(
                QTest::qWaitFor([&] { return BufferOfTheScale(QByteArray(scale).toDouble()); }, Patience),
                qPrintable(HowTheBufferStands()));
            QVERIFY(InProcess::KeepsPainting(surface, 30));
            QVERIFY(PausedAndShown());
            QTRY_COMPARE(PictureMismatch(*Form1, *Form1->Image1), QString());
            Form1->Pause1->trigger(); // on again
        }
    }
};

QTEST_MAIN(TKWinScalesTest)
#include "tst_kwin_scales.moc"
