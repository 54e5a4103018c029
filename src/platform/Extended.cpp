#include "platform/Extended.h"

#include <bit>
#include <cmath>

namespace {

__extension__ typedef unsigned __int128 TWide; // g++ has it on amd64 and arm64 alike

int BitLength(TWide value)
{
    const auto high = std::uint64_t(value >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(std::uint64_t(value));
}

// Keeps the top 64 bits of value x 2^exponent, rounded to nearest, ties to
// even; sticky says that nonzero bits lie below value.
TExtended Round(bool negative, TWide value, int exponent, bool sticky)
{
    if (value == 0)
        return {negative, 0, 0};
    const int shift = BitLength(value) - 64;
    if (shift <= 0)
        return {negative, std::uint64_t(value << -shift), exponent + shift};
    std::uint64_t kept = std::uint64_t(value >> shift);
    const TWide rest = value & ((TWide(1) << shift) - 1), half = TWide(1) << (shift - 1);
    int scale = exponent + shift;
    if (rest > half || (rest == half && (sticky || (kept & 1)))) {
        if (++kept == 0) { // carried out of the 64 bits
            kept = std::uint64_t(1) << 63;
            ++scale;
        }
    }
    return {negative, kept, scale};
}

} // namespace

TExtended TExtended::FromDouble(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    return Round(std::signbit(value), TWide(std::uint64_t(std::ldexp(fraction, 64))), exponent - 64, false);
}

TExtended TExtended::FromLongDouble(long double value)
{
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 64); // [2^63, 2^64)
    const long double whole = std::floor(scaled);
    const long double rest = scaled - whole; // exact
    // Two guard bits from the rest: half and more than half.
    const TWide value4 =
        (TWide(std::uint64_t(whole)) << 2) | (rest >= 0.5L ? 2 : 0) | ((rest != 0 && rest != 0.5L) ? 1 : 0);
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
    std::uint64_t kept = Significand >> 11;
    const std::uint64_t rest = Significand & 0x7FF;
    int exponent = Exponent + 11;
    if (rest > 0x400 || (rest == 0x400 && (kept & 1))) {
        if (++kept == (std::uint64_t(1) << 53)) {
            kept >>= 1;
            ++exponent;
        }
    }
    const double magnitude = std::ldexp(double(kept), exponent);
    return Negative ? -magnitude : magnitude;
}

long long TExtended::RoundToEven() const
{
    if (Exponent >= 0)
        return (Negative ? -1 : 1) * (long long)(Significand << Exponent);
    if (Exponent < -65)
        return 0;
    const TWide value = TWide(Significand) << 2; // two guard bits, as units of 1/4
    const int shift = 2 - Exponent;
    std::uint64_t whole = std::uint64_t(value >> shift);
    const TWide rest = value & ((TWide(1) << shift) - 1), half = TWide(1) << (shift - 1);
    if (rest > half || (rest == half && (whole & 1)))
        ++whole;
    return Negative ? -(long long)whole : (long long)whole;
}

TExtended operator*(const TExtended &a, const TExtended &b)
{
    return Round(a.Negative != b.Negative, TWide(a.Significand) * b.Significand, a.Exponent + b.Exponent,
                 false);
}

TExtended operator/(const TExtended &a, std::uint64_t divisor)
{
    const TWide numerator = TWide(a.Significand) << 64;
    return Round(a.Negative, numerator / divisor, a.Exponent - 64, numerator % divisor != 0);
}

TExtended operator+(const TExtended &a, const TExtended &b)
{
    if (a.Significand == 0)
        return b;
    if (b.Significand == 0)
        return a;
    const TExtended &large = a.Exponent >= b.Exponent ? a : b, &small = a.Exponent >= b.Exponent ? b : a;
    // 63 guard bits under the larger one; what falls below them is sticky.
    const TWide top = TWide(large.Significand) << 63, low = TWide(small.Significand) << 63;
    const int apart = large.Exponent - small.Exponent;
    const TWide shifted = apart >= 128 ? 0 : low >> apart;
    const bool sticky = apart >= 128 ? low != 0 : (shifted << apart) != low;
    return Round(large.Negative, top + shifted, large.Exponent - 63, sticky);
}
