// Benchmark of the running program: step rate against its limit, CPU per step
// against a floor, paints per second, start-up and memory against a minimal Qt
// window, time to exit, and how many running workers still keep their pace.
//
// Runs under an X display (bench.sh provides Xvfb). Child modes (--probe=...)
// are started by the benchmark itself to measure a fresh process.

#include "Forms.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

constexpr double StepSleepSeconds = 0.010;

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](timeval t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The resident high-water mark of this process image. (ru_maxrss would carry
// over the parent's from before exec.)
long PeakRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The two windows as the program's start-up makes them, shown.
struct TWindows
{
    TWindows()
    {
        Form1->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(Form1);
    }
    TForms FForms;
};

// "Settings" with speeds 1/10 to 4/10 and "Ok", then "Start", as a user would.
void StartNewSet()
{
    QTimer::singleShot(0, Form2, [] {
        for (int k = 1; k <= 4; ++k)
            Form2->ComboBox(k)->setCurrentIndex(k - 1);
        Form2->Button1->click();
    });
    Form1->Settings1->trigger();
    Form1->Start1->trigger();
}

// A worker whose request to the GUI thread does nothing: the cost floor.
class TIdlePlanet : public TPlanetThread
{
public:
    using TPlanetThread::TPlanetThread;
    ~TIdlePlanet() override { Stop(); }

protected:
    void UpdatePosition() override {}
};

class TPaintCounter : public QObject
{
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

std::vector<TPlanetThread *> AllWorkers()
{
    std::vector<TPlanetThread *> workers;
    for (const auto &former : Form1->FFormerPlanets)
        workers.push_back(former.get());
    for (int k = 1; k <= 4; ++k)
        workers.push_back(Form1->FPlanets[k].get());
    return workers;
}

struct TRun
{
    std::vector<double> StepsPerSecond; // per worker
    std::vector<double> StepRatio;      // per worker, to 1 / (10 ms + its mean wait)
    double CpuMicrosPerStep = 0;
    double PaintsPerSecond = 0;
};

// Lets the workers run for a while and weighs what they did.
TRun Measure(double seconds)
{
    QTest::qWait(300); // past the first steps
    TPaintCounter paints;
    Form1->Image1->installEventFilter(&paints);
    const auto workers = AllWorkers();
    std::vector<TThread::TRequestStats> before;
    for (auto *worker : workers)
        before.push_back(worker->RequestStats());
    const double cpu0 = CpuSeconds(), t0 = MonotonicSeconds();
    QTest::qWait(int(seconds * 1000));
    const double cpu1 = CpuSeconds(), t1 = MonotonicSeconds();

    TRun run;
    double totalSteps = 0;
    for (std::size_t i = 0; i < workers.size(); ++i) {
        const auto after = workers[i]->RequestStats();
        const double steps = double(after.Served - before[i].Served);
        const double waited = std::chrono::duration<double>(after.Waited - before[i].Waited).count();
        const double rate = steps / (t1 - t0);
        const double limit = 1.0 / (StepSleepSeconds + (steps > 0 ? waited / steps : 0));
        run.StepsPerSecond.push_back(rate);
        run.StepRatio.push_back(rate / limit);
        totalSteps += steps;
    }
    run.CpuMicrosPerStep = totalSteps > 0 ? (cpu1 - cpu0) * 1e6 / totalSteps : 0;
    run.PaintsPerSecond = paints.Paints / (t1 - t0);
    Form1->Image1->removeEventFilter(&paints);
    return run;
}

TRun MeasureProgram(double seconds)
{
    TWindows windows;
    StartNewSet();
    return Measure(seconds);
}

TRun MeasureFloor(double seconds)
{
    TWindows windows;
    for (int k = 1; k <= 4; ++k) {
        Form1->FPlanets[k] = std::make_unique<TIdlePlanet>(clBlack, 58.0 * k, k / 10.0);
        Form1->FPlanets[k]->Resume();
    }
    return Measure(seconds);
}

double MeanRatioWith(int workers, double seconds)
{
    TWindows windows;
    for (int set = 0; set < workers / 4; ++set)
        StartNewSet();
    const TRun run = Measure(seconds);
    double sum = 0;
    for (double ratio : run.StepRatio)
        sum += ratio;
    return sum / double(run.StepRatio.size());
}

// A fresh process of this benchmark in a probe mode; its output's lines as numbers.
std::vector<double> RunProbe(const QString &probe, double *startedAt)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    *startedAt = MonotonicSeconds();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--probe=") + probe});
    child.waitForFinished(60000);
    const double endedAt = MonotonicSeconds();
    std::vector<double> numbers;
    for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            numbers.push_back(line.toDouble());
    numbers.push_back(endedAt);
    return numbers;
}

// Probe: start-up until the drawing surface's first painted frame, then the
// peak memory; the program's windows, or a minimal window of the same size.
int ProbeStartup(bool minimal)
{
    std::unique_ptr<QMainWindow> minimalWindow;
    std::optional<TForms> forms;
    QMainWindow *window = nullptr;
    QWidget *surface = nullptr;
    if (minimal) {
        window = (minimalWindow = std::make_unique<QMainWindow>()).get();
        window->menuBar()->addMenu(QStringLiteral("&Planets"));
        window->menuBar()->addAction(QStringLiteral("&Settings"));
        window->setCentralWidget(surface = new QWidget);
        window->resize(862, 589 + window->menuBar()->sizeHint().height());
    } else {
        forms.emplace();
        window = Form1;
        surface = Form1->Image1;
    }
    TPaintCounter painted;
    surface->installEventFilter(&painted);
    window->show();
    if (!QTest::qWaitFor([&] { return painted.Paints > 0; }, 30000))
        return 1;
    const double paintedAt = MonotonicSeconds();
    QTest::qWait(300);
    std::printf("%.6f\n%ld\n", paintedAt, PeakRssKb());
    return 0;
}

// Probe: "Exit" with four planets running; prints when it was chosen.
int ProbeExit()
{
    TWindows windows;
    StartNewSet();
    QTimer::singleShot(500, Form1, [] {
        std::printf("%.6f\n", MonotonicSeconds());
        std::fflush(stdout);
        Form1->Exit1->trigger();
    });
    return QApplication::exec();
}

struct TFigures
{
    std::array<double, 4> StepsPerSecond{};
    std::array<double, 4> StepRatio{};
    double OrbitSeconds4 = 0;
    double CpuPerStep = 0, CpuFloor = 0;
    double Paints = 0;
    double StartupMs = 0, StartupMinimalMs = 0;
    double RssKb = 0, RssMinimalKb = 0;
    double ExitMs = 0;
    std::map<int, double> ScaleRatio;
};

TFigures MeasureOnce(double seconds, const std::vector<int> &scales)
{
    TFigures f;
    const TRun program = MeasureProgram(seconds);
    for (int k = 0; k < 4; ++k) {
        f.StepsPerSecond[k] = program.StepsPerSecond[k];
        f.StepRatio[k] = program.StepRatio[k];
    }
    f.OrbitSeconds4 = 500 / program.StepsPerSecond[3];
    f.CpuPerStep = program.CpuMicrosPerStep;
    f.Paints = program.PaintsPerSecond;
    f.CpuFloor = MeasureFloor(seconds).CpuMicrosPerStep;

    double started = 0;
    auto solar = RunProbe(QStringLiteral("startup"), &started);
    f.StartupMs = (solar.at(0) - started) * 1000;
    f.RssKb = solar.at(1);
    auto minimal = RunProbe(QStringLiteral("startup-minimal"), &started);
    f.StartupMinimalMs = (minimal.at(0) - started) * 1000;
    f.RssMinimalKb = minimal.at(1);
    auto exit = RunProbe(QStringLiteral("exit"), &started);
    f.ExitMs = (exit.at(1) - exit.at(0)) * 1000;

    for (int count : scales)
        f.ScaleRatio[count] = MeanRatioWith(count, seconds);
    return f;
}

template <typename Get> double MedianOf(const std::vector<TFigures> &runs, Get get)
{
    std::vector<double> values;
    for (const auto &run : runs)
        values.push_back(get(run));
    return Median(values);
}

int Report(const std::vector<TFigures> &runs)
{
    QTextStream out(stdout);
    QJsonObject json;
    const auto row = [&](const QString &name, double value, const QString &unit, double anchor,
                         const QString &anchorName) {
        out << qSetFieldWidth(34) << Qt::left << name << qSetFieldWidth(12) << Qt::right
            << QString::number(value, 'f', 2) << qSetFieldWidth(0) << ' ' << unit;
        if (anchor > 0)
            out << "   ratio " << QString::number(value / anchor, 'f', 3) << " to " << anchorName;
        out << '\n';
        QJsonObject figure{{"value", value}};
        if (anchor > 0)
            figure["ratio"] = value / anchor;
        json[name] = figure;
    };
    out << "Median of " << runs.size() << " run(s)\n";
    for (int k = 0; k < 4; ++k) {
        const double rate = MedianOf(runs, [k](const TFigures &f) { return f.StepsPerSecond[k]; });
        const double ratio = MedianOf(runs, [k](const TFigures &f) { return f.StepRatio[k]; });
        row(QStringLiteral("steps/s planet %1").arg(k + 1), rate, "steps/s", rate / ratio, "limit");
    }
    row("orbit of planet 4", MedianOf(runs, [](auto &f) { return f.OrbitSeconds4; }), "s", 5, "5 s");
    const double floor = MedianOf(runs, [](auto &f) { return f.CpuFloor; });
    row("CPU per step", MedianOf(runs, [](auto &f) { return f.CpuPerStep; }), "us", floor, "floor");
    row("CPU per step, idle requests", floor, "us", 0, {});
    row("paints/s", MedianOf(runs, [](auto &f) { return f.Paints; }), "/s", 60, "60 Hz");
    row("first frame", MedianOf(runs, [](auto &f) { return f.StartupMs; }), "ms",
        MedianOf(runs, [](auto &f) { return f.StartupMinimalMs; }), "minimal window");
    row("peak memory", MedianOf(runs, [](auto &f) { return f.RssKb; }) / 1024, "MiB",
        MedianOf(runs, [](auto &f) { return f.RssMinimalKb; }) / 1024, "minimal window");
    row("exit with four running", MedianOf(runs, [](auto &f) { return f.ExitMs; }), "ms", 40, "40 ms");
    int largestKept = 0;
    for (const auto &[count, unused] : runs.front().ScaleRatio) {
        const double ratio = MedianOf(runs, [count](auto &f) { return f.ScaleRatio.at(count); });
        row(QStringLiteral("step ratio, %1 running").arg(count), ratio, "", 0, {});
        if (ratio >= 0.95)
            largestKept = std::max(largestKept, count);
    }
    row("most running at ratio 0.95", largestKept, "workers", 0, {});
    out << QJsonDocument(json).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("A few seconds, once: a smoke check."));
    QCommandLineOption probe(QStringLiteral("probe"), QStringLiteral("Internal: measure a fresh process."),
                             QStringLiteral("what"));
    parser.addOptions({quick, probe});
    parser.addHelpOption();
    parser.process(application);

    if (parser.isSet(probe)) {
        const QString what = parser.value(probe);
        if (what == QLatin1String("exit"))
            return ProbeExit();
        return ProbeStartup(what == QLatin1String("startup-minimal"));
    }

    const bool isQuick = parser.isSet(quick);
    const double seconds = isQuick ? 0.5 : 3;
    const std::vector<int> scales = isQuick ? std::vector<int>{4, 40} : std::vector<int>{4, 40, 200, 400};
    std::vector<TFigures> runs;
    for (int i = 0; i < (isQuick ? 1 : 3); ++i)
        runs.push_back(MeasureOnce(seconds, scales));
    return Report(runs);
}
