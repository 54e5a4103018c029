// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Arithmetic in the x87's 80-bit extended format (a 64-bit significand, every
// operation rounded to nearest, ties to even), done in software, for machines
// whose long double is another format (IEEE quad on arm64 and s390x, double on
// armhf). Where long double is the x87 format the program uses it directly;
// both give the same bits, which the tests check there.

#include <cstdint>
#include <limits>

// True where long double is the x87's format (amd64, i386).
inline constexpr bool NativeExtended = std::numeric_limits<long double>::digits == 64;

struct TExtended
{
    bool Negative = false;
    std::uint64_t Significand = 0; // top bit set, or zero
    int Exponent = 0;              // value = +-Significand x 2^Exponent

    static TExtended FromDouble(double value);          // exact
    static TExtended FromLongDouble(long double value); // rounded
    static TExtended Pi();                              // pi to 64 bits, as the x87 loads it

    double ToDouble() const;       // rounded to 53 bits
    long long RoundToEven() const; // the nearest integer, ties to even
};

TExtended operator*(const TExtended &a, const TExtended &b);
TExtended operator/(const TExtended &a, std::uint64_t divisor);
TExtended operator+(const TExtended &a, const TExtended &b); // of like signs

// A planet's rules in this arithmetic, as the x87 computes them: one step's
// advance of an angle (pi x speed / 100 + angle), and the offset radius x
// unit from the centre along one axis, unit being the angle's cosine or sine.
double ExtendedNextAngle(double angle, double speed);
long long ExtendedOffset(long double unit, double radius);
