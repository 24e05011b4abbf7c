// The gallop and bisection on a question that holds up to an answer and
// fails beyond it, with the questions counted: a table cell whose probes left
// a gap of two multiples asks exactly the one in between.
#include "calc/erlang/last_holding.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

struct Search {
    const char* name;
    std::uint64_t low;
    std::optional<std::uint64_t> high;
    std::uint64_t answer;
    std::vector<std::uint64_t> asked;
};

class LastHoldingSearches : public ::testing::TestWithParam<Search> {};

TEST_P(LastHoldingSearches, FindTheAnswerAskingOnlyInsideTheGap) {
    const Search& c = GetParam();
    std::vector<std::uint64_t> asked;
    const std::uint64_t found = trunkwise::LastHolding(c.low, c.high, [&](std::uint64_t index) {
        asked.push_back(index);
        return index <= c.answer;
    });
    EXPECT_EQ(found, c.answer);
    EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, LastHoldingSearches,
    ::testing::Values(Search{"GapOfTwoHolds", 40, 42, 41, {41}},
                      Search{"GapOfTwoFails", 40, 42, 40, {41}},
                      Search{"GapOfOneAsksNothing", 40, 41, 40, {}},
                      Search{"GallopThenBisect", 40, std::nullopt, 45, {41, 43, 47, 45, 46}},
                      Search{"FailsAtOnce", 40, std::nullopt, 40, {41}}),
    CaseName());

} // namespace
