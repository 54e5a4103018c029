// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the real program by a test: what it closes is slow to close,
// SOLAR_CLOSE_DELAY_MS milliseconds, or never finishes where that is unset,
// as a teardown that hangs would not. SOLAR_SLOW_TO_CLOSE names what: the
// connection to the display server, X11's or Wayland's (the default), the
// join of a planet's worker ("workers"), the program's own. Where
// SOLAR_CLOSE_LOG names a file, a slow close of the display connection says
// there that it began, so that a test sees how far the teardown got.

#include "support/linux/Preloaded.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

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

template <typename TReturn> TReturn CloseAfterDelay(const char *library, const char *name, void *connection)
{
    if (SlowToClose("display")) {
        AppendToNamedFile("SOLAR_CLOSE_LOG", "closing\n");
        DelayClose();
    }
    return LibraryFunction<TReturn (*)(void *)>(library, name)(connection);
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
