// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: counts the heap allocations of this process (malloc, calloc,
// realloc, operator new; Qt's included), for tests that a path allocates
// nothing. The test that uses it links solar_allocations, the system's own
// count (linux/, windows/); on Windows only the program's own operator new is
// counted.

#include <cstdint>

namespace Allocations {
std::uint64_t Count();
}
