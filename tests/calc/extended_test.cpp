#include "calc/extended.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

namespace {

using trunkwise::Extended;
using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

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

Extended Apply(Extended a, char operation, Extended b) {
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

class ExtendedRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(ExtendedRounding, RoundsOnceToSixtyFourBits) {
    const RoundingCase& c = GetParam();
    const long double result = Apply(c.a, c.operation, c.b);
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

} // namespace
