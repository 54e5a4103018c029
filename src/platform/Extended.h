#pragma once
// Arithmetic in the x87's 80-bit extended format (a 64-bit significand, every
// operation rounded to nearest, ties to even), done in software, for machines
// whose long double is another format (arm64's is IEEE quad). Where long
// double is the x87 format the program uses it directly; both give the same
// bits, which the tests check on amd64.

#include <cstdint>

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
