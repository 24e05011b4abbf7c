// The cells of Erlang B tables, checked as the text a front prints: each
// cell is the answer of its rule, whatever the rows above it guessed, from
// the published figures to ties and to near ties closer than any binary
// format tells apart.
#include "calc/tables/erlang_table.h"

#include "calc/numbers/exact_decimal.h"
#include "calc/tables/table_request.h"
#include "table_rows.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::testing;

// One cell: lines, one target, a step, and the text it must print.
struct TrafficCell {
    const char* name;
    const char* lines;
    const char* target;
    const char* step;
    const char* cell;
};

class TrafficCells : public ::testing::TestWithParam<TrafficCell> {};

TEST_P(TrafficCells, PrintTheLargestMultipleWithinTheTarget) {
    const TrafficCell& c = GetParam();
    const auto rows = Rows(Traffic(c.lines, {c.target}, c.step));
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].key, c.lines);
    EXPECT_EQ(rows[1].cells, std::vector<std::string>{c.cell});
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrafficCells,
    ::testing::Values(
        // Published tables give 8.1080, 9.6516 and 12.4613 erlangs.
        TrafficCell{"Fifteen_OnePercent", "15", "0.01", "0.001", "8.108"},
        TrafficCell{"Seventeen_OnePercent", "17", "0.01", "0.001", "9.651"},
        TrafficCell{"Seventeen_FivePercent", "17", "0.05", "0.001", "12.461"},
        // Below 0.0001 the window's ErlangB answers 0; a table must not.
        TrafficCell{"Ten_OneIn100000", "10", "0.00001", "0.001", "1.696"},
        TrafficCell{"Twelve_OneInAMillion", "12", "0.000001", "0.001", "1.971"},
        TrafficCell{"Large_OneInAMillion", "2510", "0.000001", "0.001", "2303.596"},
        // The window's grid, and the window's answer on it.
        TrafficCell{"WindowGrid", "14", "0.05", "0.05", "9.700"},
        TrafficCell{"DefaultStepOneLine", "1", "0.001", "0.001", "0.001"},
        // A cell once formed from a running sum rounded past the exact answer:
        // 68.907773 blocks 0.90000000005.
        TrafficCell{"SevenLinesNearNinetyPercent", "7", "0.9", "0.000001", "68.907772"},
        // And once short of it: 2762.164 blocks below 0.005.
        TrafficCell{"RunningSumDrift", "2818", "0.005", "0.001", "2762.164"},
        TrafficCell{"StepOfFourDecimalsNearOne", "10000", "0.999", "0.0018", "9999998.9982"},
        TrafficCell{"EveryDecimalOfTheStep", "1000", "0.5", "999.9999", "999.9999"},
        TrafficCell{"NoMultipleWithinTheTarget", "3", "0.001", "0.3", "0.000"},
        // Exact ties: the blocking at the cell is the target itself, which
        // "at most" takes in. One line blocks A / (1 + A), three lines at 1
        // erlang block 1/16.
        TrafficCell{"TieOneLineHalf", "1", "0.5", "0.1", "1.000"},
        TrafficCell{"TieThreeLines", "3", "0.0625", "0.000001", "1.000000"},
        TrafficCell{"TieOneLineNearOne", "1", "0.95", "0.000001", "19.000000"},
        TrafficCell{"TieAtTheWindowLimit", "1", "0.999", "0.001", "999.000"}),
    CaseName());

// A row below the first starts from a guess taken from the rows above and
// tries a few pairs of neighbouring multiples around it; where they leave
// the boundary open, more than one multiple between the last known within
// and the first known beyond, or none known beyond, a gallop and bisection
// in exact comparisons finish the cell. These rows are the last of their
// tables and their cells lie beyond what the pairs settled.
struct LaterRow {
    const char* name;
    const char* lines;
    const char* target;
    const char* step;
    const char* cell;
};

class CellsThePairsLeaveOpen : public ::testing::TestWithParam<LaterRow> {};

TEST_P(CellsThePairsLeaveOpen, AreFinishedExactly) {
    const LaterRow& c = GetParam();
    const auto rows = Rows(Traffic(c.lines, {c.target}, c.step));
    EXPECT_EQ(rows.back().cells, std::vector<std::string>{c.cell}) << rows.back().key << " lines";
}

INSTANTIATE_TEST_SUITE_P(Table, CellsThePairsLeaveOpen,
                         ::testing::Values(
                             // Row 2 guesses row 1's 0.02 erlangs, and every pair stays within.
                             LaterRow{"NoneKnownBeyond", "1-2", "0.001", "0.001", "0.045"},
                             // Row 4's pairs end with 0.869417 within and 0.918777 beyond.
                             LaterRow{"NextMultipleOpen", "1-4", "0.01", "0.000001", "0.869418"},
                             // And with 1.092257 within and 1.156628 beyond.
                             LaterRow{"ThreeMultiplesAboveTheLastWithin", "1-4", "0.02", "0.000001",
                                      "1.092260"}),
                         CaseName());

// The guesses a row takes from the rows above only decide its time: each
// row of a long table is what a table of that row alone gives.
TEST(TrafficTable, RowsAreTheAnswersOfTheirOwn) {
    for (const char* step : {"0.001", "0.05", "0.000001"}) {
        const auto whole = Rows(Traffic("1-300", TableOptions().blocking, step));
        for (std::size_t row = 1; row < whole.size(); row += 7) {
            const auto alone = Rows(Traffic(whole[row].key, TableOptions().blocking, step));
            ASSERT_EQ(alone[1].cells, whole[row].cells)
                << whole[row].key << " lines, step " << step;
        }
    }
    const std::vector<std::string> loose{"0.3", "0.9", "0.999"};
    const auto whole = Rows(Traffic("2990-3010", loose, "0.01"));
    for (std::size_t row = 1; row < whole.size(); ++row)
        ASSERT_EQ(Rows(Traffic(whole[row].key, loose, "0.01"))[1].cells, whole[row].cells)
            << whole[row].key << " lines";
}

// FIRST-LAST/STEP: every STEP-th count from FIRST, LAST only where a step
// lands on it; each row the row of its count in the table of every count.
TEST(TrafficTable, LineStepsKeepEveryStepthRow) {
    struct Range {
        const char* text;
        std::vector<std::string> keys;
    };
    const std::vector<std::string> targets{"0.001", "0.01", "0.5"};
    const auto every = Rows(Traffic("1-60", targets, ""));
    for (const Range& range :
         {Range{"10-50/10", {"10", "20", "30", "40", "50"}}, Range{"1-10/4", {"1", "5", "9"}},
          Range{"7-7/3", {"7"}}, Range{"5-9/1", {"5", "6", "7", "8", "9"}},
          Range{"3-60/100", {"3"}}, Range{" 2 - 60 / 2e1 ", {"2", "22", "42"}}}) {
        SCOPED_TRACE(range.text);
        const TableRequest request(Traffic(range.text, targets, ""), '.', '.');
        EXPECT_EQ(request.RowCount(), range.keys.size());
        std::vector<TableRow> rows;
        request.Rows([&](const TableRow& row) { rows.push_back(row); });
        ASSERT_EQ(rows.size(), range.keys.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            EXPECT_EQ(rows[index].key, range.keys[index]);
            EXPECT_EQ(rows[index].cells, every[std::stoul(range.keys[index])].cells);
        }
    }
    // Rows far apart still start each search from the row above.
    const auto far = Rows(Traffic("100-10000/1650", {"0.01", "0.2"}, "0.01"));
    ASSERT_EQ(far.size(), 8U);
    for (std::size_t row = 1; row < far.size(); ++row)
        EXPECT_EQ(Rows(Traffic(far[row].key, {"0.01", "0.2"}, "0.01"))[1].cells, far[row].cells)
            << far[row].key;
}

// The worst rows that the bound on typed decimals lets through: every
// cell's blocking lies within about 3e-30 of its target, closer than
// binary128 can tell, so each is settled past it, between bounds of a few
// limbs (in whole numbers where they could not tell), at about 10,000
// lines. Made in Python: each target is an exact blocking rounded to 30
// decimals, and each cell's rule was then decided exactly with fractions,
// as N(n) t >= p^n d where A = p/q, t/d is the target, N(0) = 1 and
// N(k) = p^k + k q N(k-1). Printed with a comma, as a German user reads them.

// One traffic's ties, in no order of their line counts, on either side of
// their targets: the pass up the recurrence that the row shares must compare
// each at its own line count.
TEST(WorstRows, ReverseRowOfNearTies) {
    const auto rows =
        Rows(Reverse({"9972.81537639710321152591975287"},
                     {"0.013315799194599418453640151575", "0.006304520067866316493779908297",
                      "0.015847419751075077188386223125", "0.009248347364124383367905673817",
                      "0.016091055266422803808567906984", "0.013162001522758303380622487465",
                      "0.011878236732222463316414776583", "0.014014666109759316278988967086",
                      "0.015524146718058562664706449212", "0.013625055610037771031818306104"}),
             '.', ',');
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[1].key, "9972,81537639710321152591975287");
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"9898", "10001", "9865", "9954", "9862",
                                                       "9900", "9916", "9888", "9869", "9893"}));
}

// Each column's tie is a multiple of the step on 10,000 lines, from 100,000
// to 10 million erlangs; the rows above lead the last one's searches to its
// ties by guesses, in pairs that may ask for one multiple twice.
TEST(WorstRows, ForwardRowsOfNearTies) {
    const auto rows =
        Rows(Traffic("9998-10000",
                     {"0.899988250908647844833132519558", "0.949996649632630596980223414117",
                      "0.969998588305508088030042780179", "0.979999828868904379032539942404",
                      "0.989999984290585276664610689577", "0.992999999090707875904630463479",
                      "0.994999974325977279546100154944", "0.996999996869298487669047394539",
                      "0.998000000230166696143735002620", "0.998999998596520220457929913114"},
                     "0.001737"),
             '.', ',');
    const std::vector<std::vector<std::string>> expected{
        {"9998", "99967,143096", "199945,548900", "333249,953328", "499894,700526", "999797,419044",
         "1428284,520297", "1999588,727322", "3332662,184223", "4998999,572091", "9997984,966788"},
        {"9999", "99977,141268", "199965,546981", "333283,284621", "499944,700071", "999897,418134",
         "1428427,378125", "1999788,725502", "3332995,517997", "4999499,572752", "9998984,964636"},
        {"10000", "99987,141177", "199985,545062", "333316,617651", "499994,699616",
         "999997,418961", "1428570,234216", "1999988,725419", "3333328,851771", "4999999,573413",
         "9999984,962484"}};
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t index = 0; index < expected.size(); ++index) {
        std::vector<std::string> printed{rows[index + 1].key};
        printed.insert(printed.end(), rows[index + 1].cells.begin(), rows[index + 1].cells.end());
        EXPECT_EQ(printed, expected[index]);
    }
}

struct LinesCell {
    const char* name;
    const char* traffic;
    const char* target;
    const char* lines;
};

class LinesCells : public ::testing::TestWithParam<LinesCell> {};

TEST_P(LinesCells, PrintTheSmallestLineCountWithinTheTarget) {
    const LinesCell& c = GetParam();
    TableOptions options;
    options.linesFor = {c.traffic};
    options.blocking = {c.target};
    const auto rows = Rows(options);
    EXPECT_EQ(rows[0].key, "erlangs");
    EXPECT_EQ(rows[1].key, c.traffic);
    EXPECT_EQ(rows[1].cells, std::vector<std::string>{c.lines});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinesCells,
    ::testing::Values(LinesCell{"Ten_TwoPercent", "10", "0.02", "17"},
                      LinesCell{"ThirteenHalf_OnePercent", "13.5", "0.01", "22"},
                      LinesCell{"Nine_FivePercent", "9", "0.05", "14"},
                      LinesCell{"SmallTargetNeedsMoreLines", "50", "0.00001", "82"},
                      // One line at one erlang blocks exactly a half.
                      LinesCell{"Tie", "1", "0.5", "1"},
                      LinesCell{"TinyTraffic", "0.0000001", "0.001", "1"},
                      LinesCell{"LargestTrafficTinyTarget", "10000", "0.000000001", "10556"},
                      LinesCell{"LargestTrafficLowestTarget", "10000", "1e-30", "11148"}),
    CaseName());

// The finest step grows with the square of the rows' reach; near 1 it is
// what keeps the slow comparisons rare.
TEST(FinestStepUnitsFor, CoarsensOnlyWhereTheReachIsLarge) {
    EXPECT_EQ(FinestStepUnitsFor(180, DecimalOf("0.1")), 1U);
    EXPECT_EQ(FinestStepUnitsFor(10000, DecimalOf("0.5")), 1U);
    EXPECT_EQ(FinestStepUnitsFor(10000, DecimalOf("0.96")), 2U);
    EXPECT_EQ(FinestStepUnitsFor(10000, DecimalOf("0.999")), 1735U);
}

} // namespace
