#include "calc/calls/open_seizures.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace trunkwise {
namespace {

// Opens and closes keys at random, through the table's growth and the
// moves that closing makes, and checks every lookup against a plain map.
TEST(OpenSeizuresTest, FindsWhatIsOpenAndNothingElse) {
    OpenSeizures open;
    std::map<std::string, std::uint32_t> expected;
    std::mt19937 random(7);
    for (int step = 0; step < 60000; ++step) {
        const std::string key = std::to_string(random() % 5000) + "\x1fSIP/trunk";
        const auto known = expected.find(key);
        const std::int64_t found = open.Find(key);
        ASSERT_EQ(found, known == expected.end() ? -1 : std::int64_t(known->second)) << step;
        if (known == expected.end()) {
            const std::uint32_t index = open.Open(key);
            EXPECT_EQ(open[index].key, key);
            expected.emplace(key, index);
        } else if (random() % 2) {
            open.Close(known->second);
            expected.erase(known);
        }
    }
    for (const auto& [key, index] : expected)
        EXPECT_EQ(open.Find(key), index);
}

// A place reused for another seizure counts a new generation.
TEST(OpenSeizuresTest, ReusedPlaceIsANewGeneration) {
    OpenSeizures open;
    const std::uint32_t first = open.Open("a");
    const std::uint32_t generation = open[first].generation;
    open[first].spans.emplace_back(1, 2);
    open.Close(first);
    EXPECT_FALSE(open[first].live);
    const std::uint32_t second = open.Open("b");
    EXPECT_EQ(second, first);
    EXPECT_NE(open[second].generation, generation);
    EXPECT_TRUE(open[second].spans.empty());
    EXPECT_EQ(open.Find("a"), -1);
}

} // namespace
} // namespace trunkwise
