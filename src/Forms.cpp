// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Forms.h"

TForms::TForms()
{
    FForm1 = std::make_unique<TForm1>();
    Form1 = FForm1.get();
    FForm2 = std::make_unique<TForm2>(FForm1.get());
    Form2 = FForm2.get();
}

// The dialog goes first, and each global is cleared before its form goes, so
// nothing ever reaches a form being destroyed.
TForms::~TForms()
{
    Form2 = nullptr;
    FForm2.reset();
    Form1 = nullptr;
    FForm1.reset();
}
