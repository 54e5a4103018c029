// Preloaded into the real program by a test: its connection to the X server
// never finishes closing, as a library's teardown that hangs would not.

#include <unistd.h>

namespace {

[[noreturn]] void HangForever()
{
    for (;;)
        pause();
}

} // namespace

extern "C" int XCloseDisplay(void *)
{
    HangForever();
}

extern "C" void xcb_disconnect(void *)
{
    HangForever();
}
