// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Allocations.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<std::uint64_t> Made{0};
}

std::uint64_t Allocations::Count()
{
    return Made.load();
}

// Every allocation of the process, Qt's included: the C library's are counted.

#ifdef SOLAR_SANITIZED
// The sanitizers own malloc; they call a hook for each allocation. (GCC
// installs no header that declares it.)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, std::size_t),
                                                         void (*)(const volatile void *));

namespace {
void Allocated(const volatile void *, std::size_t)
{
    ++Made;
}
void Freed(const volatile void *) {}
const int Installed = __sanitizer_install_malloc_and_free_hooks(Allocated, Freed);
} // namespace
#else
// glibc's allocator under its other names: these stand in front of it for the
// whole process (operator new calls malloc).
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);

void *malloc(std::size_t size)
{
    ++Made;
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    ++Made;
    return __libc_calloc(count, size);
}

void *realloc(void *old, std::size_t size)
{
    ++Made;
    return __libc_realloc(old, size);
}
}
#endif
