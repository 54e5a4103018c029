// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "XServer.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace XServer {

namespace {

constexpr auto SameFrame = std::chrono::milliseconds(1);
constexpr int PollMs = 20;

struct TFree
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

// The next event within the time left, or nothing.
TReply<xcb_generic_event_t> NextEvent(xcb_connection_t *connection, TClock::time_point deadline)
{
    while (TClock::now() < deadline) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return TReply<xcb_generic_event_t>(event);
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, PollMs);
    }
    return nullptr;
}

xcb_keycode_t Keycode(xcb_connection_t *connection, xcb_keysym_t wanted)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    TReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int i = 0; i < count * mapping->keysyms_per_keycode; ++i)
        if (symbols[i] == wanted)
            return xcb_keycode_t(setup->min_keycode + i / mapping->keysyms_per_keycode);
    return 0;
}

// Presses and releases the keys at the server, and waits until it has taken them.
void Press(xcb_connection_t *connection, std::initializer_list<xcb_keycode_t> keys)
{
    for (xcb_keycode_t key : keys)
        xcb_test_fake_input(connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        xcb_test_fake_input(connection, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The next override-redirect window (a menu) mapped or unmapped on the screen.
std::optional<xcb_window_t> NextMenu(xcb_connection_t *connection, bool mapped, TClock::time_point deadline)
{
    while (auto event = NextEvent(connection, deadline)) {
        const int type = event->response_type & 0x7F;
        if (mapped && type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event.get());
            if (map->override_redirect)
                return map->window;
        } else if (!mapped && type == XCB_UNMAP_NOTIFY) {
            return reinterpret_cast<xcb_unmap_notify_event_t *>(event.get())->window;
        }
    }
    return std::nullopt;
}

} // namespace

TFrameCounter::TFrameCounter(std::uint32_t window)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) ||
        !xcb_get_extension_data(connection, &xcb_damage_id)->present) {
        xcb_disconnect(connection);
        return;
    }
    std::free(
        xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1), nullptr));
    xcb_damage_create(connection, xcb_generate_id(connection), window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection);
    FConnection = connection;
    FWatcher = std::thread([this] { Watch(); });
}

TFrameCounter::~TFrameCounter()
{
    FStop = true;
    if (FWatcher.joinable())
        FWatcher.join();
    if (FConnection)
        xcb_disconnect(FConnection);
}

void TFrameCounter::Watch()
{
    const std::uint8_t damageNotify = xcb_get_extension_data(FConnection, &xcb_damage_id)->first_event;
    TClock::time_point lastDamage{};
    while (!FStop) {
        auto event = NextEvent(FConnection, TClock::now() + std::chrono::milliseconds(PollMs));
        if (!event || (event->response_type & 0x7F) != damageNotify + XCB_DAMAGE_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
        xcb_damage_subtract(FConnection, notify->damage, XCB_NONE, XCB_NONE);
        xcb_flush(FConnection);
        const TClock::time_point now = TClock::now();
        if (now - lastDamage > SameFrame) {
            std::lock_guard lock(FLock);
            FFrames.push_back(now);
        }
        lastDamage = now;
    }
}

void TFrameCounter::Clear()
{
    std::lock_guard lock(FLock);
    FFrames.clear();
}

double TFrameCounter::WatcherCpuSeconds()
{
    clockid_t clock;
    timespec used{};
    if (!FWatcher.joinable() || pthread_getcpuclockid(FWatcher.native_handle(), &clock) != 0 ||
        clock_gettime(clock, &used) != 0)
        return 0;
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

std::vector<TClock::time_point> TFrameCounter::Frames() const
{
    std::lock_guard lock(FLock);
    return FFrames;
}

std::vector<double> MenuDelays(int samples)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::vector<double> delays;
    if (xcb_connection_has_error(connection) || !xcb_get_extension_data(connection, &xcb_test_id)->present) {
        xcb_disconnect(connection);
        return delays;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t watch = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &watch);
    const xcb_keycode_t alt = Keycode(connection, 0xFFE9), p = Keycode(connection, 'p'),
                        escape = Keycode(connection, 0xFF1B);
    const auto patience = std::chrono::seconds(5);
    for (int i = 0; i < samples; ++i) {
        const TClock::time_point pressed = TClock::now();
        Press(connection, {alt, p});
        const auto menu = NextMenu(connection, true, pressed + patience);
        delays.push_back(menu ? std::chrono::duration<double, std::milli>(TClock::now() - pressed).count()
                              : -1);
        if (!menu)
            continue;
        Press(connection, {escape});
        while (NextMenu(connection, false, TClock::now() + patience).value_or(*menu) != *menu) {
        }
    }
    xcb_disconnect(connection);
    return delays;
}

} // namespace XServer
