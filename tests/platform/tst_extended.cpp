// SPDX-FileCopyrightText: 2026 The Solar system developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Extended arithmetic in software: the same bits as the x87 gives, checked
// against the x87 itself where long double is its format (amd64), and by
// table rows around rounding ties everywhere.

#include "platform/Extended.h"
#include "support/Exact.h"
#include "support/Warnings.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

QString Bits(const TExtended &x)
{
    return QStringLiteral("%1%2 x 2^%3")
        .arg(x.Negative ? QStringLiteral("-") : QString())
        .arg(x.Significand, 16, 16, QLatin1Char('0'))
        .arg(x.Exponent);
}

// Doubles of every size the rules meet: angles, speeds, radii, sines.
double RandomDouble(QRandomGenerator &random)
{
    return std::ldexp(random.generateDouble() + 0.5, random.bounded(-30, 12));
}

bool SameBits(const TExtended &x, const TExtended &y)
{
    return x.Negative == y.Negative && x.Significand == y.Significand && x.Exponent == y.Exponent;
}

} // namespace

class TExtendedTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { FailOnWarnings(); }

    // Each operation, rounded once, exactly as the x87 rounds it.
    void operationsAgreeWithTheX87()
    {
        if constexpr (!NativeExtended)
            QSKIP("long double is not the x87 format here");
        QRandomGenerator random(19);
        for (int i = 0; i < 200000; ++i) {
            const double a = RandomDouble(random), b = RandomDouble(random);
            const long double x = a, y = b;
            const TExtended ea = TExtended::FromDouble(a), eb = TExtended::FromDouble(b);
            const struct
            {
                const char *Name;
                TExtended Emulated;
                long double Native;
            } results[] = {{"product", ea * eb, x * y},
                           {"quotient by 100", ea / 100, x / 100},
                           {"sum", ea + eb, x + y},
                           {"product of the rounded product", (ea * eb) * ea, (x * y) * x}};
            for (const auto &result : results) {
                // The message is built only for a mismatch: 800 000 of them
                // would take minutes where the tests run under emulation.
                const TExtended native = TExtended::FromLongDouble(result.Native);
                if (!SameBits(result.Emulated, native) || result.Emulated.ToDouble() != double(result.Native))
                    QFAIL(qPrintable(QStringLiteral("%1 of %2 and %3: %4, the x87 %5")
                                         .arg(QLatin1String(result.Name))
                                         .arg(a, 0, 'g', 17)
                                         .arg(b, 0, 'g', 17)
                                         .arg(Bits(result.Emulated), Bits(native))));
            }
        }
    }

    void toDoubleRoundsTiesToEven_data()
    {
        QTest::addColumn<quint64>("significand"); // times 2^-63: a value in [1, 2)
        QTest::addColumn<double>("expected");
        const double ulp = std::ldexp(1.0, -52);
        QTest::newRow("exact") << quint64(0x8000000000000000) << 1.0;
        QTest::newRow("below half an ulp: down") << quint64(0x80000000000003FF) << 1.0;
        QTest::newRow("half an ulp, even below: down") << quint64(0x8000000000000400) << 1.0;
        QTest::newRow("above half an ulp: up") << quint64(0x8000000000000401) << 1.0 + ulp;
        QTest::newRow("half an ulp, odd below: up") << quint64(0x8000000000000C00) << 1.0 + 2 * ulp;
        QTest::newRow("carried into the next power of 2") << quint64(0xFFFFFFFFFFFFFC00) << 2.0;
    }

    void toDoubleRoundsTiesToEven()
    {
        QFETCH(quint64, significand);
        QFETCH(double, expected);
        SOLAR_COMPARE_EXACTLY((TExtended{false, significand, -63}.ToDouble()), expected);
    }

    void roundToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qlonglong>("expected");
        QTest::newRow("2.5 to 2") << 2.5 << 2LL;
        QTest::newRow("3.5 to 4") << 3.5 << 4LL;
        QTest::newRow("-2.5 to -2") << -2.5 << -2LL;
        QTest::newRow("232.49999999999997 to 232") << 232.49999999999997 << 232LL;
        QTest::newRow("0.25 to 0") << 0.25 << 0LL;
        QTest::newRow("0.75 to 1") << 0.75 << 1LL;
        QTest::newRow("tiny to 0") << 1e-30 << 0LL;
        QTest::newRow("whole 232") << 232.0 << 232LL;
    }

    void roundToEven()
    {
        QFETCH(double, value);
        QTEST(qlonglong(TExtended::FromDouble(value).RoundToEven()), "expected");
    }

    // Sums around a tie of the 64th bit: only the bits shifted out of the
    // smaller term tell which way it goes, and rounding up may carry into a
    // new power of 2.
    void sumsRoundWithTheBitsShiftedOut_data()
    {
        QTest::addColumn<quint64>("large"); // a significand, times 2^-63 (2^-64 if all ones)
        QTest::addColumn<double>("small");
        QTest::addColumn<quint64>("significand"); // of the sum
        QTest::addColumn<int>("exponent");
        const quint64 one = 0x8000000000000000;
        const double tie = std::ldexp(1.0, -64); // half a unit of the 64th bit of 1
        QTest::newRow("exactly a tie: to even") << one << tie << one << -63;
        QTest::newRow("just past the tie: up") << one << tie + std::ldexp(1.0, -100) << one + 1 << -63;
        QTest::newRow("a tie, odd below: up") << one << tie * 3 << one + 2 << -63;
        QTest::newRow("far below: nothing") << one << std::ldexp(1.0, -200) << one << -63;
        // (1 - 2^-64) + 2^-65: a tie on odd, rounded up to 1 itself.
        QTest::newRow("carried into the next power of 2")
            << quint64(0xFFFFFFFFFFFFFFFF) << std::ldexp(1.0, -65) << one << -63;
    }

    void sumsRoundWithTheBitsShiftedOut()
    {
        QFETCH(quint64, large);
        QFETCH(double, small);
        QFETCH(quint64, significand);
        QFETCH(int, exponent);
        const TExtended sum = TExtended{false, large, ~large ? -63 : -64} + TExtended::FromDouble(small);
        QCOMPARE(Bits(sum), Bits(TExtended{false, significand, exponent}));
    }

    // Where long double is wider than the x87's, the cosine and sine are
    // rounded to its 64 bits. Only a long double that holds 1 + 2^-100 has
    // these rows; the x87's own is the native path.
    void widestLongDoubleRoundsTiesToEven_data()
    {
        QTest::addColumn<qint64>("units");   // of 2^-64, added to 1
        QTest::addColumn<qint64>("further"); // of 2^-100, added too
        QTest::addColumn<quint64>("significand");
        if constexpr (std::numeric_limits<long double>::digits > 100) {
            const quint64 one = 0x8000000000000000;
            QTest::newRow("1 + 2^-64: a tie, stays even") << 1LL << 0LL << one;
            QTest::newRow("1 + 2^-64 + 2^-100: up") << 1LL << 1LL << one + 1;
            QTest::newRow("1 + 3 x 2^-64: a tie on odd, up") << 3LL << 0LL << one + 2;
            QTest::newRow("1 - 2^-66: up, into 1 itself") << 0LL << -(1LL << 34) << one;
        }
    }

    void widestLongDoubleRoundsTiesToEven()
    {
        if constexpr (std::numeric_limits<long double>::digits <= 100)
            QSKIP("long double holds no value between these ties here");
        QFETCH(qint64, units);
        QFETCH(qint64, further);
        QFETCH(quint64, significand);
        const long double value =
            1.0L + std::ldexp((long double)units, -64) + std::ldexp((long double)further, -100);
        QCOMPARE(Bits(TExtended::FromLongDouble(value)), Bits(TExtended{false, significand, -63}));
    }

    // Just past a tie, where the bits that decide lie beyond every guard bit:
    // a 64-bit term shifted far down, a quotient's remainder.
    void bitsBeyondTheGuardBitsDecideATie()
    {
        const TExtended one{false, 0x8000000000000000, -63};
        const TExtended sum = one + TExtended{false, 0x8000000000000001, -127}; // 1 + 2^-64 + 2^-127
        QCOMPARE(Bits(sum), Bits(TExtended{false, 0x8000000000000001, -63}));
        // (2^63 + 3) x 2^64 / (3 x 2^60): its first 66 bits end in a tie, and the remainder is not 0.
        const TExtended quotient = TExtended{false, 0x8000000000000003, -63} / (std::uint64_t(3) << 60);
        QCOMPARE(Bits(quotient), Bits(TExtended{false, 0xAAAAAAAAAAAAAAAF, -125}));
    }

    void piAsTheX87LoadsIt()
    {
        SOLAR_COMPARE_EXACTLY(TExtended::Pi().ToDouble(), 3.141592653589793);
        if constexpr (NativeExtended)
            QCOMPARE(Bits(TExtended::Pi()),
                     Bits(TExtended::FromLongDouble(3.14159265358979323846264338327950288L)));
    }
};

QTEST_APPLESS_MAIN(TExtendedTest)
#include "tst_extended.moc"
