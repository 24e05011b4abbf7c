#include "calc/erlang/traffic_grid.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

struct GridCase {
    const char* name;
    GridSpacing spacing;
    std::int64_t lastIndex;
};

class GridValues : public ::testing::TestWithParam<GridCase> {};

// Checks, against the sums formed one by one, every index within a few steps
// of a power of two, where the grid changes how it steps, and a sample of the
// rest.
TEST_P(GridValues, AreTheRunningSums) {
    const GridCase& c = GetParam();
    const Extended nearness = 4 * c.spacing.step;
    TrafficGrid grid(c.spacing);
    double runningSum = c.spacing.start;
    double powerAbove = std::ldexp(1.0, std::ilogb(runningSum) + 1);
    for (std::int64_t index = 0; index <= c.lastIndex; ++index) {
        const bool nearPower =
            powerAbove - runningSum < nearness || runningSum - powerAbove / 2 < nearness;
        if (nearPower || index % 1000 == 0) {
            ASSERT_EQ(grid.Value(index), runningSum) << "index " << index;
        }
        runningSum = static_cast<double>(runningSum + c.spacing.step);
        if (runningSum >= powerAbove)
            powerAbove *= 2;
    }
}

// The last indices reach 10 million erlangs, the traffic 10,000 lines carry
// at a blocking of 0.999, or as far at finer steps.
INSTANTIATE_TEST_SUITE_P(Spacings, GridValues,
                         ::testing::Values(GridCase{"TrafficSearch", TrafficGridSpacing,
                                                    200'000'000},
                                           GridCase{"Thousandth", {0.001, 0.001L}, 20'000'000},
                                           GridCase{"Tenth", {0.1, 0.1L}, 20'000'000}),
                         CaseName());

// The grid builds its runs as far as asked; an early far index must not
// disturb the values before it.
TEST(TrafficGrid, GivesTheSameValuesInAnyOrder) {
    constexpr std::int64_t Count = 1 << 20;
    TrafficGrid ascending;
    std::vector<double> values;
    for (std::int64_t index = 0; index < Count; ++index)
        values.push_back(ascending.Value(index));

    TrafficGrid descending;
    for (std::int64_t index = Count - 1; index >= 0; --index)
        ASSERT_EQ(descending.Value(index), values[index]) << "index " << index;
}

} // namespace
