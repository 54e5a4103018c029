# SPDX-FileCopyrightText: 2026 The Solar system developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""How long the Python end-to-end tests wait, and how: on a condition, never a
fixed time."""

import time

PATIENCE = 20  # seconds for anything to happen
START_PATIENCE = 90  # a cold start may first build font caches


def wait_for(condition, patience=PATIENCE):
    """The condition's first true value within the patience, else its last."""
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    return condition()
