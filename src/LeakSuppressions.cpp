// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Built into every program made with LeakSanitizer, so that one started by hand
// reports only its own leaks, not memory that system libraries keep for the
// whole process and never free.

extern "C" const char *__lsan_default_suppressions()
{
    // libdbus: the session-bus connection Qt's desktop integration opens under X11.
    // libwayland-client: protocol objects Qt's Wayland plugin leaves to the process end.
    return "leak:libdbus-1.so\n"
           "leak:libwayland-client.so\n";
}

// Libraries stay loaded until the process ends. One unloaded earlier takes with
// it the pointers that still reach what it keeps, and LeakSanitizer, which looks
// only at the end, reports that memory as lost, with no name left to suppress it
// by: Mesa's software driver, which Qt's Wayland plugin loads and unloads, does
// so. The program itself unloads nothing. LeakSanitizer's own report:
// https://github.com/google/sanitizers/issues/89
extern "C" int dlclose(void *)
{
    return 0;
}

// A program with nothing wrong prints nothing: without this, LeakSanitizer
// lists the suppressions it used at exit (libdbus keeps its allocation only
// where no session bus address is set). A real leak is still reported.
extern "C" const char *__lsan_default_options()
{
    return "print_suppressions=0";
}
