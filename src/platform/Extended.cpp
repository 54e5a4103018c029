// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Extended.h"

#include "platform/Wide.h"

#include <cmath>

namespace {

// value's bits from the shift'th up (at most 64 of them), rounded to nearest,
// ties to even, by the bits below them and sticky, which says that nonzero
// bits lie below value itself.
struct TRounded
{
    std::uint64_t Kept;
    bool CarriedOut; // the kept bits were all ones and rounded up: they read 0
};

TRounded RoundedAt(TWide value, int shift, bool sticky) // 1 <= shift < 128
{
    std::uint64_t kept = ShiftedRight(value, shift).Low;
    const bool above = AnyBelow(value, shift - 1) || sticky;
    if (!BitAt(value, shift - 1) || !(above || (kept & 1)))
        return {kept, false};
    ++kept;
    return {kept, kept == 0};
}

// Keeps the top 64 bits of value x 2^exponent, rounded to nearest, ties to even.
TExtended Round(bool negative, TWide value, int exponent, bool sticky)
{
    const int length = BitLength(value);
    if (length == 0)
        return {negative, 0, 0};
    const int shift = length - 64;
    if (shift <= 0)
        return {negative, ShiftedLeft(value, -shift).Low, exponent + shift};
    const TRounded rounded = RoundedAt(value, shift, sticky);
    if (rounded.CarriedOut)
        return {negative, std::uint64_t(1) << 63, exponent + shift + 1};
    return {negative, rounded.Kept, exponent + shift};
}

// The low half of (high x 2^64) / divisor, where high < divisor, and whether
// a remainder is left.
std::uint64_t LowQuotient(std::uint64_t high, std::uint64_t divisor, bool &remainder)
{
    std::uint64_t quotient = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const bool overflow = high >> 63;
        high <<= 1;
        if (overflow || high >= divisor) {
            high -= divisor;
            quotient |= std::uint64_t(1) << bit;
        }
    }
    remainder = high != 0;
    return quotient;
}

} // namespace

TExtended TExtended::FromDouble(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    return Round(std::signbit(value), {0, std::uint64_t(std::ldexp(fraction, 64))}, exponent - 64, false);
}

TExtended TExtended::FromLongDouble(long double value)
{
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 64); // [2^63, 2^64)
    const long double whole = std::floor(scaled);
    const long double rest = scaled - whole; // exact
    // Two guard bits from the rest: half and more than half.
    TWide value4 = ShiftedLeft({0, std::uint64_t(whole)}, 2);
    value4.Low |= (rest >= 0.5L ? 2 : 0) | ((rest != 0 && rest != 0.5L) ? 1 : 0);
    return Round(std::signbit(value), value4, exponent - 66, false);
}

TExtended TExtended::Pi()
{
    return {false, 0xC90FDAA22168C235u, -62};
}

double TExtended::ToDouble() const
{
    if (Significand == 0)
        return Negative ? -0.0 : 0.0;
    const TRounded rounded = RoundedAt({0, Significand}, 11, false);
    // Carried out of 53 bits: 2^53, which a double holds exactly.
    const double magnitude = std::ldexp(double(rounded.Kept), Exponent + 11);
    return Negative ? -magnitude : magnitude;
}

long long TExtended::RoundToEven() const
{
    if (Exponent >= 0)
        return (Negative ? -1 : 1) * (long long)(Significand << Exponent);
    if (Exponent < -65)
        return 0;
    const auto whole = (long long)RoundedAt({0, Significand}, -Exponent, false).Kept;
    return Negative ? -whole : whole;
}

TExtended operator*(const TExtended &a, const TExtended &b)
{
    return Round(a.Negative != b.Negative, WideProduct(a.Significand, b.Significand), a.Exponent + b.Exponent,
                 false);
}

TExtended operator/(const TExtended &a, std::uint64_t divisor)
{
    bool remainder = false;
    const TWide quotient{a.Significand / divisor, LowQuotient(a.Significand % divisor, divisor, remainder)};
    return Round(a.Negative, quotient, a.Exponent - 64, remainder);
}

TExtended operator+(const TExtended &a, const TExtended &b)
{
    if (a.Significand == 0)
        return b;
    if (b.Significand == 0)
        return a;
    const TExtended &large = a.Exponent >= b.Exponent ? a : b, &small = a.Exponent >= b.Exponent ? b : a;
    // 63 guard bits under the larger one; what falls below them is sticky.
    const TWide top = ShiftedLeft({0, large.Significand}, 63), low = ShiftedLeft({0, small.Significand}, 63);
    const int apart = large.Exponent - small.Exponent;
    const TWide shifted = apart >= 128 ? TWide{} : ShiftedRight(low, apart);
    return Round(large.Negative, Sum(top, shifted), large.Exponent - 63, AnyBelow(low, apart));
}

double ExtendedNextAngle(double angle, double speed)
{
    return (TExtended::Pi() * TExtended::FromDouble(speed) / 100 + TExtended::FromDouble(angle)).ToDouble();
}

// The cosine or sine comes from the widest long double there is, rounded to
// the extended format, as the x87 delivers it.
long long ExtendedOffset(long double unit, double radius)
{
    return (TExtended::FromLongDouble(unit) * TExtended::FromDouble(radius)).RoundToEven();
}
