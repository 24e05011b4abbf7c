// Blocked callers who retry, against a reference that solves the steady
// state itself (retry_reference.h): the core's one exact comparison at the
// traffic A / (1 - R b) must say what the solved blocking per attempt says,
// and least lines and table cells must be the answers of their rules at it.
// The floating-point estimates that propose digits and draw the chart are
// held to that reference and to figures solved apart from the program.
#include "calc/erlang/retries.h"

#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/tables/erlang_table.h"
#include "tests/case_name.h"
#include "tests/erlang_reference.h"
#include "tests/retry_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::reference;

std::string UnitsText(std::uint64_t units) {
    return PlainText(std::to_string(units), -StepDecimals);
}

std::vector<Decimal> Decimals(const std::vector<std::string>& texts) {
    std::vector<Decimal> values;
    for (const std::string& text : texts)
        values.push_back(DecimalOf(text));
    return values;
}

const std::vector<std::string> DefaultTargets{"0.001", "0.002", "0.005", "0.01",
                                              "0.02",  "0.05",  "0.1"};

// Targets around the solved blocking: its digits cut after a few, and after
// more than double, long double and binary128 hold, rounded down and up, so
// that each of the core's formats in turn must leave the call to the next.
std::vector<std::string> TargetsNear(const Retrying& state, bool deep) {
    const int leading = -int(floor(log10(state.blocking)).convert_to<long>());
    std::vector<std::string> targets;
    std::vector<int> depths{4, 12, 18};
    if (deep)
        depths.insert(depths.end(), {22, 36, 45});
    for (const int depth : depths)
        for (const int up : {0, 1}) {
            const std::string text = PreciseText(state.blocking, leading + depth, up);
            if (PreciseOf(text) > 0 && PreciseOf(text) < 1)
                targets.push_back(text);
        }
    return targets;
}

// The estimates of log10 P: in long double it proposes a figure's digits
// and closes its bracket to 10^-12 of 1 + |log10 P|; in double it draws the
// page's chart, where the recurrence's own rounding over many lines counts
// as much.
void ExpectEstimates(const std::string& fresh, int lines, const std::string& retry,
                     const std::optional<Retrying>& state, const std::string& where) {
    const std::optional<long double> extended =
        Log10BlockingPerAttempt(std::stold(fresh), lines, std::stold(retry));
    const std::optional<double> plain =
        Log10BlockingPerAttempt(std::stod(fresh), lines, std::stod(retry));
    ASSERT_EQ(extended.has_value(), state.has_value()) << where;
    ASSERT_EQ(plain.has_value(), state.has_value()) << where;
    if (!state)
        return;
    const double exact = log10(state->blocking).convert_to<double>();
    EXPECT_NEAR(double(*extended), exact, 1e-12 * (1 + std::abs(exact))) << where;
    EXPECT_NEAR(*plain, exact, 1e-10 * (1 + std::abs(exact))) << where << " in double";
}

struct Draw {
    std::string fresh;
    int lines;
    std::string retry;
};

std::vector<Draw> Draws(int count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> logTraffic(std::log(0.001), std::log(2000.0));
    std::uniform_real_distribution<double> spread(0.3, 1.6);
    std::uniform_real_distribution<double> share(0.0001, 0.9999);
    std::uniform_int_distribution<int> digits(1, 6);
    std::uniform_int_distribution<int> kind(0, 7);
    std::vector<Draw> draws;
    while (static_cast<int>(draws.size()) < count) {
        const double traffic = std::exp(logTraffic(random));
        const int lines = std::max(1, int(traffic * spread(random)) + 1);
        const int which = kind(random);
        const std::string retry = which == 0   ? "0"
                                  : which == 1 ? "1"
                                               : PlainDecimal(share(random), digits(random));
        draws.push_back({PlainDecimal(traffic, digits(random)), lines, retry});
    }
    return draws;
}

// P <= b exactly when B(A / (1 - R b), n) <= b: the sign of the core's
// comparison is the sign of the solved P - b, for targets far from P and
// as close to it as the formats allow.
TEST(RetryComparison, HasTheSignOfTheSolvedBlocking) {
    std::mt19937 random(1217);
    std::uniform_real_distribution<double> logTarget(std::log(1e-9), std::log(0.999));
    for (const Draw& draw : Draws(48, 20261217)) {
        const std::optional<Retrying> state = SolveRetrying(draw.fresh, draw.lines, draw.retry);
        const Decimal fresh = DecimalOf(draw.fresh);
        const Decimal retry = DecimalOf(draw.retry);
        const std::string where = draw.fresh + " erlangs on " + std::to_string(draw.lines) +
                                  " lines, retry " + draw.retry;
        EXPECT_EQ(HasSteadyState(fresh, retry, draw.lines), state.has_value()) << where;
        std::vector<std::string> targets{PlainDecimal(std::exp(logTarget(random)), 3), "0.999"};
        if (state) {
            ASSERT_TRUE(Settled(*state)) << where;
            const std::vector<std::string> near = TargetsNear(*state, draw.lines <= 200);
            targets.insert(targets.end(), near.begin(), near.end());
        }
        for (const std::string& target : targets) {
            const std::optional<int> expected = RetrySign(state, target);
            ASSERT_TRUE(expected) << where << " is too close to " << target << " for the reference";
            const Decimal goal = DecimalOf(target);
            EXPECT_EQ(CompareBlocking(OfferedAt(fresh, retry, goal), draw.lines, goal), *expected)
                << where << " against " << target;
            if (state) {
                EXPECT_EQ(ComparePerAttempt(fresh, draw.lines, retry, goal), *expected)
                    << where << " against " << target;
            }
        }
        // The estimate that proposes digits and draws the chart, and none
        // without a steady state.
        ExpectEstimates(draw.fresh, draw.lines, draw.retry, state, where);
    }
}

// Steady states whose blocking is a short decimal: E is chosen with B(E, n)
// = b, and A = E (1 - R b). A target of b itself is met, on no fewer lines.
struct Tie {
    const char* name;
    const char* fresh;
    int lines;
    const char* retry;
    const char* blocking;
    const char* offered;
};

class RetryTies : public testing::TestWithParam<Tie> {};

TEST_P(RetryTies, MeetTheirTarget) {
    const Tie& tie = GetParam();
    const Exact a = ExactOf(tie.fresh);
    const Exact r = ExactOf(tie.retry);
    const Exact b = ExactOf(tie.blocking);
    const Exact e = ExactOf(tie.offered);
    ASSERT_EQ(ReferenceSign(tie.offered, tie.lines, tie.blocking), 0) << "B(E) is not b";
    ASSERT_EQ(a.numerator * e.denominator * r.denominator * b.denominator,
              a.denominator * e.numerator *
                  (r.denominator * b.denominator - r.numerator * b.numerator))
        << "E is not A + R E b";

    const Decimal fresh = DecimalOf(tie.fresh);
    const Decimal retry = DecimalOf(tie.retry);
    const Decimal target = DecimalOf(tie.blocking);
    EXPECT_EQ(CompareBlocking(OfferedAt(fresh, retry, target), tie.lines, target), 0);
    EXPECT_EQ(LeastLines(fresh, {target}, retry), std::vector<int>{tie.lines});
    EXPECT_GT(
        LeastLines(fresh, {Difference(target, DecimalOf("0.000000000000000000001"))}, retry).at(0),
        tie.lines)
        << "just below " << tie.blocking;

    // The table's cell at a millionth step is the fresh traffic itself.
    std::uint64_t cell = 0;
    TrafficTable(
        tie.lines, tie.lines, {target}, 1,
        [&](int, const std::vector<std::uint64_t>& steps) { cell = steps.at(0); }, retry);
    EXPECT_EQ(Integer(cell) * a.denominator, a.numerator * StepUnitsPerErlang) << UnitsText(cell);
}

INSTANTIATE_TEST_SUITE_P(Exact, RetryTies,
                         testing::Values(Tie{"one_line_half_retry", "0.75", 1, "0.5", "0.5", "1"},
                                         Tie{"one_line_small_share", "0.95", 1, "0.1", "0.5", "1"},
                                         Tie{"every_caller_retries", "0.5", 1, "1", "0.5", "1"},
                                         Tie{"two_lines", "1.6", 2, "0.5", "0.4", "2"},
                                         Tie{"three_lines", "0.96875", 3, "0.5", "0.0625", "1"}),
                         CaseName());

// With every caller retrying and the fresh traffic at or above the lines
// there is no steady state: every target lies below the blocking.
struct Saturation {
    const char* name;
    const char* fresh;
    int lines;
    bool steady;
};

class RetryOne : public testing::TestWithParam<Saturation> {};

TEST_P(RetryOne, HasASteadyStateOnlyBelowTheLines) {
    const Saturation& row = GetParam();
    const Decimal fresh = DecimalOf(row.fresh);
    const Decimal all = DecimalOf("1");
    EXPECT_EQ(HasSteadyState(fresh, all, row.lines), row.steady);
    const std::optional<Retrying> state = SolveRetrying(row.fresh, row.lines, "1");
    ASSERT_EQ(state.has_value(), row.steady);
    for (const char* text : {"0.000000001", "0.5", "0.999"}) {
        const std::optional<int> expected = RetrySign(state, text);
        ASSERT_TRUE(expected);
        const Decimal target = DecimalOf(text);
        EXPECT_EQ(CompareBlocking(OfferedAt(fresh, all, target), row.lines, target), *expected)
            << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, RetryOne,
                         testing::Values(Saturation{"at_the_lines", "10", 10, false},
                                         Saturation{"above_the_lines", "10.000001", 10, false},
                                         Saturation{"just_below_the_lines", "9.999999", 10, true},
                                         Saturation{"one_line", "1", 1, false},
                                         Saturation{"many_lines", "2999.5", 3000, true}),
                         CaseName());

// The chart shades the line counts without a steady state up to this count.
TEST(MostLinesUnsettled, IsTheWholeErlangsWhenEveryCallerRetriesAndNoneOtherwise) {
    const struct {
        const char* fresh;
        const char* retry;
        int most;
    } rows[] = {{"10", "1", 10},  {"10.000001", "1", 10},   {"9.999999", "1", 9},
                {"0.5", "1", 0},  {"10000", "100%", 10000}, {"2999.5", "0.999999", 0},
                {"10000", "0", 0}};
    for (const auto& row : rows) {
        const Decimal fresh = DecimalOf(row.fresh);
        const Decimal retry = *ReadFraction(row.retry, '.').value;
        EXPECT_EQ(MostLinesUnsettled(fresh, retry), row.most) << row.fresh << " at " << row.retry;
    }
}

// The chart's blocking per attempt where nearly every blocked call comes
// back and the fresh traffic nearly fills the lines: the offered traffic is
// many times the fresh, and the blocking far from 1.
struct EstimateCase {
    const char* name;
    const char* fresh;
    int lines;
    const char* retry;
};

class RetryEstimate : public testing::TestWithParam<EstimateCase> {};

TEST_P(RetryEstimate, IsTheSolvedBlockingNearSaturation) {
    const EstimateCase& row = GetParam();
    const std::optional<Retrying> state = SolveRetrying(row.fresh, row.lines, row.retry);
    ASSERT_TRUE(state);
    ASSERT_TRUE(Settled(*state));
    ExpectEstimates(row.fresh, row.lines, row.retry, state, "");
}

INSTANTIATE_TEST_SUITE_P(Reference, RetryEstimate,
                         testing::Values(EstimateCase{"hundred_lines", "99", 100, "1"},
                                         EstimateCase{"thousand_lines", "999.9", 1000, "1"},
                                         EstimateCase{"most_lines", "9990", 10000, "1"},
                                         EstimateCase{"nearly_every_caller", "9990", 10000,
                                                      "0.999999"}),
                         CaseName());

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

struct LinesCase {
    const char* name;
    const char* fresh;
    std::vector<std::string> targets;
    const char* retry;
    // Empty where only the reference decides.
    std::vector<int> lines;
};

class RetryLeastLines : public testing::TestWithParam<LinesCase> {};

// The least count whose blocking per attempt meets the target: it does,
// one line fewer does not (or has no steady state).
TEST_P(RetryLeastLines, IsTheLeastCountWithinTheTarget) {
    const LinesCase& row = GetParam();
    const std::vector<int> answers =
        LeastLines(DecimalOf(row.fresh), Decimals(row.targets), DecimalOf(row.retry));
    ASSERT_EQ(answers.size(), row.targets.size());
    if (!row.lines.empty()) {
        EXPECT_EQ(answers, row.lines);
    }
    for (std::size_t index = 0; index < answers.size(); ++index) {
        const std::string& target = row.targets[index];
        const int lines = answers[index];
        const std::optional<int> within = RetrySign(row.fresh, lines, row.retry, target);
        ASSERT_TRUE(within) << "too close for the reference at " << target;
        EXPECT_LE(*within, 0) << lines << " lines block above " << target;
        if (lines > 1) {
            EXPECT_EQ(RetrySign(row.fresh, lines - 1, row.retry, target), 1)
                << lines - 1 << " lines already meet " << target;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reference, RetryLeastLines,
    testing::Values(
        LinesCase{"plain_example", "100", {"0.01"}, "0", {117}},
        LinesCase{"half_the_blocked_retry", "100", {"0.01"}, "0.5", {118}},
        LinesCase{"default_targets", "9", DefaultTargets, "0.4", {}},
        LinesCase{"every_caller_retries", "50", {"0.000000001", "0.01", "0.5", "0.999"}, "1", {}},
        LinesCase{"nearly_every_caller", "50", {"0.01", "0.5", "0.999"}, "0.999999", {}},
        LinesCase{"small_share", "1000", {"0.001", "0.02"}, "0.01", {}},
        LinesCase{"least_traffic", "0.000001", {"0.000000001", "0.5"}, "0.9", {}},
        LinesCase{"thirty_digit_traffic", "987.654321098765432109876543210", {"0.01"}, "0.35", {}},
        LinesCase{"large_group", "9000", {"0.001", "0.1"}, "0.3", {}}),
    CaseName());

// A share of zero is no retries at all: the same answers, line by line.
TEST(RetryShareZero, AnswersAsWithout) {
    const Decimal zero = DecimalOf("0");
    const std::vector<Decimal> targets = Decimals(DefaultTargets);
    for (const char* traffic : {"0.000001", "9", "100", "9876.5"})
        EXPECT_EQ(LeastLines(DecimalOf(traffic), targets, zero),
                  LeastLines(DecimalOf(traffic), targets))
            << traffic;
    std::vector<std::vector<std::uint64_t>> with;
    std::vector<std::vector<std::uint64_t>> without;
    TrafficTable(
        1, 60, targets, 1000,
        [&](int, const std::vector<std::uint64_t>& steps) { with.push_back(steps); }, zero);
    TrafficTable(1, 60, targets, 1000,
                 [&](int, const std::vector<std::uint64_t>& steps) { without.push_back(steps); });
    EXPECT_EQ(with, without);
}

// A fresh traffic given as a quotient of decimals, as a busy hour's offered
// traffic is, answers as the same value typed: its denominator goes into
// the offered traffic at each target with or without retries.
TEST(RetryQuotientTraffic, AnswersAsTheSameValueTyped) {
    const std::vector<Decimal> targets = Decimals(DefaultTargets);
    const std::vector<std::array<const char*, 3>> values = {{"7", "4", "1.75"},
                                                            {"1", "8", "0.125"},
                                                            {"123456789", "1000", "123456.789"},
                                                            {"0.9", "0.00009", "10000"}};
    for (const auto& [numerator, denominator, typed] : values)
        for (const char* retry : {"0", "0.5", "1"})
            EXPECT_EQ(LeastLines(DecimalQuotient(DecimalOf(numerator), DecimalOf(denominator)),
                                 targets, DecimalOf(retry)),
                      LeastLines(DecimalOf(typed), targets, DecimalOf(retry)))
                << numerator << " / " << denominator << " at " << retry;
}

struct TableCase {
    const char* name;
    int firstLines;
    int lastLines;
    std::vector<std::string> targets;
    std::uint64_t stepUnits;
    const char* retry;
};

class RetryTrafficTable : public testing::TestWithParam<TableCase> {};

// Each cell is the largest multiple of the step whose blocking per attempt
// meets the target: the next multiple does not.
TEST_P(RetryTrafficTable, CellsMeetTheirRule) {
    const TableCase& row = GetParam();
    const std::vector<Decimal> targets = Decimals(row.targets);
    int expectedLines = row.firstLines;
    TrafficTable(
        row.firstLines, row.lastLines, targets, row.stepUnits,
        [&](int lines, const std::vector<std::uint64_t>& steps) {
            EXPECT_EQ(lines, expectedLines++);
            for (std::size_t index = 0; index < steps.size(); ++index) {
                const std::string& target = row.targets[index];
                const std::string cell = UnitsText(steps[index] * row.stepUnits);
                const std::string where =
                    std::to_string(lines) + " lines at " + target + ": " + cell;
                if (steps[index] > 0) {
                    const std::optional<int> within = RetrySign(cell, lines, row.retry, target);
                    ASSERT_TRUE(within) << where << " too close for the reference";
                    EXPECT_LE(*within, 0) << where << " blocks above the target";
                }
                const std::string next = UnitsText((steps[index] + 1) * row.stepUnits);
                EXPECT_EQ(RetrySign(next, lines, row.retry, target), 1)
                    << where << ": " << next << " still meets the target";
            }
        },
        DecimalOf(row.retry));
    EXPECT_EQ(expectedLines, row.lastLines + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, RetryTrafficTable,
    testing::Values(TableCase{"default_targets", 1, 24, DefaultTargets, 1000, "0.5"},
                    TableCase{"every_caller_retries", 1, 12, {"0.01", "0.5", "0.999"}, 1000, "1"},
                    TableCase{"nearly_every_caller", 40, 42, {"0.001", "0.3"}, 1, "0.999999"},
                    TableCase{"coarse_step", 100, 103, {"0.02"}, 7500000, "0.25"},
                    TableCase{"large_group", 2000, 2001, {"0.01", "0.5"}, 1000, "0.7"}),
    CaseName());

} // namespace
