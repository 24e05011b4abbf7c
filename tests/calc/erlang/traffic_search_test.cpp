#include "calc/erlang/traffic_search.h"

#include "calc/erlang/erlang_b.h"
#include "calc/erlang/traffic_grid.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

constexpr double MostLines = 180;

std::string Describe(double lines, double blocking) {
    std::ostringstream text;
    text << std::setprecision(17) << lines << " lines at blocking " << blocking;
    return text.str();
}

void ExpectLiteralAnswer(double lines, double blocking, GridSpacing spacing = TrafficGridSpacing) {
    EXPECT_EQ(TrafficSearch(lines, blocking, spacing),
              LiteralTrafficSearch(lines, blocking, spacing))
        << Describe(lines, blocking);
}

struct TargetCase {
    const char* name;
    double blocking;
};

class EveryLineCount : public ::testing::TestWithParam<TargetCase> {};

TEST_P(EveryLineCount, AnswersAsTheLiteralSearch) {
    for (double lines = 1; lines <= MostLines; ++lines)
        ExpectLiteralAnswer(lines, GetParam().blocking);
}

INSTANTIATE_TEST_SUITE_P(
    TypedTargets, EveryLineCount,
    ::testing::Values(TargetCase{"Lowest", 0.001}, TargetCase{"Low", 0.002},
                      TargetCase{"HalfPercent", 0.005}, TargetCase{"OnePercent", 0.01},
                      TargetCase{"FivePercent", 0.05}, TargetCase{"Tenth", 0.1},
                      TargetCase{"Half", 0.5}, TargetCase{"Loose", 0.9},
                      TargetCase{"FourDecimalsLow", 0.0011}, TargetCase{"FourDecimals", 0.0476},
                      TargetCase{"FourDecimalsMiddle", 0.2345},
                      TargetCase{"FourDecimalsHigh", 0.7777}),
    CaseName());

struct SampledCase {
    const char* name;
    double blocking;
    std::vector<double> lines;
};

// The literal search at the loosest targets takes up to seconds a line count,
// so these run on a sample of line counts; the first includes the slowest
// search of all.
class SampledLineCounts : public ::testing::TestWithParam<SampledCase> {};

TEST_P(SampledLineCounts, AnswerAsTheLiteralSearch) {
    for (double lines : GetParam().lines)
        ExpectLiteralAnswer(lines, GetParam().blocking);
}

INSTANTIATE_TEST_SUITE_P(
    LooseTargets, SampledLineCounts,
    ::testing::Values(SampledCase{"Highest", 0.999, {1, 2, 3, 7, 24, 61, MostLines}},
                      SampledCase{"FourDecimalsHighest", 0.9987, {1, 5, 13, 42, 99}}),
    CaseName());

// Targets equal to ErlangB at a grid value, where the search must stop at that
// value and report the one below, and the doubles either side of them. Grid
// values whose blocking ErlangB gives as 0 offer no target.
TEST(ExactHits, AnswerAsTheLiteralSearch) {
    TrafficGrid grid;
    for (double lines = 1; lines <= MostLines; ++lines) {
        for (double erlangsPerLine : {0.7, 1.0, 1.7}) {
            const auto index = static_cast<std::int64_t>(lines * erlangsPerLine / 0.05);
            const double hit = ErlangB(grid.Value(index), lines);
            if (hit == 0)
                continue;
            for (double blocking : {hit, std::nextafter(hit, 0.0), std::nextafter(hit, 1.0)})
                ExpectLiteralAnswer(lines, blocking);
        }
    }
}

struct WiderCase {
    const char* name;
    double lines;
    double blocking;
    GridSpacing spacing;
};

// Beyond what the window accepts: more lines, finer steps, and targets below
// 0.0001, where ErlangB's guard answers 0 until the blocking reaches it.
class WiderInputs : public ::testing::TestWithParam<WiderCase> {};

TEST_P(WiderInputs, AnswerAsTheLiteralSearch) {
    const WiderCase& c = GetParam();
    ExpectLiteralAnswer(c.lines, c.blocking, c.spacing);
}

const double GuardedBlocking = static_cast<double>(1 / 10000.0L);

INSTANTIATE_TEST_SUITE_P(
    Table, WiderInputs,
    ::testing::Values(
        WiderCase{"ManyLines", 500, 0.01, TrafficGridSpacing},
        WiderCase{"ThousandLines", 1000, 0.05, TrafficGridSpacing},
        WiderCase{"ThousandLinesTight", 1000, 0.001, TrafficGridSpacing},
        WiderCase{"TwoThousandLines", 2000, 0.3, TrafficGridSpacing},
        WiderCase{"ThousandthStep", 10, 0.01, {0.001, 0.001L}},
        WiderCase{"ThousandthStepLoose", MostLines, 0.5, {0.001, 0.001L}},
        WiderCase{"TenthStep", 50, 0.02, {0.1, 0.1L}},
        WiderCase{"OneLineTiny", 1, 1e-6, TrafficGridSpacing},
        WiderCase{"TwoLinesBelowGuard", 2, 5e-5, TrafficGridSpacing},
        WiderCase{"BelowGuard", 40, 1e-7, TrafficGridSpacing},
        WiderCase{"AtGuard", 40, GuardedBlocking, TrafficGridSpacing},
        WiderCase{"JustBelowGuard", 40, std::nextafter(GuardedBlocking, 0.0), TrafficGridSpacing},
        WiderCase{"JustAboveGuard", 40, std::nextafter(GuardedBlocking, 1.0), TrafficGridSpacing},
        WiderCase{"AboveGuard", 40, 1.0001e-4, TrafficGridSpacing}),
    CaseName());

} // namespace
