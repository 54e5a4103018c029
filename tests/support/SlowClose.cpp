// Preloaded into the real program by a test: its connection to the display
// server (X11 or Wayland) is slow to close, SOLAR_CLOSE_DELAY_MS milliseconds,
// or never finishes closing where that is unset, as a library's teardown that
// hangs would not.

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>

namespace {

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
template <typename TReturn> TReturn CloseAfterDelay(const char *library, const char *name, void *connection)
{
    DelayClose();
    void *loaded = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    using TClose = TReturn (*)(void *);
    return reinterpret_cast<TClose>(dlsym(loaded, name))(connection);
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
