// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Test support: THold(thread) holds one thread wherever it is until let go
// (Release, or the end of the hold): a worker that cannot act on what
// happens meanwhile. Holds() says, within 20 s, whether it is held.

// The system's own hold is SystemThreadHold.h, of linux/ or windows/,
// whichever CMake puts on the include path.
#include "SystemThreadHold.h"
