/*
 * Checks ErlangB against tabulated blocking values, against inputs that must give exactly 0, and
 * for the bits of its step-by-step rounding. Two parameterised tables cover the values and the
 * zeros; the later tests rebuild the recurrence on 1/B and sweep a grid of traffic and line
 * counts. No state passes between tests, so a row can be added without touching the others.
 */
#include "calc/erlang/erlang_b.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using trunkwise::ErlangB;
using trunkwise::Extended;

struct ErlangBCase {
    const char* name;
    double traffic;
    double lines;
    double expected;
    // Absolute, not relative: 5e-7 suits figures given to six decimals, and 0 demands the very
    // same double.
    double tolerance;
};

class ErlangBValues : public testing::TestWithParam<ErlangBCase> {};

TEST_P(ErlangBValues, MatchesPublishedValue) {
    const ErlangBCase& c = GetParam();
    EXPECT_NEAR(ErlangB(c.traffic, c.lines), c.expected, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErlangBValues,
    testing::Values(ErlangBCase{"OneLineFullTraffic", 180, 1, 180.0 / 181.0, 1e-15},
                    ErlangBCase{"OneLineLightTraffic", 0.1, 1, 1.0 / 11.0, 1e-16},
                    // The limit is not applied to the starting value.
                    ErlangBCase{"OneLineTinyTraffic", 0.00005, 1, 4.99975e-5, 1e-9},
                    ErlangBCase{"Nine_Thirteen", 9, 13, 0.054393, 5e-7},
                    ErlangBCase{"Nine_Fourteen", 9, 14, 0.033785, 5e-7},
                    ErlangBCase{"Nine_Fifteen", 9, 15, 0.019868, 5e-7},
                    ErlangBCase{"Hundred80_Hundred80", 180, 180, 0.057178, 5e-7},
                    ErlangBCase{"Ten_Fifteen", 10, 15, 0.036497, 5e-7},
                    ErlangBCase{"Fifty_Sixty", 50, 60, 0.021668, 5e-7},
                    // 1/B lands on 10000 exactly at the last step: only a value
                    // above the limit gives 0.
                    ErlangBCase{"LimitReachedNotPassed", 4.7810672852933118, 15, 0.0001, 0}),
    CaseName());

struct ZeroCase {
    const char* name;
    double traffic;
    double lines;
};

class ErlangBZero : public testing::TestWithParam<ZeroCase> {};

TEST_P(ErlangBZero, GivesExactlyZero) {
    // No tolerance here: a tiny blocking such as 1e-9 in place of 0 fails.
    EXPECT_EQ(ErlangB(GetParam().traffic, GetParam().lines), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, ErlangBZero,
                         testing::Values(ZeroCase{"NoTraffic", 0, 14},
                                         ZeroCase{"NegativeTraffic", -5, 14},
                                         // 1/B goes 11, 221, 6631, 265241: the limit fires.
                                         ZeroCase{"BelowLimitAtThirdStep", 0.1, 180},
                                         ZeroCase{"FractionalLines", 9, 14.5},
                                         ZeroCase{"ZeroLines", 9, 0}, ZeroCase{"HalfLine", 9, 0.5},
                                         ZeroCase{"NegativeLines", 9, -3}),
                         CaseName());

// The exact step-by-step rounding matters where a search compares with a
// target; these bits come from the recurrence carried in extended precision.
TEST(ErlangBRounding, StoresEveryStepAsDouble) {
    const Extended traffic = 9;
    // 1/B on one line, 10/9 here, so the loop starts at two lines: 10/9 * 2/9 + 1 is about 1.247.
    double reciprocal = double((1 + traffic) / traffic);
    for (double index = 2; index <= 14; index += 1)
        reciprocal = double(reciprocal * (index / traffic) + 1);
    // The last division is also carried in Extended and rounded once, as the comparison is exact.
    EXPECT_EQ(ErlangB(9, 14), double(1 / Extended(reciprocal)));
}

TEST(ErlangBMonotony, GrowsWithTrafficAndFallsWithLines) {
    for (double lines = 1; lines <= 180; lines += 1) {
        // Reset for each line count: the last value, at nearly 200 erlangs, would exceed the
        // first, at 0.05, on the next count.
        double previous = 0;
        for (double traffic = 0.05; traffic <= 200; traffic += 0.5) {
            const double value = ErlangB(traffic, lines);
            // Equality is allowed because light traffic gives a run of zeros while 1/B passes the
            // limit.
            ASSERT_GE(value, previous) << traffic << " erlangs on " << lines << " lines";
            previous = value;
        }
        ASSERT_LE(ErlangB(90, lines + 1), ErlangB(90, lines));
    }
}

} // namespace
