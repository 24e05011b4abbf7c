// Five-digit figures: how they are written, and the midpoints that prove
// them, which must sit exactly halfway to each neighbour, across a change
// of power too, or a proof that steps between neighbours never settles.
#include "calc/numbers/significant_text.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

// A figure is worth its digits times ten to its exponent, so {50000, -5} is 0.50000 and {12345, 2}
// is 1234500.
struct TextCase {
    const char* name;
    Significant figure;
    char separator;
    const char* text;
};

class FigureTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(FigureTexts, KeepFiveDigitsInTheirNotation) {
    const TextCase& c = GetParam();
    EXPECT_EQ(SignificantText(c.figure, c.separator), c.text);
}

// The notation turns on the power of the leading digit, which is the exponent plus four. {10000,
// -8} leads at 10^-4 and is written plainly, while {99999, -9} leads at 10^-5 and becomes
// 9.9999e-05. The written exponent has at least two digits and grows where it must, as in e-100.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureTexts,
    ::testing::Values(TextCase{"Half", {50000, -5}, '.', "0.50000"},
                      TextCase{"Comma", {50000, -5}, ',', "0,50000"},
                      TextCase{"LeadingZerosAfterThePoint", {33785, -6}, '.', "0.033785"},
                      TextCase{"FirstPlainPower", {10000, -8}, '.', "0.00010000"},
                      TextCase{"LastPlainFigure", {47184, -8}, '.', "0.00047184"},
                      TextCase{"FirstENotation", {99999, -9}, '.', "9.9999e-05"},
                      TextCase{"ENotationComma", {47184, -9}, ',', "4,7184e-05"},
                      TextCase{"TwoExponentDigits", {76801, -14}, '.', "7.6801e-10"},
                      TextCase{"ThreeExponentDigits", {12925, -104}, '.', "1.2925e-100"},
                      TextCase{"FarExponent", {12925, -35664}, '.', "1.2925e-35660"},
                      TextCase{"Whole", {97290, -4}, '.', "9.7290"},
                      TextCase{"NoFraction", {12345, 0}, '.', "12345"},
                      TextCase{"TrailingWholeZeros", {12345, 2}, '.', "1234500"}),
    CaseName());

struct PercentCase {
    const char* name;
    Significant figure;
    char separator;
    const char* percent;
};

class FigurePercentages : public ::testing::TestWithParam<PercentCase> {};

TEST_P(FigurePercentages, KeepTheFiveDigits) {
    const PercentCase& c = GetParam();
    EXPECT_EQ(PercentText(c.figure, c.separator), c.percent);
}

// A percentage is the figure times a hundred, so the exponent rises by two before the notation is
// chosen. {99999, -9} leads at 10^-5 as a fraction but at 10^-3 as a percentage, which makes it
// plain; {23657, -18} still leads at 10^-12 and stays in exponent form.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigurePercentages,
    ::testing::Values(PercentCase{"Plain", {67209, -7}, '.', "0.67209"},
                      PercentCase{"Comma", {67209, -7}, ',', "0,67209"},
                      PercentCase{"WholePercent", {33785, -6}, '.', "3.3785"},
                      PercentCase{"TrailingZerosKept", {50000, -5}, '.', "50.000"},
                      PercentCase{"ENotationBecomesPlain", {99999, -9}, '.', "0.0099999"},
                      PercentCase{"StaysENotation", {23657, -18}, '.', "2.3657e-12"},
                      PercentCase{
                          "ExponentBeyondTypedDigits", {12925, -35664}, '.', "1.2925e-35658"}),
    CaseName());

// The figure step figures away in their order.
Significant Neighbour(Significant figure, std::int64_t step) {
    // The index numbers the figures consecutively across powers, so one step up from 99999 lands
    // on 10000 of the next power and not on a six-digit number.
    return FigureOfIndex(FigureIndex(figure) + step);
}

// The lower midpoint of a figure is the upper midpoint of the one below.
TEST(FigureMidpoints, MeetTheirNeighboursHalfway) {
    // The figure below 10000 is 99999 of the lower power, ten times closer than the one above, so
    // its two midpoints lie at unequal distances. The last figure is too small for a double or
    // long double, so its midpoints have to be compared as decimals.
    for (const Significant figure : {Significant{10000, -8}, Significant{10001, -8},
                                     Significant{99999, -9}, Significant{50000, -35664}}) {
        const Significant below = Neighbour(figure, -1);
        EXPECT_EQ(Compare(LowerMidpoint(figure), UpperMidpoint(below)), 0)
            << figure.digits << "e" << figure.exponent;
        EXPECT_EQ(Compare(DecimalOf(Neighbour(below, 1)), DecimalOf(figure)), 0);
        EXPECT_LT(Compare(DecimalOf(below), LowerMidpoint(figure)), 0);
        EXPECT_LT(Compare(LowerMidpoint(figure), DecimalOf(figure)), 0);
        EXPECT_LT(Compare(DecimalOf(figure), UpperMidpoint(figure)), 0);
    }
    // The neighbours are 0.000099999 and 0.00010000, whose middle needs one digit more than
    // either.
    EXPECT_EQ(Compare(LowerMidpoint({10000, -8}), DecimalOf("0.0000999995")), 0);
    EXPECT_EQ(Compare(UpperMidpoint({60937, -5}), DecimalOf("0.609375")), 0);
}

TEST(FigureNeighbours, CrossPowersOfTen) {
    const Significant up = Neighbour({99999, -9}, 1);
    EXPECT_EQ(up.digits, 10000u);
    EXPECT_EQ(up.exponent, -8);
    const Significant down = Neighbour({10000, -8}, -1);
    EXPECT_EQ(down.digits, 99999u);
    EXPECT_EQ(down.exponent, -9);
}

struct NearCase {
    const char* name;
    // Passed as a logarithm because the value itself may underflow: -35659.5 stands for
    // 3.1623e-35660.
    long double log10Value;
    Significant figure;
};

class FiguresNear : public ::testing::TestWithParam<NearCase> {};

TEST_P(FiguresNear, ProposeTheNearestFigure) {
    const NearCase& c = GetParam();
    const Significant figure = SignificantNear(c.log10Value);
    EXPECT_EQ(figure.digits, c.figure.digits);
    EXPECT_EQ(figure.exponent, c.figure.exponent);
}

// 0.999996 lies above 0.999995, the middle between 0.99999 and 1.0000, so it must come out as
// 10000 with the exponent raised, not as 100000.
INSTANTIATE_TEST_SUITE_P(
    Figures, FiguresNear,
    ::testing::Values(NearCase{"One", 0, {10000, -4}},
                      NearCase{"Half", std::log10(0.5L), {50000, -5}},
                      NearCase{"RoundsUpIntoTheNextPower", std::log10(0.999996L), {10000, -4}},
                      NearCase{"FarBelowEveryFloatingRange", -35659.5L, {31623, -35664}}),
    CaseName());

} // namespace
