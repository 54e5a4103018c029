// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An unsigned 128-bit integer in two halves, for exact products of 64-bit
// values: compilers have no 128-bit type on 32-bit machines.

#include <bit>
#include <compare>
#include <cstdint>

struct TWide
{
    std::uint64_t High = 0;
    std::uint64_t Low = 0;

    friend auto operator<=>(const TWide &, const TWide &) = default;
};

inline TWide ShiftedLeft(TWide value, int shift) // 0 <= shift < 128
{
    if (shift == 0)
        return value;
    if (shift >= 64)
        return {value.Low << (shift - 64), 0};
    return {(value.High << shift) | (value.Low >> (64 - shift)), value.Low << shift};
}

inline TWide ShiftedRight(TWide value, int shift) // 0 <= shift < 128
{
    if (shift == 0)
        return value;
    if (shift >= 64)
        return {0, value.High >> (shift - 64)};
    return {value.High >> shift, (value.Low >> shift) | (value.High << (64 - shift))};
}

// Whether any of value's bits below the shift'th is set.
inline bool AnyBelow(TWide value, int shift) // 0 <= shift <= 128
{
    if (shift >= 128)
        return value.High || value.Low;
    return ShiftedLeft(ShiftedRight(value, shift), shift) != value;
}

inline bool BitAt(TWide value, int bit) // 0 <= bit < 128
{
    return (bit >= 64 ? value.High >> (bit - 64) : value.Low >> bit) & 1;
}

inline TWide Sum(TWide a, TWide b)
{
    const std::uint64_t low = a.Low + b.Low;
    return {a.High + b.High + (low < a.Low), low};
}

inline TWide WideProduct(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32, bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
    const std::uint64_t low = aLow * bLow, middle1 = aHigh * bLow, middle2 = aLow * bHigh;
    const std::uint64_t middle = (low >> 32) + (middle1 & 0xFFFFFFFF) + (middle2 & 0xFFFFFFFF);
    return {aHigh * bHigh + (middle1 >> 32) + (middle2 >> 32) + (middle >> 32),
            (middle << 32) | (low & 0xFFFFFFFF)};
}

inline int BitLength(TWide value)
{
    return value.High ? 128 - std::countl_zero(value.High) : 64 - std::countl_zero(value.Low);
}
