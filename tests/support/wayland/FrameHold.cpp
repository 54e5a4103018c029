// SPDX-FileCopyrightText: 2027 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the real program by a test: a frame in flight becomes a
// moment the test holds, and a window that goes within it is caught there,
// every time, not now and then by a crash.
//
// Qt's Wayland plugin takes each frame callback on a thread of its own (the
// frame thread). From SIGUSR1 to SIGUSR2 each frame the compositor answers
// waits there before it is taken: for the window, its frame is asked for and
// not yet answered. Each frame taken then waits once more, as Qt hands it over
// to the program's thread under its lock, until the program's thread can do
// nothing more without it (it sleeps in its event loop, or waits on a lock).
// A window the program's thread lets go meanwhile is a fault: Qt destroys
// the frame callback the frame thread is about to destroy (libwayland's
// wl_proxy_unref assertion), or frees the window the frame thread still
// holds. The program's thread destroying a window's frame callback not yet
// taken, or its surface while its frame is handed over, is said on stderr and
// ends the program with code 70 (menus are Qt's to close at once, and not
// judged). SOLAR_FRAME_LOG names a file told "holding" on SIGUSR1 and "held"
// as each frame starts to wait there.

#include "support/linux/Preloaded.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <linux/futex.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <signal.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// libwayland's public types, as wayland-util.h declares them; written out so
// that the tests build without Wayland's development files.
struct wl_interface;
struct wl_message
{
    const char *name;
    const char *signature;
    const wl_interface **types;
};
struct wl_interface
{
    const char *name;
    int version;
    int method_count;
    const wl_message *methods;
    int event_count;
    const wl_message *events;
};
union wl_argument {
    int32_t i;
    uint32_t u;
    int32_t f;
    const char *s;
    void *o;
    uint32_t n;
    void *a;
    int32_t h;
};
constexpr uint32_t WL_MARSHAL_FLAG_DESTROY = 1 << 0;
constexpr int WL_CLOSURE_MAX_ARGS = 20;
constexpr int FaultCode = 70;
// Longer than any test holds a frame: past it, the frame goes on, and says so.
constexpr auto HoldLimit = std::chrono::seconds(30);

template <typename TFunction> TFunction WaylandFunction(const char *name)
{
    return LibraryFunction<TFunction>("libwayland-client.so.0", name);
}

template <typename TFunction> TFunction NextFunction(const char *name)
{
    return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

bool OnProgramThread()
{
    return gettid() == getpid();
}

// A proxy starts with libwayland's wl_object, whose first member is its interface.
const wl_interface &InterfaceOf(void *proxy)
{
    return **static_cast<const wl_interface *const *>(proxy);
}

uint32_t IdOf(void *proxy)
{
    static const auto getId = WaylandFunction<uint32_t (*)(void *)>("wl_proxy_get_id");
    return getId(proxy);
}

[[noreturn]] void Fault(const char *what)
{
    dprintf(STDERR_FILENO, "frame hold: %s\n", what);
    _exit(FaultCode);
}

std::atomic<bool> Holding{false};
// Counted by the program's thread as it starts to sleep in its event loop,
// or to wait on a lock; the first read in a signal handler, so lock-free.
std::atomic<unsigned> Sleeps{0};
std::atomic<unsigned> Blocks{0};
std::atomic<bool> Asleep{false};
std::atomic<bool> Blocked{false};
std::atomic<unsigned> SleepsAtLetGo{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

// The surface whose frame the frame thread hands over now; 0 for none.
std::atomic<uint32_t> SurfaceHandedOver{0};

// Which surface each frame callback, xdg_surface and role is for, and which
// surfaces are the program's windows, not menus.
std::mutex TablesLock;
std::map<void *, uint32_t> CallbackSurfaces;
std::map<void *, uint32_t> RoleSurfaces;
std::set<uint32_t> WindowSurfaces;

[[gnu::constructor]] void HoldOnSignals()
{
    signal(SIGUSR1, [](int) {
        Holding = true;
        AppendToNamedFile("SOLAR_FRAME_LOG", "holding\n");
    });
    signal(SIGUSR2, [](int) {
        SleepsAtLetGo = Sleeps.load();
        Holding = false;
    });
}

template <typename TCondition> void WaitUntil(TCondition done)
{
    const auto limit = std::chrono::steady_clock::now() + HoldLimit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            dprintf(STDERR_FILENO, "frame hold: a frame went on after %lld s\n",
                    static_cast<long long>(HoldLimit.count()));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A frame answered, not yet taken: held until the test lets go and the
// program's thread has since had nothing to do, or waits on Qt's lock that
// newer Qt takes before it takes the frame.
void HoldAnsweredFrame()
{
    if (!Holding)
        return;
    AppendToNamedFile("SOLAR_FRAME_LOG", "held\n");
    const unsigned blocks = Blocks;
    WaitUntil([blocks] {
        return Blocked || Blocks != blocks || (!Holding && (Asleep || Sleeps != SleepsAtLetGo));
    });
}

// A frame handed over: held until the program's thread has done all it would
// do with it without the frame thread.
void HoldHandedOverFrame(uint32_t surface)
{
    SurfaceHandedOver = surface;
    const unsigned sleeps = Sleeps, blocks = Blocks;
    WaitUntil([=] { return Blocked || Sleeps != sleeps || Blocks != blocks; });
    SurfaceHandedOver = 0;
}

// The surface whose frame this frame thread takes, from the callback's end to the hand-over.
thread_local uint32_t TakingFrameOf = 0;

// A surface, or the role that shows it, going while its frame is handed over.
void CatchSurfaceGoing(void *proxy)
{
    const std::lock_guard lock(TablesLock);
    const auto role = RoleSurfaces.find(proxy);
    const uint32_t surface = strcmp(InterfaceOf(proxy).name, "wl_surface") == 0 ? IdOf(proxy)
                             : role != RoleSurfaces.end()                       ? role->second
                                                                                : 0;
    if (role != RoleSurfaces.end())
        RoleSurfaces.erase(role);
    if (surface != 0 && surface == SurfaceHandedOver && WindowSurfaces.count(surface) != 0 &&
        OnProgramThread())
        Fault("a window went while Qt's frame thread handed its frame over");
}

// Which surface a new frame callback, xdg_surface or role is for.
void NoteMade(void *proxy, const wl_message &request, const wl_argument *arguments, void *made)
{
    const std::lock_guard lock(TablesLock);
    if (strcmp(request.name, "create_surface") == 0)
        WindowSurfaces.erase(IdOf(made)); // an id used before
    else if (strcmp(request.name, "frame") == 0 && strcmp(InterfaceOf(proxy).name, "wl_surface") == 0)
        CallbackSurfaces[made] = IdOf(proxy);
    else if (strcmp(request.name, "get_xdg_surface") == 0)
        RoleSurfaces[made] = IdOf(arguments[1].o);
    else if (strcmp(request.name, "get_toplevel") == 0)
        WindowSurfaces.insert(RoleSurfaces[made] = RoleSurfaces[proxy]);
    else if (strcmp(request.name, "get_popup") == 0)
        RoleSurfaces[made] = RoleSurfaces[proxy];
}

// libwayland's reading of a request's arguments by its signature.
int ReadArguments(const char *signature, va_list list, wl_argument *arguments)
{
    int count = 0;
    for (const char *type = signature; *type && count < WL_CLOSURE_MAX_ARGS; ++type) {
        wl_argument &argument = arguments[count];
        switch (*type) {
        case 'i':
        case 'f':
        case 'h':
            argument.i = va_arg(list, int32_t);
            break;
        case 'u':
            argument.u = va_arg(list, uint32_t);
            break;
        case 's':
            argument.s = va_arg(list, const char *);
            break;
        case 'o':
        case 'n':
            argument.o = va_arg(list, void *);
            break;
        case 'a':
            argument.a = va_arg(list, void *);
            break;
        default: // a version or '?' for nullable
            continue;
        }
        ++count;
    }
    return count;
}

} // namespace

extern "C" void *wl_proxy_marshal_flags(void *proxy, uint32_t opcode, const wl_interface *interface,
                                        uint32_t version, uint32_t flags, ...)
{
    const wl_message &request = InterfaceOf(proxy).methods[opcode];
    wl_argument arguments[WL_CLOSURE_MAX_ARGS];
    va_list list;
    va_start(list, flags);
    ReadArguments(request.signature, list, arguments);
    va_end(list);
    // Before the request goes: a destructor frees the proxy.
    if (flags & WL_MARSHAL_FLAG_DESTROY)
        CatchSurfaceGoing(proxy);
    using TMarshal = void *(*)(void *, uint32_t, const wl_interface *, uint32_t, uint32_t, wl_argument *);
    static const auto marshal = WaylandFunction<TMarshal>("wl_proxy_marshal_array_flags");
    void *made = marshal(proxy, opcode, interface, version, flags, arguments);
    if (made)
        NoteMade(proxy, request, arguments, made);
    return made;
}

extern "C" void wl_proxy_destroy(void *proxy)
{
    const auto surfaceOf = [proxy] {
        const std::lock_guard lock(TablesLock);
        const auto callback = CallbackSurfaces.find(proxy);
        return callback != CallbackSurfaces.end() ? callback->second : 0;
    };
    const auto aWindow = [](uint32_t surface) {
        const std::lock_guard lock(TablesLock);
        return WindowSurfaces.count(surface) != 0;
    };
    const uint32_t surface = surfaceOf();
    if (surface != 0 && OnProgramThread() && aWindow(surface))
        Fault("a window let go of a frame it asked for before the frame was taken");
    if (surface != 0 && !OnProgramThread()) {
        // Still the window's while held: the program's thread may let go of it meanwhile.
        HoldAnsweredFrame();
        const std::lock_guard lock(TablesLock);
        CallbackSurfaces.erase(proxy);
        TakingFrameOf = surface;
    }
    static const auto destroy = WaylandFunction<void (*)(void *)>("wl_proxy_destroy");
    destroy(proxy);
}

// Qt wakes whoever waits for the frame last, under its lock, having handed
// the frame over.
extern "C" int pthread_cond_broadcast(pthread_cond_t *condition)
{
    if (const uint32_t surface = std::exchange(TakingFrameOf, 0))
        HoldHandedOverFrame(surface);
    static const auto broadcast = NextFunction<int (*)(pthread_cond_t *)>("pthread_cond_broadcast");
    return broadcast(condition);
}

namespace {

// The program's thread about to sleep: nothing is ready for it now.
template <typename TPoll> int SleepIfIdle(TPoll poll, bool mayWait)
{
    if (!mayWait || !OnProgramThread())
        return poll(false);
    if (const int ready = poll(true); ready != 0)
        return ready;
    ++Sleeps;
    Asleep = true;
    const int ready = poll(false);
    Asleep = false;
    return ready;
}

} // namespace

extern "C" int poll(pollfd *fds, nfds_t count, int timeout)
{
    static const auto next = NextFunction<int (*)(pollfd *, nfds_t, int)>("poll");
    return SleepIfIdle([&](bool now) { return next(fds, count, now ? 0 : timeout); }, timeout != 0);
}

extern "C" int ppoll(pollfd *fds, nfds_t count, const timespec *timeout, const sigset_t *mask)
{
    static const auto next =
        NextFunction<int (*)(pollfd *, nfds_t, const timespec *, const sigset_t *)>("ppoll");
    static constexpr timespec Now{};
    const bool mayWait = !timeout || timeout->tv_sec != 0 || timeout->tv_nsec != 0;
    return SleepIfIdle([&](bool now) { return next(fds, count, now ? &Now : timeout, mask); }, mayWait);
}

// The program's thread waiting on a lock: counted as it starts, and known
// while it lasts (it may have started before a frame began to wait).
class TBlock
{
public:
    TBlock() : FCounted(OnProgramThread())
    {
        if (FCounted) {
            ++Blocks;
            Blocked = true;
        }
    }
    ~TBlock()
    {
        if (FCounted)
            Blocked = false;
    }
    TBlock(const TBlock &) = delete;
    TBlock &operator=(const TBlock &) = delete;

private:
    const bool FCounted;
};

// Qt's wait conditions, and its read-write locks from 6.5 on, wait on a
// condition variable.
extern "C" int pthread_cond_wait(pthread_cond_t *condition, pthread_mutex_t *mutex)
{
    const TBlock block;
    static const auto next = NextFunction<int (*)(pthread_cond_t *, pthread_mutex_t *)>("pthread_cond_wait");
    return next(condition, mutex);
}

extern "C" int pthread_cond_timedwait(pthread_cond_t *condition, pthread_mutex_t *mutex,
                                      const timespec *until)
{
    const TBlock block;
    using TWait = int (*)(pthread_cond_t *, pthread_mutex_t *, const timespec *);
    static const auto next = NextFunction<TWait>("pthread_cond_timedwait");
    return next(condition, mutex, until);
}

extern "C" int pthread_cond_clockwait(pthread_cond_t *condition, pthread_mutex_t *mutex, clockid_t clock,
                                      const timespec *until)
{
    const TBlock block;
    using TWait = int (*)(pthread_cond_t *, pthread_mutex_t *, clockid_t, const timespec *);
    static const auto next = NextFunction<TWait>("pthread_cond_clockwait");
    return next(condition, mutex, clock, until);
}

// Qt's mutexes wait through the futex system call.
extern "C" long syscall(long number, ...)
{
    va_list list;
    va_start(list, number);
    long arguments[6];
    for (long &argument : arguments)
        argument = va_arg(list, long);
    va_end(list);
    const int operation = static_cast<int>(arguments[1]) & FUTEX_CMD_MASK;
    static const auto next = NextFunction<long (*)(long, ...)>("syscall");
    const auto call = [&] {
        return next(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                    arguments[5]);
    };
    if (number != SYS_futex || (operation != FUTEX_WAIT && operation != FUTEX_WAIT_BITSET))
        return call();
    const TBlock block;
    return call();
}
