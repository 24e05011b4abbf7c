// Table cells against an exact reference: the Erlang B recurrence in exact
// rational arithmetic on small groups, and on large ones carried to 60
// decimal digits, whose rounding over 10,000 steps stays far below any
// difference that doubles for traffic and target can show.
#include "calc/erlang_table.h"
#include "calc/exact_blocking.h"
#include "calc/traffic_grid.h"
#include "tests/case_name.h"

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_int.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using Wide = boost::multiprecision::number<boost::multiprecision::cpp_bin_float<60>,
                                           boost::multiprecision::et_off>;
using Rational = boost::multiprecision::cpp_rational;

// 1/B(n) = 1 + n/A * 1/B(n-1), from 1/B(0) = 1. B < target is 1/B > 1/target.
template <typename Number> int SignIn(double traffic, int lines, double target) {
    const Number erlangs = traffic;
    Number reciprocal = 1;
    for (int n = 1; n <= lines; ++n)
        reciprocal = 1 + reciprocal * n / erlangs;
    const Number goal = 1 / Number(target);
    return reciprocal > goal ? -1 : reciprocal < goal ? 1 : 0;
}

// The sign of B - target, as CompareBlocking gives it: exact up to 64 lines,
// where the rationals stay small, and to 60 digits beyond.
int ReferenceSign(double traffic, int lines, double target) {
    return lines <= 64 ? SignIn<Rational>(traffic, lines, target)
                       : SignIn<Wide>(traffic, lines, target);
}

// Targets spread evenly on a log scale over the accepted range, and line
// counts over 1 to 10,000, from a fixed seed so that a failure repeats.
struct Sample {
    int lines;
    double target;
};

std::vector<Sample> Samples(int count, int mostLines, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> logTarget(std::log(table_limits::LowestTarget),
                                                     std::log(table_limits::HighestTarget));
    std::uniform_real_distribution<double> logLines(0, std::log(mostLines + 0.5));
    std::vector<Sample> samples{{1, table_limits::LowestTarget},
                                {1, table_limits::HighestTarget},
                                {mostLines, table_limits::LowestTarget},
                                {mostLines, table_limits::HighestTarget}};
    while (static_cast<int>(samples.size()) < count)
        samples.push_back(
            {static_cast<int>(std::exp(logLines(random))), std::exp(logTarget(random))});
    return samples;
}

// A cell is the value one step below the first grid value that reaches the
// target: the grid value before it must be below the target, the one it
// steps back from at or above it.
void ExpectExactTrafficCell(int lines, double target, GridSpacing spacing) {
    std::vector<Extended> cells;
    TrafficTable(lines, lines, {target}, spacing,
                 [&](const std::vector<Extended>& row) { cells = row; });
    const Extended cell = cells.at(0);
    // The running sums drift from the multiples of the step: find the reached
    // index on the grid itself, the first whose value less a step is the cell.
    TrafficGrid grid(spacing);
    std::int64_t low = -1;
    auto reached = static_cast<std::int64_t>(2 * (cell / spacing.step) + 2);
    while (reached - low > 1) {
        const std::int64_t middle = low + (reached - low) / 2;
        (grid.Value(middle) - spacing.step < cell ? low : reached) = middle;
    }
    ASSERT_EQ(grid.Value(reached) - spacing.step, cell) << lines << " lines at " << target;
    EXPECT_GE(ReferenceSign(grid.Value(reached), lines, target), 0)
        << lines << " lines at " << target << ": grid value " << grid.Value(reached)
        << " is below the target, so the cell is too small";
    if (reached > 0) {
        EXPECT_LT(ReferenceSign(grid.Value(reached - 1), lines, target), 0)
            << lines << " lines at " << target << ": grid value " << grid.Value(reached - 1)
            << " reaches the target, so the cell is too large";
    }
}

struct Grid {
    const char* name;
    GridSpacing spacing;
    int mostLines;
};

class TrafficCellsAgainstReference : public ::testing::TestWithParam<Grid> {};

TEST_P(TrafficCellsAgainstReference, AreTheExactAnswer) {
    const Grid& grid = GetParam();
    for (const Sample& sample : Samples(40, grid.mostLines, 20261216)) {
        if (grid.spacing.start < FinestStepFor(sample.lines, sample.target))
            continue;
        ExpectExactTrafficCell(sample.lines, sample.target, grid.spacing);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, TrafficCellsAgainstReference,
    ::testing::Values(Grid{"WindowGrid", TrafficGridSpacing, table_limits::MostLines},
                      Grid{"Thousandth", {0.001, 0.001L}, table_limits::MostLines},
                      Grid{"Millionth", {0.000001, 0.000001L}, 2000},
                      Grid{"Coarse", {7.5, 7.5L}, table_limits::MostLines}),
    CaseName());

// The reverse table: the line count reaches the target, one line fewer does not.
TEST(LineCellsAgainstReference, AreTheExactAnswer) {
    std::mt19937 random(1216);
    std::uniform_real_distribution<double> logTraffic(std::log(0.001),
                                                      std::log(table_limits::MostTraffic));
    for (const Sample& sample : Samples(60, 2, 1216)) {
        const double traffic = std::exp(logTraffic(random));
        std::vector<int> cells;
        LinesTable({traffic}, {sample.target}, [&](const std::vector<int>& row) { cells = row; });
        const int lines = cells.at(0);
        EXPECT_LE(ReferenceSign(traffic, lines, sample.target), 0)
            << traffic << " at " << sample.target;
        if (lines > 1) {
            EXPECT_GT(ReferenceSign(traffic, lines - 1, sample.target), 0)
                << traffic << " at " << sample.target;
        }
    }
}

// Exact ties: one line offered 2^k - 1 erlangs blocks exactly 1 - 2^-k.
// A tie is not below the target, and reaches it.
TEST(CompareBlocking, ExactTiesAreTies) {
    for (int k = 1; k <= 9; ++k) {
        const double traffic = std::ldexp(1.0, k) - 1;
        const double target = 1 - std::ldexp(1.0, -k);
        ASSERT_EQ(ReferenceSign(traffic, 1, target), 0);
        EXPECT_EQ(CompareBlocking(traffic, 1, target), 0) << k;
        EXPECT_EQ(CompareBlocking(std::nextafter(traffic, 0.0), 1, target), -1) << k;
        EXPECT_EQ(CompareBlocking(std::nextafter(traffic, 1e9), 1, target), 1) << k;
    }
}

// Where extended cannot tell the sides apart, binary128 must: neighbours of
// the exact answer for a large group near 1, a band of many grid values.
TEST(CompareBlocking, SettlesCloseCallsNearOne) {
    const int lines = 10000;
    const double target = 0.999;
    int signs = 0;
    // The exact answer lies between 9999998.998999089 and the next double;
    // the extended bound alone leaves thousands of doubles either side open.
    double traffic = 9999998.998999089 - 30 * 0x1p-29;
    for (int step = 0; step < 60; ++step, traffic = std::nextafter(traffic, 1e9)) {
        const int sign = ReferenceSign(traffic, lines, target);
        ASSERT_EQ(CompareBlocking(traffic, lines, target), sign) << traffic;
        signs += sign;
    }
    EXPECT_LT(std::abs(signs), 60) << "both sides of the answer are met";
}

} // namespace
