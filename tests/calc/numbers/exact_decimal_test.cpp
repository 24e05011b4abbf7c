// Decimals as typed, and the bound on their length: what counts is the
// number, so zeros that do not change it are free, and an exponent counts
// the places it makes.
#include "calc/numbers/exact_decimal.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

// Checks decimal text and exact decimal arithmetic against rows of hand-worked results. In the
// table-driven tests a row goes through a parameterized fixture to one test body, which parses the
// row's text, runs the operation and compares. The reading tests expect either a number or a
// fault, while the later ones build their operands with DecimalOf and go on to sums, products,
// differences and quotients. A number is held as digits times a power of ten with outer zeros
// stripped, so 12,50 is digits 125 with exponent -1, and zero has no digits and exponent 0.
struct Reading {
    const char* name;
    std::string text;
    // The digits and exponent read, or nothing and the fault.
    std::optional<std::pair<std::string, std::int64_t>> value;
    DecimalFault fault = DecimalFault::NotANumber;
};

class Readings : public ::testing::TestWithParam<Reading> {};

TEST_P(Readings, GiveTheNumberOrSayWhyNot) {
    const Reading& c = GetParam();
    // The separator is a comma for every row, yet ThirtyOneDigitsAcrossThePoint is typed with a
    // point and must fail for its 4 + 27 digits, not as something other than a number.
    const DecimalReading reading = ReadDecimal(c.text, ',');
    // An assertion rather than an expectation: it ends the test on a mismatch, so the branch below
    // never dereferences an empty reading.
    ASSERT_EQ(reading.value.has_value(), c.value.has_value());
    if (c.value) {
        // Digits are compared as text, so the same number in another form, such as 150 with
        // exponent -2 for 1,5, would fail.
        EXPECT_EQ(reading.value->digits, c.value->first);
        EXPECT_EQ(reading.value->exponent, c.value->second);
    } else
        EXPECT_EQ(reading.fault, c.fault);
}

// Thirty digits, the longest text accepted. The last one is a zero, which moves into the exponent
// and leaves 29 digits with exponent 1; appending a 1 makes all 31 count.
const std::string Thirty = "123456789012345678901234567890";

// Places are counted after the exponent is applied: 1,5e-29 is 15 with exponent -30 and just fits,
// while 1e-31 is one place too many. A negative zero reads as plain zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, Readings,
    ::testing::Values(
        Reading{"ThirtyDigits", Thirty, {{"12345678901234567890123456789", 1}}},
        Reading{"ThirtyOneDigits", Thirty + "1", std::nullopt, DecimalFault::TooManyDigits},
        Reading{"ThirtyOneDigitsAcrossThePoint", "1234.567890123456789012345678901", std::nullopt,
                DecimalFault::TooManyDigits},
        Reading{"ThirtyPlaces", "0,000000000000000000000000000001", {{"1", -30}}},
        Reading{"ThirtyOnePlaces", "0,0000000000000000000000000000001", std::nullopt,
                DecimalFault::TooManyPlaces},
        Reading{"PlacesOfTheExponent", "1e-31", std::nullopt, DecimalFault::TooManyPlaces},
        Reading{"PlacesOfAFarExponent", "1e-300", std::nullopt, DecimalFault::TooManyPlaces},
        Reading{"ExponentTakesPlacesAway", "1,5e-29", {{"15", -30}}},
        Reading{"ZerosThatChangeNothing",
                "  000000000000000000000000000000000012,5000000000000000000000000000000000\t",
                {{"125", -1}}},
        // Far too large for a table, but one digit: the limits refuse it.
        Reading{"LargeButShort", "1e99999", {{"1", 99999}}}, Reading{"Zero", "-0,0", {{"", 0}}},
        Reading{"NotANumber", "12a", std::nullopt, DecimalFault::NotANumber},
        Reading{"Empty", "", std::nullopt, DecimalFault::NotANumber}),
    CaseName());

// The separator belongs to the row here because the two are not symmetric: a point is still read
// under a comma, but a comma under a point is not a number.
struct FractionReading {
    const char* name;
    std::string text;
    char separator;
    // The fraction's digits and exponent, or nothing and the fault.
    std::optional<std::pair<std::string, std::int64_t>> value;
    // Compared only when no value is expected. Rows that give neither a value nor a fault of their
    // own rely on this default.
    DecimalFault fault = DecimalFault::NotANumber;
};

class FractionReadings : public ::testing::TestWithParam<FractionReading> {};

// A percentage is its number over a hundred; one space of three kinds may
// stand before the sign, nothing else.
TEST_P(FractionReadings, ReadPercentagesAsFractions) {
    const FractionReading& c = GetParam();
    const DecimalReading reading = ReadFraction(c.text, c.separator);
    ASSERT_EQ(reading.value.has_value(), c.value.has_value()) << c.text;
    if (c.value) {
        EXPECT_EQ(reading.value->digits, c.value->first);
        EXPECT_EQ(reading.value->exponent, c.value->second);
    } else
        EXPECT_EQ(reading.fault, c.fault);
}

// The percent sign lowers the exponent by two: 5,5 % is 55 with exponent -1, then -3, and 150% is
// 15 with exponent 1, then -1. Zero keeps exponent 0. Thirty places in the fraction therefore
// leave 28 for the percentage, and the 30 typed in 1.23456789012345678901234e-7% become 32. Too
// many digits give the same fault with or without the sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, FractionReadings,
    ::testing::Values(
        FractionReading{"Plain", "0.05", '.', {{"5", -2}}},
        FractionReading{"Attached", "5%", '.', {{"5", -2}}},
        FractionReading{"Space", "5 %", '.', {{"5", -2}}},
        FractionReading{"NoBreakSpace", "5\u00A0%", '.', {{"5", -2}}},
        FractionReading{"NarrowNoBreakSpace", "5\u202F%", '.', {{"5", -2}}},
        FractionReading{"CommaSeparator", "5,5 %", ',', {{"55", -3}}},
        FractionReading{"PointUnderAComma", "5.5%", ',', {{"55", -3}}},
        FractionReading{"BlanksAround", "\t 150% ", '.', {{"15", -1}}},
        FractionReading{"ZeroPercent", "0%", '.', {{"", 0}}},
        FractionReading{"TwoSpaces", "5  %", '.', std::nullopt},
        FractionReading{"TabBeforeTheSign", "5\t%", '.', std::nullopt},
        FractionReading{"SignAlone", "%", '.', std::nullopt},
        FractionReading{"SpaceAndSign", " %", '.', std::nullopt},
        FractionReading{"TwoSigns", "5%%", '.', std::nullopt},
        FractionReading{"SignFirst", "%5", '.', std::nullopt},
        FractionReading{"CommaUnderAPoint", "5,5%", '.', std::nullopt},
        // The fraction's places are bounded, not the ones the
        // percentage shows: 1.23456789012345678901234e-9 has 32.
        FractionReading{"FractionOfTooManyPlaces", "1.23456789012345678901234e-9", '.',
                        std::nullopt, DecimalFault::TooManyPlaces},
        FractionReading{"PercentageOfTooManyPlaces", "1.23456789012345678901234e-7%", '.',
                        std::nullopt, DecimalFault::TooManyPercentPlaces},
        FractionReading{
            "PercentageOfTwentyEightPlaces", "0.0000000000000000000000000001%", '.', {{"1", -30}}},
        FractionReading{"PercentageOfTwentyNinePlaces", "0.00000000000000000000000000001 %", '.',
                        std::nullopt, DecimalFault::TooManyPercentPlaces},
        FractionReading{"PercentageOfAFarExponent", "1e-300%", '.', std::nullopt,
                        DecimalFault::TooManyPercentPlaces},
        FractionReading{"PercentageOfTooManyDigits", "1234567890123456789012345678901%", '.',
                        std::nullopt, DecimalFault::TooManyDigits}),
    CaseName());

// The arithmetic a traffic with retries is formed by, 1 - R b and A v / (v -
// R u): every digit kept, carries and borrows across the point and across
// exponents far apart.
struct Arithmetic {
    const char* name;
    std::string a;
    std::string b;
    std::string product;
    std::string sum;
    // Empty where b is above a.
    std::string difference;
};

class DecimalArithmetic : public ::testing::TestWithParam<Arithmetic> {};

TEST_P(DecimalArithmetic, KeepsEveryDigit) {
    const Arithmetic& c = GetParam();
    const Decimal a = DecimalOf(c.a);
    const Decimal b = DecimalOf(c.b);
    // The expected text goes through DecimalOf as well, so a row may write it in any form,
    // exponent included. Some expected results are far longer than the thirty digits ReadDecimal
    // accepts, so DecimalOf must take them. The sign is checked apart, which also rules out a
    // negative zero from equal operands.
    const auto same = [](const Decimal& value, const std::string& expected) {
        const Decimal wanted = DecimalOf(expected);
        return value.digits == wanted.digits && value.exponent == wanted.exponent &&
               !value.negative;
    };
    // Products and sums must not depend on the order of the operands, so both orders are tried; a
    // difference has only one.
    EXPECT_TRUE(same(Product(a, b), c.product));
    EXPECT_TRUE(same(Product(b, a), c.product));
    EXPECT_TRUE(same(Sum(a, b), c.sum));
    EXPECT_TRUE(same(Sum(b, a), c.sum));
    // An empty string marks a result below zero, which Difference must refuse by throwing. Equal
    // operands are not such a case: their row says "0".
    if (c.difference.empty())
        EXPECT_THROW(Difference(a, b), std::logic_error);
    else
        EXPECT_TRUE(same(Difference(a, b), c.difference));
}

// ExponentsFarApart needs 41 digits for its sum, 21 before the point and 20 after. In
// TrailingZerosDropped, 25 times 4 is 100 with exponent -2, which must come out as the single
// digit 1 with exponent 0.
INSTANTIATE_TEST_SUITE_P(
    Operands, DecimalArithmetic,
    ::testing::Values(
        Arithmetic{"OneLessAShareOfABlocking", "1", "0.02", "0.02", "1.02", "0.98"},
        Arithmetic{"BorrowsThroughEveryPlace", "1", "0.000000000000000000000000000001",
                   "0.000000000000000000000000000001", "1.000000000000000000000000000001",
                   "0.999999999999999999999999999999"},
        Arithmetic{"CarriesThroughEveryPlace", "0.999999999999999999999999999999",
                   "0.000000000000000000000000000001", "9.99999999999999999999999999999e-31", "1",
                   "0.999999999999999999999999999998"},
        Arithmetic{"ThirtyDigitsByThirty", "123456789012345678901234567890",
                   "987654321098765432109876543210",
                   "121932631137021795226185032733622923332237463801111263526900",
                   "1111111110111111111011111111100", ""},
        Arithmetic{"ExponentsFarApart", "5e20", "5e-20", "25",
                   "500000000000000000000.00000000000000000005",
                   "499999999999999999999.99999999999999999995"},
        Arithmetic{"TrailingZerosDropped", "2.5", "0.4", "1", "2.9", "2.1"},
        Arithmetic{"EqualOperands", "0.4", "0.4", "0.16", "0.8", "0"},
        Arithmetic{"Zero", "0", "7", "0", "7", ""}),
    CaseName());

TEST(DecimalQuotients, AreTheirFractionAndApproximateWithinTheirBound) {
    // 3 / 0.7 = 30 / 7.
    const DecimalQuotient quotient(DecimalOf("3"), DecimalOf("0.7"));
    const Fraction fraction = FractionOf(quotient);
    // Multiplying crosswise accepts the fraction whether or not it is in lowest terms: 30 / 7 and
    // 300 / 70 both pass.
    EXPECT_TRUE(fraction.numerator * BigUnsigned(7) == fraction.denominator * BigUnsigned(30));
    const Approximation<double> approximation = Approximate<double>(quotient);
    // The error is relative, hence the factor 30 / 7. The extra 1e-15 covers the rounding of the
    // reference itself, whose neighbouring doubles lie about 9e-16 apart.
    EXPECT_LE(std::abs(approximation.value - 30.0 / 7.0),
              approximation.error * (30.0 / 7.0) + 1e-15);
    EXPECT_FALSE(quotient.IsDecimal());
    EXPECT_TRUE(DecimalQuotient(DecimalOf("3")).IsDecimal());
}

struct RoundingCase {
    const char* name;
    const char* numerator;
    const char* denominator;
    // The results are whole counts of 10^-decimals: with 3, one third is 333.33 units, so 334
    // rounded up and 333 rounded half up.
    int decimals;
    std::uint64_t up;
    std::uint64_t halfUp;
};

class QuotientRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(QuotientRounding, RoundsTheExactValue) {
    const RoundingCase& row = GetParam();
    const DecimalQuotient value(DecimalOf(row.numerator), DecimalOf(row.denominator));
    EXPECT_EQ(UnitsRoundedUp(value, row.decimals), row.up);
    EXPECT_EQ(UnitsRoundedHalfUp(value, row.decimals), row.halfUp);
}

// JustBelowAHalf is 62.4999... units, so any detour through a double would turn 62 into 63.
// BelowTheFirstUnit is 0.125 units: rounding up still gives one, but an exact zero stays zero. A
// count too large for 64 bits stops at the maximum instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Definition, QuotientRounding,
    testing::Values(
        RoundingCase{"Third", "1", "3", 3, 334, 333},
        RoundingCase{"TwoThirds", "2", "3", 3, 667, 667},
        // 0.0025 exactly: a half goes up.
        RoundingCase{"HalfGoesUp", "9", "3600", 3, 3, 3},
        // A hair below the half, which a double cannot tell from it.
        RoundingCase{"JustBelowAHalf", "0.624999999999999999999999999", "10", 3, 63, 62},
        RoundingCase{"WholeUnits", "3", "1.5", 6, 2000000, 2000000},
        RoundingCase{"BelowTheFirstUnit", "1", "8000", 3, 1, 0},
        RoundingCase{"Zero", "0", "7", 6, 0, 0},
        RoundingCase{"BeyondUnsignedSaturates", "1e30", "3", 0, UINT64_MAX, UINT64_MAX}),
    CaseName());

} // namespace
