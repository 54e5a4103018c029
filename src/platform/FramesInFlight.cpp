#include "platform/FramesInFlight.h"

#include "platform/FramePacer.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <set>

namespace {

// Counts off the windows as their frames come, and ends the loop with the last.
class TFrameWatch : public QObject
{
public:
    explicit TFrameWatch(QEventLoop &loop) : FLoop(loop) {}

    void Await(QWindow &window)
    {
        FAwaited.insert(&window);
        window.installEventFilter(this);
        window.requestUpdate();
    }
    bool Done() const { return FAwaited.empty(); }

protected:
    // The frame is taken, not painted: a paint would ask for another.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateRequest || FAwaited.erase(watched) == 0)
            return false;
        if (Done())
            FLoop.quit();
        return true;
    }

private:
    QEventLoop &FLoop;
    std::set<QObject *> FAwaited;
};

} // namespace

void AwaitFramesInFlight(std::chrono::milliseconds patience)
{
    QEventLoop loop;
    TFrameWatch watch(loop);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->windowHandle())
            continue;
        window->setUpdatesEnabled(false);
        watch.Await(*window->windowHandle());
    }
    if (watch.Done())
        return;
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    loop.exec();
}

int RunUntilAskedToEnd()
{
    const int exitCode = QApplication::exec();
    if (TFramePacer::FrameSourceFor(QGuiApplication::platformName()) == TFramePacer::TFrameSource::Compositor)
        AwaitFramesInFlight(LastFramePatience);
    return exitCode;
}
