// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Colour values as the program names them: 0x00BBGGRR, or a system colour
// (high byte 0xFF) whose low bits name a palette role of the desktop.

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor SystemColorFlag = 0xFF000000u;

constexpr TColor clBlack = 0x000000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clBtnFace = SystemColorFlag | static_cast<TColor>(QPalette::Button);

constexpr bool IsSystemColor(TColor color)
{
    return (color & SystemColorFlag) == SystemColorFlag;
}

// System colours are looked up in the palette, the application's by default.
inline QRgb ColorToRgb(TColor color, const QPalette *palette = nullptr)
{
    if (IsSystemColor(color)) {
        const auto role = static_cast<QPalette::ColorRole>(color & 0xFF);
        return (palette ? *palette : QGuiApplication::palette()).color(role).rgb();
    }
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

constexpr TColor RgbToColor(QRgb rgb)
{
    return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
           static_cast<TColor>(qBlue(rgb)) << 16;
}
