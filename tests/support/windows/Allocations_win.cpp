// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/Allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::uint64_t> Made{0};

void *Allocate(std::size_t size)
{
    ++Made;
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
} // namespace

std::uint64_t Allocations::Count()
{
    return Made.load();
}

// Each DLL on Windows binds its own malloc: the C runtime's cannot be stood in
// front of for Qt's. What is counted is operator new of the program's own code
// (the test and the program's libraries, linked into it), as the test replaces it.
void *operator new(std::size_t size)
{
    return Allocate(size);
}

void *operator new[](std::size_t size)
{
    return Allocate(size);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}
