#include "calc/numbers/extended.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

// The emulation as the core uses it where long double is binary128, and on
// x86 over __float128, where the processor's own long double is the x87
// format to hold it against.
#if defined(__x86_64__) || defined(__i386__)
using Wide = __float128;
#else
using Wide = long double;
#endif
using Emulated = trunkwise::EmulatedExtended<Wide>;

// Every extended value is exact in binary128, and back in long double
// wherever long double is the x87 format.
long double ToLongDouble(Emulated value) {
    return static_cast<long double>(static_cast<Wide>(value));
}

Emulated FromLongDouble(long double value) {
    return Emulated(static_cast<Wide>(value));
}

Emulated Apply(Emulated a, char operation, Emulated b) {
    switch (operation) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        break;
    }
    return a / b;
}

// One operation and the result the x87 format gives. Each exact result lies
// on or just beside the midpoint between two neighbours of 64-bit
// significand, and beside it by less than binary128 can hold, so rounding
// first to 113 bits and then to 64 would give the other neighbour.
struct RoundingCase {
    const char* name;
    long double a;
    char operation;
    long double b;
    long double expected;
};

class ExtendedRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(ExtendedRounding, RoundsOnceToSixtyFourBits) {
    const RoundingCase& c = GetParam();
    const long double result =
        ToLongDouble(Apply(FromLongDouble(c.a), c.operation, FromLongDouble(c.b)));
    EXPECT_EQ(result, c.expected) << std::hexfloat << result << " instead of " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtendedRounding,
    testing::Values(
        // 1 + 2^-64 is a tie: to even.
        RoundingCase{"SumTieToEven", 1.0L, '+', 0x1p-64L, 1.0L},
        RoundingCase{"SumTieToEvenUp", 0x1.0000000000000002p0L, '+', 0x1p-64L,
                     0x1.0000000000000004p0L},
        // Just below the tie whose even neighbour is the upper one.
        RoundingCase{"SumBelowTie", 0x1.0000000000000002p0L, '+', 0x1.ffffffffffffffcp-65L,
                     0x1.0000000000000002p0L},
        RoundingCase{"NegativeSumBelowTie", -0x1.0000000000000002p0L, '-', 0x1.ffffffffffffffcp-65L,
                     -0x1.0000000000000002p0L},
        RoundingCase{"DifferenceBelowTie", 0x1.0000000000000002p0L, '-', -0x1.ffffffffffffffcp-65L,
                     0x1.0000000000000002p0L},
        // (1 + 2^-63)(1.5 + 2^-63) = 1.5 + 2^-62 + 2^-64 + 2^-126: above the tie.
        RoundingCase{"ProductAboveTie", 0x1.0000000000000002p0L, '*', 0x1.8000000000000002p0L,
                     0x1.8000000000000006p0L},
        RoundingCase{"NegativeProductAboveTie", -0x1.0000000000000002p0L, '*',
                     0x1.8000000000000002p0L, -0x1.8000000000000006p0L},
        // 1 / (1 - 2^-64) = 1 + 2^-64 + 2^-128 + ...: above the tie.
        RoundingCase{"QuotientAboveTie", 1.0L, '/', 0x1.fffffffffffffffep-1L,
                     0x1.0000000000000002p0L},
        RoundingCase{"QuotientByNegativeAboveTie", 1.0L, '/', -0x1.fffffffffffffffep-1L,
                     -0x1.0000000000000002p0L},
        // Half a unit above the largest value: a tie whose even neighbour is
        // beyond the range.
        RoundingCase{"OverflowAtTie", 0x1.fffffffffffffffep16383L, '+', 0x1p16319L,
                     std::numeric_limits<long double>::infinity()},
        RoundingCase{"LargestKept", 0x1.fffffffffffffffep16383L, '+', 0x1.fffffffffffffffep16318L,
                     0x1.fffffffffffffffep16383L},
        // Subnormals keep the x87 spacing of 2^-16445.
        RoundingCase{"SubnormalTieToZero", 0x1p-16445L, '/', 2.0L, 0.0L},
        RoundingCase{"SubnormalTieToEven", 0x1p-16445L, '*', 1.5L, 0x1p-16444L},
        RoundingCase{"SubnormalAboveTie", 0x1p-16445L, '*', 0x1.0000000000000002p-1L, 0x1p-16445L}),
    CaseName());

#if defined(__x86_64__) || defined(__i386__)

// The rows above are what the processor computes, too.
TEST_P(ExtendedRounding, IsWhatTheProcessorComputes) {
    const RoundingCase& c = GetParam();
    volatile long double a = c.a;
    volatile long double b = c.b;
    const long double native = c.operation == '+'   ? a + b
                               : c.operation == '-' ? a - b
                               : c.operation == '*' ? a * b
                                                    : a / b;
    EXPECT_EQ(native, c.expected) << std::hexfloat << native;
}

// From here on every result of the emulation is held against the x87
// arithmetic of the processor, on operands drawn from a fixed seed: at random,
// and made to put the exact result on, or within a hair of, the midpoint
// between two neighbours, where rounding twice goes wrong.

__extension__ typedef unsigned __int128 Unsigned128;

using Random = std::mt19937_64;

constexpr std::uint64_t TopBit = std::uint64_t(1) << 63;

// The same value: bit for bit, but any NaN matches any NaN.
template <typename T> bool Same(T a, T b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// significand × 2^exponent, exact wherever the callers use it.
long double Make(bool negative, std::uint64_t significand, int exponent) {
    const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent);
    return negative ? -magnitude : magnitude;
}

int Uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool Coin(Random& random) {
    return (random() & 1) != 0;
}

// A distance from the midpoint, in units of 2^-64 of the last kept place, or
// of whatever small unit the generator counts in: half the time so close
// that binary128 rounds the exact result onto the midpoint, a quarter on it,
// a quarter far enough for binary128 to keep the side.
std::int64_t Offset(Random& random) {
    switch (Uniform(random, 0, 3)) {
    case 0:
        return 0;
    case 1:
        return Uniform(random, 1 << 14, 1 << 20) * (Coin(random) ? 1 : -1);
    default:
        return Uniform(random, 1, (1 << 14) - 1) * (Coin(random) ? 1 : -1);
    }
}

// The inverse of an odd number modulo 2^128, by Newton's iteration.
Unsigned128 OddInverse(Unsigned128 odd) {
    Unsigned128 inverse = odd;
    for (int i = 0; i < 7; ++i)
        inverse *= 2 - odd * inverse;
    return inverse;
}

struct Operands {
    long double a;
    long double b;
};

using Draw = std::function<Operands(Random&)>;

// Operands with random significands, the second within a few dozen binades
// of the first.
Operands RandomOperands(Random& random) {
    const int exponent = Uniform(random, -200, 200);
    return {Make(Coin(random), random() | TopBit, exponent),
            Make(Coin(random), random() | TopBit, exponent + Uniform(random, -70, 70))};
}

// a and b whose sum lies near a's last place plus a half: b is half that
// place and Offset units of 2^-64 of it more. Either may come first, either
// sign, anywhere in the range.
Operands SumNearTie(Random& random) {
    const int exponent = Uniform(random, -16300, 16300);
    // Now and then all ones, which rounding up carries into the exponent.
    const std::uint64_t significand =
        Uniform(random, 0, 7) == 0 ? ~std::uint64_t(0) : random() | TopBit;
    const long double a = Make(Coin(random), significand, exponent);
    const std::int64_t offset = Offset(random);
    // At or above half a place b counts in 2^-64 of the place, below in 2^-65.
    const long double b =
        offset >= 0
            ? Make(Coin(random), (TopBit) + std::uint64_t(offset), exponent - 64)
            : Make(Coin(random), (~std::uint64_t(0)) - std::uint64_t(-offset - 1), exponent - 65);
    return Coin(random) ? Operands{a, b} : Operands{b, a};
}

// Nearly opposite operands: the result is exact, and zero comes out +0.
Operands Cancelling(Random& random) {
    const std::uint64_t significand = random() | TopBit;
    const int exponent = Uniform(random, -16400, 16300);
    const bool negative = Coin(random);
    const std::uint64_t other = (significand - 3 + std::uint64_t(Uniform(random, 0, 6))) | TopBit;
    return {Make(negative, significand, exponent), Make(!negative, other, exponent)};
}

// Sums and products whose result lies around the largest finite value.
Operands SumNearOverflow(Random& random) {
    return {Make(Coin(random) && Coin(random), random() | TopBit, 16384 - 64),
            Make(false, random() | TopBit, 16384 - 64 - Uniform(random, 0, 70))};
}

// Operands around and below the smallest normal value, 2^-16382, where the
// spacing stays 2^-16445.
Operands SumOfTinyValues(Random& random) {
    const auto tiny = [&random] {
        return Make(Coin(random), random() >> Uniform(random, 0, 63),
                    -16445 + Uniform(random, 0, 2));
    };
    return {tiny(), tiny()};
}

// a × b whose exact product lies Offset units of 2^-64 of a last place from a
// midpoint: a odd, b = a^-1 × (2^63 + offset) modulo 2^64, so that the low 64
// of the 128 product bits are 2^63 + offset.
Operands ProductNearTie(Random& random) {
    for (;;) {
        const std::uint64_t a = random() | TopBit | 1;
        const std::uint64_t low = TopBit + std::uint64_t(Offset(random));
        const std::uint64_t b = std::uint64_t(OddInverse(a)) * low;
        if (b < TopBit || (Unsigned128(a) * b) >> 127 == 0)
            continue;
        const int aExponent = Uniform(random, -8000, 8000);
        const int bExponent = Uniform(random, -8000, 8000);
        return {Make(Coin(random), a, aExponent - 63), Make(Coin(random), b, bExponent - 63)};
    }
}

// Products whose result lands around the largest finite value, or below the
// smallest normal one, where the last kept place is fixed at 2^-16445.
Operands ProductNearOverflow(Random& random) {
    const int aExponent = Uniform(random, 8000, 8400);
    return {Make(Coin(random), random() | TopBit, aExponent - 63),
            Make(Coin(random), random() | TopBit, 16384 - aExponent + Uniform(random, -3, 1) - 63)};
}

Operands ProductUnderflowing(Random& random) {
    const int aExponent = Uniform(random, -8400, -8000);
    const int result = Uniform(random, -16450, -16378);
    return {Make(Coin(random), random() | TopBit, aExponent - 63),
            Make(Coin(random), random() | TopBit, result - aExponent - 63)};
}

// A small odd significand times 2^-16446, a tie in the subnormals, times or
// divided by 1 + j 2^-63 or 1 - j 2^-64: j small enough that binary128, with
// its spacing of 2^-16494 down there, rounds the result onto the tie.
Operands SubnormalNearTie(Random& random, bool quotient) {
    const std::uint64_t odd = std::uint64_t(Uniform(random, 0, 63)) * 2 + 1;
    // A quotient's remainder is the dividend's size times j 2^-63: down
    // there it underflows binary128 unless the operation scales it.
    const int aExponent =
        quotient ? Uniform(random, -16445, -16380) : Uniform(random, -16445, -8000);
    const std::uint64_t j = std::uint64_t(Uniform(random, 0, 127));
    const bool above = j == 0 || Coin(random);
    const std::uint64_t factor = above ? TopBit + j : 0 - j;
    const int factorExponent = above ? -63 : -64;
    const int bExponent = quotient ? aExponent + 16446 : -16446 - aExponent;
    return {Make(Coin(random), odd, aExponent),
            Make(Coin(random), factor, bExponent + factorExponent)};
}

Operands ProductSubnormalNearTie(Random& random) {
    return SubnormalNearTie(random, false);
}

Operands QuotientSubnormalNearTie(Random& random) {
    return SubnormalNearTie(random, true);
}

// a / b whose exact quotient lies just beside a midpoint: with M a 65-bit
// odd number and r small, b = -r × M^-1 modulo 2^65 and a = (M b + r) / 2^65,
// so a / b = (M + r / b) / 2^65. A quotient is never exactly on a midpoint.
Operands QuotientNearTie(Random& random) {
    constexpr Unsigned128 Mask65 = (Unsigned128(1) << 65) - 1;
    for (;;) {
        const std::uint64_t m = random() | 1;
        const Unsigned128 odd = (Unsigned128(1) << 64) | m;
        std::int64_t r = Offset(random);
        if (r == 0)
            r = 1;
        const Unsigned128 b128 = ((Unsigned128(0) - Unsigned128(r)) * OddInverse(odd)) & Mask65;
        if (b128 < TopBit || b128 >> 64 != 0)
            continue;
        const std::uint64_t b = std::uint64_t(b128);
        // M b + r = b 2^64 + (m b + r), and m b + r is a multiple of 2^64.
        const Unsigned128 rest = Unsigned128(m) * b + Unsigned128(r);
        if (r < 0 && Unsigned128(m) * b < Unsigned128(-r))
            continue;
        const Unsigned128 twiceA = Unsigned128(b) + (rest >> 64);
        const std::uint64_t a = std::uint64_t(twiceA >> 1);
        const int aExponent = Uniform(random, -8000, 8000);
        const int bExponent = Uniform(random, -8000, 8000);
        return {Make(Coin(random), a, aExponent - 63), Make(Coin(random), b, bExponent - 63)};
    }
}

Operands QuotientNearOverflow(Random& random) {
    const int aExponent = Uniform(random, 8000, 16383);
    return {Make(Coin(random), random() | TopBit, aExponent - 63),
            Make(Coin(random), random() | TopBit, aExponent - 16384 + Uniform(random, -1, 3) - 63)};
}

Operands QuotientUnderflowing(Random& random) {
    const int aExponent = Uniform(random, -16382, -8000);
    const int result = Uniform(random, -16450, -16378);
    return {Make(Coin(random), random() | TopBit, aExponent - 63),
            Make(Coin(random), random() | TopBit, aExponent - result - 63)};
}

struct OperationCase {
    const char* name;
    char operation;
    Draw draw;
    int count;
};

// Mismatches of one run: how many, and the first few in full.
class Mismatches {
public:
    template <typename Print> void Add(Print print) {
        if (++count_ <= 5) {
            std::ostringstream line;
            line << std::hexfloat;
            print(line);
            examples_ += line.str() + "\n";
        }
    }
    void Check(int cases) const {
        EXPECT_EQ(count_, 0) << count_ << " of " << cases << " differ, the first:\n" << examples_;
    }

private:
    int count_ = 0;
    std::string examples_;
};

class ExtendedAgainstX87 : public testing::TestWithParam<OperationCase> {};

TEST_P(ExtendedAgainstX87, RoundsAsTheProcessorDoes) {
    const OperationCase& c = GetParam();
    Random random(20261216);
    Mismatches mismatches;
    for (int i = 0; i < c.count; ++i) {
        Operands operands = c.draw(random);
        // Each draw serves addition and subtraction alike.
        char operation = c.operation;
        if (operation == '+' && Coin(random)) {
            operation = '-';
            operands.b = -operands.b;
        }
        const long double a = operands.a;
        const long double b = operands.b;
        const long double native = operation == '+'   ? a + b
                                   : operation == '-' ? a - b
                                   : operation == '*' ? a * b
                                                      : a / b;
        const long double emulated =
            ToLongDouble(Apply(FromLongDouble(a), operation, FromLongDouble(b)));
        if (!Same(emulated, native)) {
            mismatches.Add([&](std::ostream& out) {
                out << a << ' ' << operation << ' ' << b << " = " << native << ", emulated "
                    << emulated;
            });
        }
    }
    mismatches.Check(c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Drawn, ExtendedAgainstX87,
    testing::Values(OperationCase{"SumRandom", '+', RandomOperands, 100000},
                    OperationCase{"SumNearTie", '+', SumNearTie, 100000},
                    OperationCase{"SumCancelling", '+', Cancelling, 20000},
                    OperationCase{"SumNearOverflow", '+', SumNearOverflow, 20000},
                    OperationCase{"SumOfTinyValues", '+', SumOfTinyValues, 20000},
                    OperationCase{"ProductRandom", '*', RandomOperands, 100000},
                    OperationCase{"ProductNearTie", '*', ProductNearTie, 100000},
                    OperationCase{"ProductNearOverflow", '*', ProductNearOverflow, 20000},
                    OperationCase{"ProductUnderflowing", '*', ProductUnderflowing, 20000},
                    OperationCase{"ProductSubnormalNearTie", '*', ProductSubnormalNearTie, 20000},
                    OperationCase{"QuotientRandom", '/', RandomOperands, 100000},
                    OperationCase{"QuotientNearTie", '/', QuotientNearTie, 100000},
                    OperationCase{"QuotientNearOverflow", '/', QuotientNearOverflow, 20000},
                    OperationCase{"QuotientUnderflowing", '/', QuotientUnderflowing, 20000},
                    OperationCase{"QuotientSubnormalNearTie", '/', QuotientSubnormalNearTie,
                                  20000}),
    CaseName());

// Zeros of both signs, the ends of the subnormals and of the normal values,
// infinities and NaN, each with each under every operation.
TEST(ExtendedAgainstX87, SpecialValuesWithEachOther) {
    using Limits = std::numeric_limits<long double>;
    const std::array<long double, 9> magnitudes{0.0L,
                                                Limits::denorm_min(),
                                                Limits::min() - Limits::denorm_min(),
                                                Limits::min(),
                                                1.0L,
                                                1.5L,
                                                Limits::max(),
                                                Limits::infinity(),
                                                Limits::quiet_NaN()};
    std::vector<long double> values;
    for (const long double magnitude : magnitudes) {
        values.push_back(magnitude);
        values.push_back(-magnitude);
    }
    Mismatches mismatches;
    int cases = 0;
    for (const long double a : values) {
        for (const long double b : values) {
            for (const char operation : {'+', '-', '*', '/'}) {
                volatile long double x = a;
                volatile long double y = b;
                const long double native = operation == '+'   ? x + y
                                           : operation == '-' ? x - y
                                           : operation == '*' ? x * y
                                                              : x / y;
                const long double emulated =
                    ToLongDouble(Apply(FromLongDouble(a), operation, FromLongDouble(b)));
                ++cases;
                if (!Same(emulated, native)) {
                    mismatches.Add([&](std::ostream& out) {
                        out << a << ' ' << operation << ' ' << b << " = " << native << ", emulated "
                            << emulated;
                    });
                }
            }
        }
    }
    mismatches.Check(cases);
}

// Comparisons go through the exact binary128 value, so they order as the x87
// values do, signed zeros and NaN included.
TEST(ExtendedAgainstX87, ComparesAsTheProcessorDoes) {
    Random random(7);
    Mismatches mismatches;
    constexpr int Cases = 20000;
    for (int i = 0; i < Cases; ++i) {
        Operands operands = i % 4 == 0 ? Cancelling(random) : RandomOperands(random);
        if (i % 8 == 1)
            operands.b = operands.a;
        if (i % 64 == 2)
            operands = {0.0L, -0.0L};
        if (i % 64 == 3)
            operands.b = std::numeric_limits<long double>::quiet_NaN();
        const long double a = operands.a;
        const long double b = operands.b;
        const Emulated x = FromLongDouble(a);
        const Emulated y = FromLongDouble(b);
        const std::array<bool, 6> native{a<b, a <= b, a> b, a >= b, a == b, a != b};
        const std::array<bool, 6> emulated{x<y, x <= y, x> y, x >= y, x == y, x != y};
        if (emulated != native)
            mismatches.Add([&](std::ostream& out) { out << a << " against " << b; });
    }
    mismatches.Check(Cases);
}

// From double: exact, every double, subnormal ones included. To double: one
// rounding to nearest, ties to even, through the double subnormals and past
// the largest double to infinity, as the processor rounds.
TEST(ExtendedAgainstX87, ConvertsFromDoubleExactly) {
    Random random(11);
    Mismatches mismatches;
    constexpr int Cases = 100000;
    for (int i = 0; i < Cases; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        const long double emulated = ToLongDouble(Emulated(value));
        if (!Same(emulated, static_cast<long double>(value)))
            mismatches.Add([&](std::ostream& out) { out << value << " became " << emulated; });
    }
    mismatches.Check(Cases);
}

TEST(ExtendedAgainstX87, ConvertsToDoubleAsTheProcessorDoes) {
    Random random(13);
    Mismatches mismatches;
    constexpr int Cases = 100000;
    for (int i = 0; i < Cases; ++i) {
        std::uint64_t significand = random() | TopBit;
        // Double's range, its subnormals and beyond both ends.
        int exponent = Uniform(random, -1140, 1030) - 63;
        switch (i % 4) {
        case 0:
            // The eleven bits a double drops make a tie, or miss one by a unit.
            significand = (significand & ~std::uint64_t(0x7ff)) + 0x400 +
                          std::uint64_t(Uniform(random, -1, 1));
            break;
        case 1:
            // A tie between two double subnormals.
            significand = (random() >> 11) | 1;
            exponent = -1075 - Uniform(random, 0, 1);
            break;
        default:
            break;
        }
        const long double value = Make(Coin(random), significand, exponent);
        const double native = static_cast<double>(value);
        const double emulated = static_cast<double>(static_cast<Wide>(FromLongDouble(value)));
        if (!Same(emulated, native))
            mismatches.Add([&](std::ostream& out) {
                out << value << " became " << emulated << ", not " << native;
            });
    }
    mismatches.Check(Cases);
}

// From binary128: the one rounding of a wider value, checked where the value
// splits into an extended part and a remainder that the x87 format holds
// exactly, so the processor's sum of the two is the reference.
TEST(ExtendedAgainstX87, RoundsBinary128AsTheProcessorRoundsTheExactSum) {
    Random random(17);
    Mismatches mismatches;
    constexpr int Cases = 100000;
    constexpr std::uint64_t Dropped = (std::uint64_t(1) << 49) - 1;
    for (int i = 0; i < Cases; ++i) {
        std::uint64_t low = random();
        // A third exactly on a midpoint, a third a unit of binary128 beside one.
        switch (i % 3) {
        case 0:
            low = (low & ~Dropped) | (std::uint64_t(1) << 48);
            break;
        case 1:
            low = (low & ~Dropped) |
                  ((std::uint64_t(1) << 48) + std::uint64_t(Uniform(random, -1, 1)));
            break;
        default:
            break;
        }
        // Biased exponents from 2^-16333, below which the remainder may not
        // be an x87 value, to the largest, whose midpoints round to infinity.
        const std::uint64_t exponent = std::uint64_t(Uniform(random, 16383 - 16333, 0x7ffe));
        // Now and then the kept bits all ones, which rounding up carries
        // into the exponent.
        if (i % 5 == 0)
            low |= ~Dropped;
        const std::uint64_t fraction = i % 5 == 0 ? (std::uint64_t(1) << 48) - 1 : random() >> 16;
        const std::uint64_t high =
            (std::uint64_t(Coin(random)) << 63) | (exponent << 48) | fraction;
        Wide wide;
        const std::array<std::uint64_t, 2> words{low, high};
        std::memcpy(&wide, words.data(), sizeof wide);
        Wide head;
        const std::array<std::uint64_t, 2> headWords{low & ~Dropped, high};
        std::memcpy(&head, headWords.data(), sizeof head);
        volatile long double x87Head = static_cast<long double>(head);
        volatile long double x87Tail = static_cast<long double>(wide - head);
        const long double native = x87Head + x87Tail;
        const long double emulated = ToLongDouble(Emulated(wide));
        if (!Same(emulated, native))
            mismatches.Add([&](std::ostream& out) {
                out << static_cast<long double>(head) << " + "
                    << static_cast<long double>(wide - head) << " became " << emulated << ", not "
                    << native;
            });
    }
    mismatches.Check(Cases);
}

// Down in the subnormals, where the split above does not hold, by hand: the
// tie between 0 and the smallest value goes to 0, the one between it and
// twice it to twice it, and anything past a tie goes past it.
TEST(ExtendedAgainstX87, RoundsTinyBinary128) {
    const Wide smallest = static_cast<Wide>(0x1p-16445L);
    const Wide binary128Unit = smallest * static_cast<Wide>(0x1p-49L);
    EXPECT_EQ(ToLongDouble(Emulated(smallest / 2)), 0.0L);
    EXPECT_EQ(ToLongDouble(Emulated(smallest / 2 + binary128Unit)), 0x1p-16445L);
    EXPECT_EQ(ToLongDouble(Emulated(3 * smallest / 2)), 0x1p-16444L);
    EXPECT_EQ(ToLongDouble(Emulated(3 * smallest / 2 - binary128Unit)), 0x1p-16445L);
    EXPECT_TRUE(std::signbit(ToLongDouble(Emulated(-smallest / 2))));
}

// Constants that the compiler folds take another path; they must come out as
// the processor computes them at run time.
TEST(ExtendedAgainstX87, ConstantsMatchRunTime) {
    constexpr Emulated third = Emulated(1) / 3;
    constexpr Emulated tenth = Emulated(1) / 10;
    constexpr Emulated product = Emulated(0.1) * Emulated(0.7);
    constexpr Emulated sum = Emulated(1e300) + Emulated(0.1);
    constexpr Emulated tiny = Emulated(1) / Emulated(static_cast<Wide>(0x1p16000L)) / 3;
    volatile long double one = 1;
    EXPECT_EQ(ToLongDouble(third), one / 3);
    EXPECT_EQ(ToLongDouble(tenth), one / 10);
    EXPECT_EQ(ToLongDouble(product), static_cast<long double>(0.1) * (one * 0.7));
    EXPECT_EQ(ToLongDouble(sum), static_cast<long double>(1e300) + (one * 0.1));
    EXPECT_EQ(ToLongDouble(tiny), one / 0x1p16000L / 3);
    EXPECT_EQ(ToLongDouble(std::numeric_limits<Emulated>::epsilon()),
              std::numeric_limits<long double>::epsilon());
}

// Whole numbers of up to 64 bits are extended values.
TEST(ExtendedAgainstX87, HoldsWholeNumbersExactly) {
    for (const std::int64_t value :
         {std::numeric_limits<std::int64_t>::min(), std::int64_t(-1), std::int64_t(0),
          std::int64_t(180), std::numeric_limits<std::int64_t>::max()})
        EXPECT_EQ(ToLongDouble(Emulated(value)), static_cast<long double>(value)) << value;
    EXPECT_EQ(ToLongDouble(Emulated(~std::uint64_t(0))),
              static_cast<long double>(~std::uint64_t(0)));
}

#endif

} // namespace
