// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How long the tests wait for what a running program or server does.

constexpr int Patience = 20000;      // ms for anything to happen
constexpr int StartPatience = 90000; // a cold start may first build font caches
