// Extended arithmetic in software: the same bits as the x87 gives, checked
// against the x87 itself where long double is its format (amd64), and by
// table rows around rounding ties everywhere.

#include "platform/Extended.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>
#include <limits>

namespace {

constexpr bool NativeExtended = std::numeric_limits<long double>::digits == 64;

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

} // namespace

class TExtendedTest : public QObject
{
    Q_OBJECT

private slots:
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
                const TExtended native = TExtended::FromLongDouble(result.Native);
                QVERIFY2(Bits(result.Emulated) == Bits(native) &&
                             result.Emulated.ToDouble() == double(result.Native),
                         qPrintable(QStringLiteral("%1 of %2 and %3: %4, the x87 %5")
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
        const TExtended value{false, significand, -63};
        QTEST(value.ToDouble(), "expected");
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

    // A sum whose exact value lies just past a tie: only the bits shifted out
    // of the smaller term tell which way it goes.
    void sumsRoundWithTheBitsShiftedOut_data()
    {
        QTest::addColumn<double>("small");        // added to 1
        QTest::addColumn<quint64>("significand"); // of the sum, times 2^-63
        const double tie = std::ldexp(1.0, -64);  // half a unit of the 64th bit of 1
        QTest::newRow("exactly a tie: to even") << tie << quint64(0x8000000000000000);
        QTest::newRow("just past the tie: up") << tie + std::ldexp(1.0, -100) << quint64(0x8000000000000001);
        QTest::newRow("a tie, odd below: up") << tie * 3 << quint64(0x8000000000000002);
        QTest::newRow("far below: nothing") << std::ldexp(1.0, -200) << quint64(0x8000000000000000);
    }

    void sumsRoundWithTheBitsShiftedOut()
    {
        QFETCH(double, small);
        const TExtended sum = TExtended::FromDouble(1.0) + TExtended::FromDouble(small);
        QCOMPARE(sum.Exponent, -63);
        QTEST(quint64(sum.Significand), "significand");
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
        QCOMPARE(TExtended::Pi().ToDouble(), 3.141592653589793);
        if constexpr (NativeExtended)
            QCOMPARE(Bits(TExtended::Pi()),
                     Bits(TExtended::FromLongDouble(3.14159265358979323846264338327950288L)));
    }
};

QTEST_APPLESS_MAIN(TExtendedTest)
#include "tst_extended.moc"
