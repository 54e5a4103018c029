// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into every process of the end-to-end tests: a process killed by a
// fault signal says so on stderr, with the backtrace of the thread that took
// it, then dies of that signal as it would have. The tests show what a
// program said when it ended badly; a crash inside a library was otherwise a
// bare signal number. Sanitized builds have their sanitizer's report instead.

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <initializer_list>
#include <sys/prctl.h>
#include <unistd.h>

#ifndef SOLAR_SANITIZED
namespace {

void Say(const char *text)
{
    [[maybe_unused]] const auto written = write(STDERR_FILENO, text, std::strlen(text));
}

// What a signal handler may use: no stdio, no allocation.
void SayNumber(long number)
{
    char digits[24];
    char *at = digits + sizeof digits;
    *--at = '\0';
    do
        *--at = char('0' + number % 10);
    while ((number /= 10) > 0);
    Say(at);
}

void OnFault(int signal)
{
    char name[17] = {};
    prctl(PR_GET_NAME, name);
    Say("crash-trace: process ");
    SayNumber(getpid());
    Say(", thread ");
    Say(name);
    Say(", took signal ");
    SayNumber(signal);
    Say("; its backtrace:\n");
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    raise(signal); // the handler is reset: this ends the process
}

__attribute__((constructor)) void InstallCrashTrace()
{
    void *warmUp[1];
    backtrace(warmUp, 1); // loads what backtrace needs now, not in a handler
    struct sigaction action = {};
    action.sa_handler = OnFault;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int signal : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
}

} // namespace
#endif
