#include "calc/erlang_table.h"

#include "calc/number_text.h"
#include "calc/traffic_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace trunkwise;

const TFormatSettings Point{'.'};
const std::vector<double> ClassicTargets{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1};
constexpr GridSpacing FineGrid{0.001, 0.001L};

std::string TrafficText(Extended traffic) {
    return FloatToStrF(traffic, 3, Point);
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

TEST(TrafficTable, EveryCellIsTheSingleRequestAnswer) {
    const auto table = TrafficTable(1, 180, ClassicTargets);
    ASSERT_EQ(table.size(), 180U);
    for (std::size_t row = 0; row < table.size(); ++row)
        for (std::size_t column = 0; column < ClassicTargets.size(); ++column)
            ASSERT_EQ(table[row][column], TrafficSearch(double(row + 1), ClassicTargets[column]))
                << row + 1 << " lines at " << ClassicTargets[column];
}

TEST(TrafficTable, LargeLineCountsMatchTheSingleSearch) {
    const std::vector<double> targets{0.001, 0.01, 0.1};
    const auto table = TrafficTable(2990, 3010, targets);
    for (std::size_t row = 0; row < table.size(); ++row)
        for (std::size_t column = 0; column < targets.size(); ++column)
            ASSERT_EQ(table[row][column], TrafficSearch(2990.0 + double(row), targets[column]));
}

TEST(TrafficTable, ReportsProgressRowByRow) {
    std::vector<std::size_t> done;
    TrafficTable(5, 9, {0.01}, TrafficGridSpacing, [&](std::size_t rows, std::size_t total) {
        EXPECT_EQ(total, 5U);
        done.push_back(rows);
    });
    EXPECT_EQ(done, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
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

void PrintTo(const PublishedTraffic& c, std::ostream* os) {
    *os << c.name;
}

class PublishedTrafficValues : public ::testing::TestWithParam<PublishedTraffic> {};

TEST_P(PublishedTrafficValues, OnTheFineGrid) {
    const PublishedTraffic& c = GetParam();
    const auto table = TrafficTable(c.lines, c.lines, {c.blocking}, FineGrid);
    EXPECT_EQ(TrafficText(table[0][0]), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PublishedTrafficValues,
    ::testing::Values(PublishedTraffic{"Fifteen_OnePercent", 15, 0.01, "8.108"},
                      PublishedTraffic{"Seventeen_OnePercent", 17, 0.01, "9.651"},
                      PublishedTraffic{"Seventeen_FivePercent", 17, 0.05, "12.461"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PublishedLines {
    const char* name;
    double traffic;
    double blocking;
    double lines;
};

void PrintTo(const PublishedLines& c, std::ostream* os) {
    *os << c.name;
}

class PublishedLineCounts : public ::testing::TestWithParam<PublishedLines> {};

TEST_P(PublishedLineCounts, InTheReverseTable) {
    const PublishedLines& c = GetParam();
    EXPECT_EQ(LinesTable({c.traffic}, {c.blocking})[0][0], c.lines);
}

INSTANTIATE_TEST_SUITE_P(Table, PublishedLineCounts,
                         ::testing::Values(PublishedLines{"Ten_TwoPercent", 10, 0.02, 17},
                                           PublishedLines{"ThirteenHalf_OnePercent", 13.5, 0.01,
                                                          22},
                                           PublishedLines{"Nine_FivePercent", 9, 0.05, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
