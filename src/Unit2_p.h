// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What only the tests ask of the settings dialog; the program never does.

#include "Unit2.h"

class TForm2Private
{
public:
    // The result the dialog would close with now; mrNone while it stays open.
    static int ModalResult(const TForm2 &form) { return form.FModalResult; }
};
