// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the system gives a worker thread beyond std::thread: a name its tools
// show (ps and top; a debugger and Process Explorer on Windows), and sleeps
// as fine as a step needs.

#include <thread>

void NameWorkerThread(std::thread &thread, const char *name);

// Called on the worker, before its first sleep.
void AskForFineSleeps();
