// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How frames reach an X server: through the connection, with no round trip.
// Called before the application is made, which reads the choice.
//
// Qt's xcb backing store puts a window's changes in memory shared with a local
// server, and before painting again over what the server may still be
// reading, it waits for the server to answer a request (its design for large
// updates; no report asks otherwise). Every planet frame overlaps the last, so each
// frame would wait for a round trip, and the workers for the GUI thread. A
// frame's changes are a few small rectangles, cheap to send as they are; sent
// so, a frame waits only for a server a whole socket buffer behind.
void SendFramesThroughTheConnection();
