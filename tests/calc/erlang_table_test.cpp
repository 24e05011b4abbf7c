#include "calc/erlang_table.h"

#include "calc/number_text.h"
#include "calc/traffic_search.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

const TFormatSettings Point{'.'};
const std::vector<double> ClassicTargets{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1};
constexpr GridSpacing FineGrid{0.001, 0.001L};

std::string TrafficText(Extended traffic) {
    return FloatToStrF(traffic, 3, Point);
}

std::vector<std::vector<Extended>> TrafficRows(int first, int last,
                                               const std::vector<double>& targets,
                                               GridSpacing spacing = TrafficGridSpacing) {
    std::vector<std::vector<Extended>> rows;
    TrafficTable(first, last, targets, spacing,
                 [&](const std::vector<Extended>& cells) { rows.push_back(cells); });
    return rows;
}

std::vector<std::vector<int>> LinesRows(const std::vector<double>& traffics,
                                        const std::vector<double>& targets) {
    std::vector<std::vector<int>> rows;
    LinesTable(traffics, targets, [&](const std::vector<int>& cells) { rows.push_back(cells); });
    return rows;
}

// A hint is checked, never trusted: any hint gives the answer of no hint.
TEST(TrafficSearcher, AnyHintGivesTheSameAnswer) {
    TrafficSearcher searcher;
    for (double lines : {1.0, 7.0, 42.0, 180.0}) {
        for (double blocking : {0.001, 0.05, 0.9}) {
            const auto plain = searcher.Search(lines, blocking);
            for (std::int64_t hint :
                 {std::int64_t{0}, plain.lastBelow - 3, plain.lastBelow, plain.lastBelow + 1,
                  plain.lastBelow + 50, 2 * plain.lastBelow, std::int64_t{5'000'000}}) {
                const auto hinted =
                    searcher.Search(lines, blocking, std::max<std::int64_t>(-1, hint));
                ASSERT_EQ(hinted.traffic, plain.traffic) << lines << " lines, hint " << hint;
                ASSERT_EQ(hinted.lastBelow, plain.lastBelow);
            }
        }
    }
}

// The tables' exact search likewise: a hint, right, close, wrong or far off,
// never moves the answer, on the window's grid or a fine one, for targets far
// below the window's and near 1.
TEST(ExactTrafficSearcher, AnyHintGivesTheSameAnswer) {
    for (GridSpacing spacing : {TrafficGridSpacing, FineGrid}) {
        ExactTrafficSearcher searcher(spacing);
        for (int lines : {1, 7, 42, 180, 2500}) {
            for (double blocking : {1e-9, 0.001, 0.05, 0.9, 0.999}) {
                const auto plain = searcher.Search(lines, blocking);
                for (std::int64_t hint :
                     {std::int64_t{0}, plain.lastBelow - 3, plain.lastBelow - 1, plain.lastBelow,
                      plain.lastBelow + 1, plain.lastBelow + 50, 2 * plain.lastBelow,
                      std::int64_t{5'000'000}}) {
                    const auto hinted =
                        searcher.Search(lines, blocking, std::max<std::int64_t>(-1, hint));
                    ASSERT_EQ(hinted.traffic, plain.traffic)
                        << lines << " lines at " << blocking << ", hint " << hint;
                    ASSERT_EQ(hinted.lastBelow, plain.lastBelow);
                }
            }
        }
    }
}

TEST(TrafficTable, EveryCellIsTheSingleRequestAnswer) {
    const auto table = TrafficRows(1, 180, ClassicTargets);
    ASSERT_EQ(table.size(), 180U);
    for (std::size_t row = 0; row < table.size(); ++row)
        for (std::size_t column = 0; column < ClassicTargets.size(); ++column)
            ASSERT_EQ(table[row][column], TrafficSearch(double(row + 1), ClassicTargets[column]))
                << row + 1 << " lines at " << ClassicTargets[column];
}

TEST(TrafficTable, LargeLineCountsMatchTheSingleSearch) {
    const std::vector<double> targets{0.001, 0.01, 0.1};
    const auto table = TrafficRows(2990, 3010, targets);
    for (std::size_t row = 0; row < table.size(); ++row)
        for (std::size_t column = 0; column < targets.size(); ++column)
            ASSERT_EQ(table[row][column], TrafficSearch(2990.0 + double(row), targets[column]));
}

TEST(TrafficTable, HandsOutOneRowPerLineCountInOrder) {
    const auto table = TrafficRows(5, 9, {0.01, 0.1});
    ASSERT_EQ(table.size(), 5U);
    for (std::size_t row = 0; row < table.size(); ++row)
        EXPECT_EQ(table[row][1], TrafficSearch(double(row + 5), 0.1)) << row + 5;
}

// Below 0.0001 the window's ErlangB answers 0, which once made every such
// target look like 0.0001. Published values (rounded down to the grid) and
// the line counts tables give for them.
struct SmallTarget {
    const char* name;
    int lines;
    double blocking;
    const char* traffic;
};

class SmallTargets : public ::testing::TestWithParam<SmallTarget> {};

TEST_P(SmallTargets, GetTheirOwnAnswerOnTheFineGrid) {
    const SmallTarget& c = GetParam();
    EXPECT_EQ(TrafficText(TrafficRows(c.lines, c.lines, {c.blocking}, FineGrid)[0][0]), c.traffic);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmallTargets,
    ::testing::Values(SmallTarget{"Ten_OneIn100000", 10, 0.00001, "1.696"},
                      SmallTarget{"Twelve_OneIn100000", 12, 0.00001, "2.494"},
                      SmallTarget{"Ten_OneInAMillion", 10, 0.000001, "1.294"},
                      SmallTarget{"Twelve_OneInAMillion", 12, 0.000001, "1.971"},
                      SmallTarget{"Large_OneInAMillion", 2510, 0.000001, "2303.596"}),
    CaseName());

TEST(LinesTable, SmallTargetsNeedMoreLines) {
    EXPECT_EQ(LinesRows({10, 50}, {0.00001}), (std::vector<std::vector<int>>{{27}, {82}}));
}

// Near 1 one line carries A/(1+A): at 0.999 the exact answer is just below
// 999 erlangs, and the cell may never pass it.
TEST(TrafficTable, OneLineNearOneStaysBelowTheExactAnswer) {
    const double target = 0.999;
    const Extended exact = static_cast<Extended>(target) / (1 - static_cast<Extended>(target));
    const Extended cell = TrafficRows(1, 1, {target})[0][0];
    EXPECT_LE(cell, exact);
    EXPECT_GT(cell, exact - 0.05L);
}

// Each limit is the finest step that keeps a table quick; the limit itself,
// as written, is accepted.
TEST(FinestStepFor, CoarsensOnlyWhereTheReachIsLarge) {
    EXPECT_EQ(FinestStepFor(180, 0.1), table_limits::FinestStep);
    EXPECT_EQ(FinestStepFor(10000, 0.5), table_limits::FinestStep);
    EXPECT_EQ(FinestStepFor(10000, 0.999), 0.0018);
    EXPECT_LE(FinestStepFor(10000, 0.999), TrafficGridSpacing.start);
}

// Published Erlang B tables give the traffic to four decimals. On a 0.001
// grid the answer is the largest grid value whose blocking stays below the
// target, so the published value rounded down to the grid.
struct PublishedTraffic {
    const char* name;
    int lines;
    double blocking;
    const char* text;
};

class PublishedTrafficValues : public ::testing::TestWithParam<PublishedTraffic> {};

TEST_P(PublishedTrafficValues, OnTheFineGrid) {
    const PublishedTraffic& c = GetParam();
    const auto table = TrafficRows(c.lines, c.lines, {c.blocking}, FineGrid);
    EXPECT_EQ(TrafficText(table[0][0]), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PublishedTrafficValues,
    ::testing::Values(PublishedTraffic{"Fifteen_OnePercent", 15, 0.01, "8.108"},
                      PublishedTraffic{"Seventeen_OnePercent", 17, 0.01, "9.651"},
                      PublishedTraffic{"Seventeen_FivePercent", 17, 0.05, "12.461"}),
    CaseName());

struct PublishedLines {
    const char* name;
    double traffic;
    double blocking;
    int lines;
};

class PublishedLineCounts : public ::testing::TestWithParam<PublishedLines> {};

TEST_P(PublishedLineCounts, InTheReverseTable) {
    const PublishedLines& c = GetParam();
    EXPECT_EQ(LinesRows({c.traffic}, {c.blocking})[0][0], c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, PublishedLineCounts,
                         ::testing::Values(PublishedLines{"Ten_TwoPercent", 10, 0.02, 17},
                                           PublishedLines{"ThirteenHalf_OnePercent", 13.5, 0.01,
                                                          22},
                                           PublishedLines{"Nine_FivePercent", 9, 0.05, 14}),
                         CaseName());

} // namespace
