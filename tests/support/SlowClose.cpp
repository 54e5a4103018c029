// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the real program by a test: what it closes is slow to close,
// SOLAR_CLOSE_DELAY_MS milliseconds, or never finishes where that is unset,
// as a teardown that hangs would not. SOLAR_SLOW_TO_CLOSE names what: the
// connection to the display server, X11's or Wayland's (the default), the
// join of a planet's worker ("workers"), the program's own, or ("frames"),
// once the program is sent SIGUSR1, each frame callback that Qt's Wayland
// plugin takes on a thread of its own, twice: as it lets go of the callback,
// and as it wakes whoever waits for the frame, once it has handed the frame
// over to the window's thread. A frame is then being taken at almost any
// moment, the program's end too. Where SOLAR_CLOSE_LOG names a file, a slow
// close of the display connection says there that it began, so that a test
// sees how far the teardown got.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

bool SlowToClose(const char *what)
{
    const char *named = std::getenv("SOLAR_SLOW_TO_CLOSE");
    return std::strcmp(named ? named : "display", what) == 0;
}

// Waits as long as asked, or forever.
void DelayClose()
{
    if (const char *delay = std::getenv("SOLAR_CLOSE_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
        return;
    }
    for (;;)
        pause();
}

// The library's own function: Qt loads the display libraries with its
// platform plugin, out of RTLD_NEXT's reach.
template <typename TFunction> TFunction LibraryFunction(const char *library, const char *name)
{
    return reinterpret_cast<TFunction>(dlsym(dlopen(library, RTLD_LAZY | RTLD_NOLOAD), name));
}

void Log(const char *line)
{
    const char *path = std::getenv("SOLAR_CLOSE_LOG");
    const int file = path ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0600) : -1;
    if (file < 0)
        return;
    [[maybe_unused]] const auto written = write(file, line, std::strlen(line));
    close(file);
}

template <typename TReturn> TReturn CloseAfterDelay(const char *library, const char *name, void *connection)
{
    if (SlowToClose("display")) {
        Log("closing\n");
        DelayClose();
    }
    return LibraryFunction<TReturn (*)(void *)>(library, name)(connection);
}

std::atomic<bool> FramesHeld{false};

[[gnu::constructor]] void HoldFramesOnSignal()
{
    if (SlowToClose("frames"))
        std::signal(SIGUSR1, [](int) { FramesHeld = true; });
}

bool TakenOffTheMainThread(void *proxy)
{
    static const auto className =
        LibraryFunction<const char *(*)(void *)>("libwayland-client.so.0", "wl_proxy_get_class");
    return gettid() != getpid() && std::strcmp(className(proxy), "wl_callback") == 0;
}

} // namespace

extern "C" int XCloseDisplay(void *display)
{
    return CloseAfterDelay<int>("libX11.so.6", "XCloseDisplay", display);
}

extern "C" void xcb_disconnect(void *connection)
{
    CloseAfterDelay<void>("libxcb.so.1", "xcb_disconnect", connection);
}

extern "C" void wl_display_disconnect(void *display)
{
    CloseAfterDelay<void>("libwayland-client.so.0", "wl_display_disconnect", display);
}

// Set while this thread takes a frame, from its callback's end to the wake-up.
thread_local bool TakingAFrame = false;

extern "C" void wl_proxy_destroy(void *proxy)
{
    if (FramesHeld && TakenOffTheMainThread(proxy)) {
        DelayClose();
        TakingAFrame = true;
    }
    static const auto destroy =
        LibraryFunction<void (*)(void *)>("libwayland-client.so.0", "wl_proxy_destroy");
    destroy(proxy);
}

extern "C" int pthread_cond_broadcast(pthread_cond_t *condition)
{
    if (std::exchange(TakingAFrame, false))
        DelayClose();
    using TBroadcast = int (*)(pthread_cond_t *);
    static const auto broadcast = reinterpret_cast<TBroadcast>(dlsym(RTLD_NEXT, "pthread_cond_broadcast"));
    return broadcast(condition);
}

// The workers, known by the name the program gives them (a thread that has
// ended can no longer be asked its name).
std::atomic<pthread_t> Workers[64];
std::atomic<int> WorkerCount{0};

extern "C" int pthread_setname_np(pthread_t thread, const char *name)
{
    if (std::strcmp(name, "solar-worker") == 0 && WorkerCount < 64)
        Workers[WorkerCount++] = thread;
    using TSetName = int (*)(pthread_t, const char *);
    static const auto setName = reinterpret_cast<TSetName>(dlsym(RTLD_NEXT, "pthread_setname_np"));
    return setName(thread, name);
}

extern "C" int pthread_join(pthread_t thread, void **result)
{
    if (SlowToClose("workers"))
        for (int k = 0; k < WorkerCount; ++k)
            if (pthread_equal(Workers[k], thread))
                DelayClose();
    using TJoin = int (*)(pthread_t, void **);
    static const auto join = reinterpret_cast<TJoin>(dlsym(RTLD_NEXT, "pthread_join"));
    return join(thread, result);
}
