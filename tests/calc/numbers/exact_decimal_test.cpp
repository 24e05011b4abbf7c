// Decimals as typed, and the bound on their length: what counts is the
// number, so zeros that do not change it are free, and an exponent counts
// the places it makes.
#include "calc/numbers/exact_decimal.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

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
    const DecimalReading reading = ReadDecimal(c.text, ',');
    ASSERT_EQ(reading.value.has_value(), c.value.has_value());
    if (c.value) {
        EXPECT_EQ(reading.value->digits, c.value->first);
        EXPECT_EQ(reading.value->exponent, c.value->second);
    } else
        EXPECT_EQ(reading.fault, c.fault);
}

const std::string Thirty = "123456789012345678901234567890";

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

struct FractionReading {
    const char* name;
    std::string text;
    char separator;
    // The fraction's digits and exponent, or nothing when it is no number.
    std::optional<std::pair<std::string, std::int64_t>> value;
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
        EXPECT_EQ(reading.fault, DecimalFault::NotANumber);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FractionReadings,
    ::testing::Values(FractionReading{"Plain", "0.05", '.', {{"5", -2}}},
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
                      FractionReading{"CommaUnderAPoint", "5,5%", '.', std::nullopt}),
    CaseName());

} // namespace
