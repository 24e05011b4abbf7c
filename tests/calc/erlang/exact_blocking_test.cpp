// Exact comparisons with targets far below every floating format's range,
// as a planner's five-digit blocking figures need: each target one unit in
// the fifth digit either side of the blocking, and the blocking's own
// rounding, against the exact reference.
#include "calc/erlang/exact_blocking.h"

#include "tests/case_name.h"
#include "tests/erlang_reference.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::reference;

struct TinyCase {
    const char* name;
    const char* traffic;
    int lines;
};

class TinyTargets : public ::testing::TestWithParam<TinyCase> {};

TEST_P(TinyTargets, CompareAsTheReferenceDoes) {
    const TinyCase& c = GetParam();
    const Figure figure = ReferenceFigure(c.traffic, c.lines);
    ASSERT_TRUE(figure.trusted);
    for (const long digits : {figure.digits - 1, figure.digits, figure.digits + 1}) {
        const std::string text = std::to_string(digits);
        const int expected = ReferenceSign(c.traffic, c.lines, PlainText(text, figure.exponent));
        ASSERT_NE(expected, 0) << "too close for the reference";
        EXPECT_EQ(
            CompareBlocking(DecimalOf(c.traffic), c.lines, Decimal{false, text, figure.exponent}),
            expected)
            << c.traffic << " erlangs on " << c.lines << " lines against " << text << "e"
            << figure.exponent;
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, TinyTargets,
                         ::testing::Values(TinyCase{"below_double", "0.001", 120},
                                           TinyCase{"below_long_double", "0.000001", 1200},
                                           TinyCase{"near_the_planners_smallest_figures",
                                                    "0.000001", 3890},
                                           TinyCase{"many_lines", "0.5", 9000}),
                         CaseName());

// With callers who retry a target is a quotient, and one below 10^-280 takes
// the scaled comparison with its denominator apart: thirds of the figure's
// neighbours and of the figure itself, against the reference in whole numbers.
class TinyQuotientTargets : public ::testing::TestWithParam<TinyCase> {};

TEST_P(TinyQuotientTargets, CompareAsTheReferenceDoes) {
    const TinyCase& c = GetParam();
    const Figure figure = ReferenceFigure(c.traffic, c.lines);
    ASSERT_TRUE(figure.trusted);
    ASSERT_LT(figure.exponent, -284);
    for (const long thirds : {3 * figure.digits - 1, 3 * figure.digits, 3 * figure.digits + 1}) {
        const std::string text = std::to_string(thirds);
        const Exact goal{Integer(thirds), 3 * pow(Integer(10), unsigned(-figure.exponent))};
        const int expected = ExactSign(ExactOf(c.traffic), c.lines, goal);
        ASSERT_NE(expected, 0);
        const DecimalQuotient target(DecimalOf(text + "e" + std::to_string(figure.exponent)),
                                     DecimalOf("3"));
        EXPECT_EQ(CompareBlocking(DecimalOf(c.traffic), c.lines, target), expected)
            << c.traffic << " erlangs on " << c.lines << " lines against " << text << "e"
            << figure.exponent << " / 3";
    }
}

INSTANTIATE_TEST_SUITE_P(Reference, TinyQuotientTargets,
                         ::testing::Values(TinyCase{"below_double", "0.001", 120},
                                           TinyCase{"far_below_double", "0.000001", 300}),
                         CaseName());

} // namespace
