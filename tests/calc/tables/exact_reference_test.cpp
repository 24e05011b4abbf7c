// Table cells against an exact reference: Erlang B from its defining sum,
// 1/B = sum over j of n!/(n-j)! / A^j, in whole numbers of any size, with the
// traffic, the step and the target as the exact decimals a table prints and
// reads. Every printed cell must meet its rule's three conditions.
#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/tables/table_request.h"
#include "tests/case_name.h"
#include "tests/erlang_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::reference;

// The reference's sign where it can tell: a large group's cell too close to
// its target for 60 digits fails the test instead of passing either way.
int TrustedSign(const std::string& traffic, int lines, const std::string& target) {
    const int sign = ReferenceSign(traffic, lines, target);
    if (lines > 300) {
        EXPECT_NE(sign, 0) << traffic << " erlangs on " << lines << " lines is too close to "
                           << target << " for the reference";
    }
    return sign;
}

// The three conditions: a multiple of the step, within the target, and the
// next multiple beyond it.
void ExpectTrafficRule(const std::string& lines, const std::string& target,
                       const std::string& step) {
    TableOptions options;
    options.lines = lines;
    options.blocking = {target};
    options.step = step;
    std::string cell;
    try {
        TableRequest(options, '.', '.').Rows([&](const TableRow& row) { cell = row.cells.at(0); });
    } catch (const RequestRefused&) {
        return; // a step too fine for this reach
    }
    const int n = std::stoi(lines);
    const std::string where = lines + " lines at " + target + ", step " + step + ": " + cell;
    EXPECT_TRUE(IsMultiple(cell, step)) << where;
    EXPECT_LE(TrustedSign(cell, n, target), 0) << where << " blocks above the target";
    EXPECT_GT(TrustedSign(Sum(cell, step), n, target), 0)
        << where << ": one step more still blocks within the target";
}

struct Sample {
    int lines;
    std::string target;
};

std::vector<Sample> Samples(int count, int mostLines, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> logTarget(std::log(1e-9), std::log(0.999));
    std::uniform_real_distribution<double> logLines(0, std::log(mostLines + 0.5));
    std::uniform_int_distribution<int> digits(1, 7);
    // The lowest target, 1e-30, as the reference reads a decimal.
    const std::string lowest = "0." + std::string(29, '0') + "1";
    std::vector<Sample> samples{
        {1, lowest},         {1, "0.000000001"},         {1, "0.999"},
        {mostLines, lowest}, {mostLines, "0.000000001"}, {mostLines, "0.999"}};
    while (static_cast<int>(samples.size()) < count) {
        const double target = std::min(0.999, std::max(1e-9, std::exp(logTarget(random))));
        samples.push_back(
            {static_cast<int>(std::exp(logLines(random))), PlainDecimal(target, digits(random))});
    }
    return samples;
}

struct Grid {
    const char* name;
    const char* step;
    int mostLines;
};

class TrafficCellsAgainstReference : public ::testing::TestWithParam<Grid> {};

TEST_P(TrafficCellsAgainstReference, MeetTheirRule) {
    const Grid& grid = GetParam();
    for (const Sample& sample : Samples(24, grid.mostLines, 20261216))
        ExpectTrafficRule(std::to_string(sample.lines), sample.target, grid.step);
}

INSTANTIATE_TEST_SUITE_P(Samples, TrafficCellsAgainstReference,
                         ::testing::Values(Grid{"WindowGrid", "0.05", 10000},
                                           Grid{"Thousandth", "0.001", 10000},
                                           Grid{"Millionth", "0.000001", 2000},
                                           Grid{"FourDecimals", "0.0018", 10000},
                                           Grid{"Coarse", "7.5", 10000}),
                         CaseName());

// Exact ties in rational arithmetic: the blocking at the cell is the target.
TEST(TrafficCellsAgainstReference, TiesMeetTheirRule) {
    ASSERT_EQ(ReferenceSign("1", 1, "0.5"), 0);
    ASSERT_EQ(ReferenceSign("1", 3, "0.0625"), 0);
    ASSERT_EQ(ReferenceSign("19", 1, "0.95"), 0);
    ExpectTrafficRule("1", "0.5", "0.1");
    ExpectTrafficRule("3", "0.0625", "0.000001");
    ExpectTrafficRule("1", "0.95", "0.000001");
    ExpectTrafficRule("1", "0.999", "0.001");
}

// The reverse table: the line count reaches the target, one line fewer does not.
TEST(LineCellsAgainstReference, AreTheExactAnswer) {
    std::mt19937 random(1216);
    std::uniform_real_distribution<double> logTraffic(std::log(0.001), std::log(10000.0));
    std::vector<Sample> samples = Samples(60, 2, 1216);
    samples.push_back({0, "0.5"});
    for (const Sample& sample : samples) {
        const std::string traffic =
            sample.lines == 0 ? "1" : PlainDecimal(std::exp(logTraffic(random)), 6);
        TableOptions options;
        options.linesFor = {traffic};
        options.blocking = {sample.target};
        int lines = 0;
        TableRequest(options, '.', '.').Rows([&](const TableRow& row) {
            lines = std::stoi(row.cells.at(0));
        });
        EXPECT_LE(TrustedSign(traffic, lines, sample.target), 0)
            << traffic << " at " << sample.target;
        if (lines > 1) {
            EXPECT_GT(TrustedSign(traffic, lines - 1, sample.target), 0)
                << traffic << " at " << sample.target;
        }
    }
}

// The blocking's exact digits, cut to a given number of decimals, rounded
// down and up: targets as close to the blocking as each format's error bound
// and closer, so each comparison in turn must settle what the one before it
// could not, the whole-number one included.
struct CloseCall {
    const char* name;
    const char* traffic;
    int lines;
};

class CloseCalls : public ::testing::TestWithParam<CloseCall> {};

TEST_P(CloseCalls, AreSettledAtEveryPrecision) {
    const CloseCall& c = GetParam();
    const Exact erlangs = ExactOf(c.traffic);
    Integer term = pow(erlangs.numerator, static_cast<unsigned>(c.lines));
    const Integer power = term;
    Integer sum = term;
    for (int j = 1; j <= c.lines; ++j) {
        term = term / erlangs.numerator * (c.lines - j + 1) * erlangs.denominator;
        sum += term;
    }
    for (int decimals : {8, 12, 15, 17, 19, 21, 25, 30, 34, 40, 60}) {
        Integer scale = 1;
        for (int i = 0; i < decimals; ++i)
            scale *= 10;
        const Integer below = power * scale / sum;
        for (const Integer& digits : {below, Integer(below + 1)}) {
            std::string text = digits.str();
            text.insert(
                0, std::size_t(decimals) + 1 - std::min(text.size(), std::size_t(decimals) + 1),
                '0');
            text.insert(text.size() - std::size_t(decimals), ".");
            const Integer beyond = power * scale;
            const Integer reached = sum * digits;
            const int expected = beyond > reached ? 1 : beyond < reached ? -1 : 0;
            ASSERT_NE(expected, 0) << text;
            EXPECT_EQ(CompareBlocking(DecimalOf(c.traffic), c.lines, DecimalOf(text)), expected)
                << c.traffic << " erlangs on " << c.lines << " lines against " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CloseCalls,
                         ::testing::Values(CloseCall{"Fifty", "55.55", 50},
                                           CloseCall{"ManyLinesNearOne", "463200.0123", 4632},
                                           CloseCall{"Thousand", "959.4", 1000}),
                         CaseName());

} // namespace
