#include "calc/erlang/retries.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using trunkwise::Log10BlockingPerAttempt;

// The blocking per attempt in floating point, in long double for the
// planner's proposals and in double for the page's chart, against P solved
// apart from the program: bisection on P = B(A / (1 - R P), N) in 60-digit
// decimals.
struct PerAttemptCase {
    const char* name;
    double fresh;
    int lines;
    double retry;
    double expected;
};

class BlockingPerAttempt : public testing::TestWithParam<PerAttemptCase> {};

TEST_P(BlockingPerAttempt, MatchesTheFixedPointInBothFormats) {
    const PerAttemptCase& c = GetParam();
    const std::optional<long double> extended = Log10BlockingPerAttempt(
        static_cast<long double>(c.fresh), c.lines, static_cast<long double>(c.retry));
    const std::optional<double> plain = Log10BlockingPerAttempt(c.fresh, c.lines, c.retry);
    ASSERT_TRUE(extended.has_value());
    ASSERT_TRUE(plain.has_value());
    EXPECT_NEAR(std::pow(10.0, static_cast<double>(*extended)) / c.expected, 1, 1e-10);
    EXPECT_NEAR(std::pow(10.0, *plain) / c.expected, 1, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BlockingPerAttempt,
    testing::Values(PerAttemptCase{"NoRetries", 100, 118, 0, 8.22840210467663e-03},
                    PerAttemptCase{"HalfRetry", 100, 118, 0.5, 8.94531867083109e-03},
                    PerAttemptCase{"HalfRetryLineFewer", 100, 117, 0.5, 1.07759581252323e-02},
                    PerAttemptCase{"MostRetry", 5, 10, 0.9, 2.01666939693905e-02},
                    PerAttemptCase{"HalfRetryHeavyLoad", 2000, 1500, 0.5, 4.00953270945281e-01},
                    // Every blocked caller retries: P is where 1 - R P
                    // cancels, and near 1 where the traffic nears the lines.
                    PerAttemptCase{"AllRetryFirstSettled", 10, 11, 1, 4.59186644398274e-01},
                    PerAttemptCase{"AllRetry", 10, 18, 1, 7.59361154694852e-03},
                    PerAttemptCase{"AllRetryTiny", 10, 30, 1, 1.71157773117256e-07},
                    PerAttemptCase{"AllRetryJustSettled", 9.99, 10, 1, 9.90089109088392e-01},
                    PerAttemptCase{"AllRetryOneLine", 0.5, 1, 1, 0.5},
                    PerAttemptCase{"AllRetryThousandLines", 1000, 1039, 1, 9.97963447049459e-03}),
    CaseName());

struct UnsettledCase {
    const char* name;
    double fresh;
    int lines;
};

class NoSteadyState : public testing::TestWithParam<UnsettledCase> {};

TEST_P(NoSteadyState, GivesNoBlockingInEitherFormat) {
    const UnsettledCase& c = GetParam();
    EXPECT_FALSE(Log10BlockingPerAttempt(static_cast<long double>(c.fresh), c.lines, 1.0L));
    EXPECT_FALSE(Log10BlockingPerAttempt(c.fresh, c.lines, 1.0));
}

INSTANTIATE_TEST_SUITE_P(Table, NoSteadyState,
                         testing::Values(UnsettledCase{"TrafficEqualsLines", 10, 10},
                                         UnsettledCase{"TrafficAboveLines", 10, 5},
                                         UnsettledCase{"OneLine", 1.5, 1}),
                         CaseName());

} // namespace
