/*
 * Checks the figures that accompany an answer about traffic, blocking and lines, and the blocking
 * curve by line count. Each case hands CheckAnswer the unknown quantity, three texts and a decimal
 * separator, then compares the named figures it returns, in order, with rows of expected text.
 * Those rows cover the blocking around the answer followed by carried traffic, lost traffic and
 * occupancy. A separate test pins two points of BlockingCurve numerically, which also fixes how
 * its positions map to line counts.
 */
#include "calc/requests/answer_check.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;

using Figures = std::vector<std::pair<std::string, std::string>>;

// The texts are traffic, blocking and lines in that order, whichever of them is the unknown; the
// answer stands in its own place among them.
struct CheckCase {
    const char* name;
    Quantity unknown;
    std::array<std::string, 3> texts;
    char separator;
    Figures figures;
};

class CheckAnswerTest : public testing::TestWithParam<CheckCase> {};

// Every value against the exact recurrence in rational arithmetic, rounded
// to five significant digits.
TEST_P(CheckAnswerTest, FiguresAsPrinted) {
    const CheckCase& row = GetParam();
    const AnswerCheck check = CheckAnswer(row.unknown, row.texts, {row.separator});
    // Names and values are copied into pairs so that one comparison covers the wording, the
    // digits, the order and the number of figures.
    Figures figures;
    for (const CheckFigure& figure : check.figures)
        figures.emplace_back(figure.name, figure.value);
    EXPECT_EQ(figures, row.figures);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CheckAnswerTest,
    testing::Values(CheckCase{"LinesAnswer",
                              Quantity::Lines,
                              {"9", "0.05", "14"},
                              '.',
                              {{"blocking with 13 lines", "0.054393"},
                               {"blocking with 14 lines", "0.033785"},
                               {"blocking with 15 lines", "0.019868"},
                               {"carried traffic in erlangs", "8.6959"},
                               {"lost traffic in erlangs", "0.30407"},
                               {"mean occupancy per line", "0.62114"}}},
                    CheckCase{"BlockingAnswerWithComma",
                              Quantity::Blocking,
                              {"9", "0,034", "14"},
                              ',',
                              {{"blocking with 13 lines", "0,054393"},
                               {"blocking with 14 lines", "0,033785"},
                               {"blocking with 15 lines", "0,019868"},
                               {"carried traffic in erlangs", "8,6959"},
                               {"lost traffic in erlangs", "0,30407"},
                               {"mean occupancy per line", "0,62114"}}},
                    // The answer and the next grid value straddle the target.
                    CheckCase{"TrafficAnswer",
                              Quantity::Erlang,
                              {"9.700", "0.05", "14"},
                              '.',
                              {{"blocking at 9.700 erlangs", "0.049281"},
                               {"blocking at 9.750 erlangs", "0.050502"},
                               {"carried traffic in erlangs", "9.2220"},
                               {"lost traffic in erlangs", "0.47803"},
                               {"mean occupancy per line", "0.65871"}}},
                    // No line count below one line.
                    CheckCase{"OneLine",
                              Quantity::Lines,
                              {"5", "0.9", "1"},
                              '.',
                              {{"blocking with 1 line", "0.83333"},
                               {"blocking with 2 lines", "0.67568"},
                               {"carried traffic in erlangs", "0.83333"},
                               {"lost traffic in erlangs", "4.1667"},
                               {"mean occupancy per line", "0.83333"}}},
                    // Far below the request's 0.0001 cut-off, still with its digits.
                    CheckCase{"TinyBlockingInExponentForm",
                              Quantity::Blocking,
                              {"0,1", "0,000", "5"},
                              ',',
                              {{"blocking with 4 lines", "3,7702e-06"},
                               {"blocking with 5 lines", "7,5403e-08"},
                               {"blocking with 6 lines", "1,2567e-09"},
                               {"carried traffic in erlangs", "0,10000"},
                               {"lost traffic in erlangs", "7,5403e-09"},
                               {"mean occupancy per line", "0,020000"}}}),
    CaseName());

// The curve starts at one line, so position n - 1 holds the blocking for n lines. Position 0 is 9
// / (1 + 9) = 0.9, and position 13 is the 14 lines whose blocking the cases above print as
// 0.033785.
TEST(BlockingCurve, FollowsTheRecurrenceFromOneLine) {
    const std::vector<long double> curve = BlockingCurve(9, 15);
    ASSERT_EQ(curve.size(), 15u);
    EXPECT_NEAR(double(curve[0]), 0.9, 1e-15);
    EXPECT_NEAR(double(curve[13]), 0.033785400237487918, 1e-16);
}

} // namespace
} // namespace trunkwise
