// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's two forms, made as the start-up makes them: the main window,
// then the settings dialog, hidden. Form1 and Form2 point at them for as long
// as this object lives, and at nothing after.

#include "Unit1.h"
#include "Unit2.h"

#include <memory>

class TForms
{
public:
    TForms();
    ~TForms();

    TForms(const TForms &) = delete;
    TForms &operator=(const TForms &) = delete;

private:
    std::unique_ptr<TForm1> FForm1;
    std::unique_ptr<TForm2> FForm2;
};
