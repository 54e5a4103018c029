// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wayland/FramesInFlight.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace Wayland {
namespace {

// Counts off the windows as their frames come, and ends the loop with the last.
// Each window is asked for a second frame once the first has come: Qt hands
// that one over under the lock its frame thread holds while it takes a frame,
// so the window is let go only once that thread has let go of the window too.
// The first is asked for once what is already posted has run: a frame taken
// just before, its hand-over still queued, would otherwise answer it while the
// frame in flight is being taken, and the second would be that one.
class TFrameWatch : public QObject
{
public:
    explicit TFrameWatch(QEventLoop &loop) : FLoop(loop) {}

    void Await(QWindow &window)
    {
        FAwaited[&window] = FramesAskedFor;
        QMetaObject::invokeMethod(
            this,
            [this, &window] {
                window.installEventFilter(this);
                window.requestUpdate();
            },
            Qt::QueuedConnection);
    }
    bool Done() const { return FAwaited.empty(); }

protected:
    // The frame is taken, not painted: a paint would ask for another.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto awaited = FAwaited.find(watched);
        if (event->type() != QEvent::UpdateRequest || awaited == FAwaited.end())
            return false;
        if (--awaited->second > 0) {
            static_cast<QWindow *>(watched)->requestUpdate();
            return true;
        }
        FAwaited.erase(awaited);
        if (Done())
            FLoop.quit();
        return true;
    }

private:
    static constexpr int FramesAskedFor = 2;
    QEventLoop &FLoop;
    std::map<QObject *, int> FAwaited;
};

bool AwaitFramesOf(const QWidgetList &windows, std::chrono::milliseconds patience)
{
    QEventLoop loop;
    TFrameWatch watch(loop);
    for (QWidget *window : windows) {
        if (!window->isVisible() || !window->windowHandle())
            continue;
        window->setUpdatesEnabled(false);
        watch.Await(*window->windowHandle());
    }
    if (watch.Done())
        return true;
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);
    loop.exec();
    return watch.Done();
}

} // namespace

bool AwaitFramesInFlight(std::chrono::milliseconds patience)
{
    return AwaitFramesOf(QApplication::topLevelWidgets(), patience);
}

void EndLeavingTheWindows(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void HideOnceFramesAreTaken(QWidget &window, const std::function<void()> &hide)
{
    AwaitFramesOf({&window}, LastFramePatience);
    hide();
    window.setUpdatesEnabled(true);
}

} // namespace Wayland
