/*
 * Checks conversion between text and extended-precision numbers in both directions, and how the
 * decimal separator is chosen. Tables of rows feed parameterised tests that compare results
 * exactly, while single tests cover what a table cannot express, such as a sign bit, a message or
 * a round trip. The fixed and general output tables are run twice, once in the process's own
 * locale and once under de_DE.UTF-8, where the expected texts must stay the same apart from the
 * requested separator. Fixtures that change the process locale or the environment save the old
 * state in SetUp and put it back in TearDown, because both are shared with the rest of the
 * process.
 */
#include "calc/numbers/number_text.h"

#include "calc/numbers/exceptions.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

const TFormatSettings Point{'.'};
const TFormatSettings Comma{','};

struct ReadCase {
    const char* name;
    const char* text;
    Extended expected;
};

class ReadsNumber : public testing::TestWithParam<ReadCase> {};

// The comparison is exact, so expected fractions need the L suffix: 0.05 as a double literal,
// widened to Extended, is a different number from 0.05L.
TEST_P(ReadsNumber, WithPointSeparator) {
    EXPECT_EQ(StrToFloat(GetParam().text, Point), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadsNumber,
    testing::Values(
        ReadCase{"Plain", "12", 12}, ReadCase{"SpacesAround", " 12 ", 12},
        ReadCase{"TabBeforeCrLfAfter", "\t12\r\n", 12}, ReadCase{"Fraction", "0.05", 0.05L},
        ReadCase{"NoIntegerPart", ".05", 0.05L}, ReadCase{"TrailingZero", "0.050", 0.05L},
        ReadCase{"TrailingPoint", "5.", 5}, ReadCase{"PlusSign", "+5", 5},
        ReadCase{"MinusSign", "-5", -5}, ReadCase{"Exponent", "5e3", 5000},
        ReadCase{"CapitalExponent", "5E3", 5000}, ReadCase{"SignedExponent", "5e+3", 5000},
        ReadCase{"ZeroExponent", "5000e0", 5000}, ReadCase{"NegativeExponent", "5e-2", 0.05L},
        ReadCase{"LeadingZerosInExponent", "1e0005", 100000},
        ReadCase{"LowerTrafficBound", "0.1", 0.1L}, ReadCase{"UpperBlockingBound", "0.999", 0.999L},
        ReadCase{"LargestPowerOfTen", "1e4932", 1e4932L}),
    CaseName());

// A plain TEST may reuse the fixture's name because the parameterised suite is registered with its
// prefix, as Table/ReadsNumber. The sign needs its own check here, since -0 compares equal to 0.
TEST(ReadsNumber, MinusZeroKeepsItsSign) {
    const Extended value = StrToFloat("-0", Point);
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(std::signbit(value));
}

// The smallest positive double is about 4.9e-324, so both values exist in extended precision yet
// become zero when narrowed. The first check shows that the reader itself did not flush them.
TEST(ReadsNumber, TinyValuesConvertAndNarrowToZero) {
    for (const char* text : {"1e-400", "1e-4932"}) {
        const Extended value = StrToFloat(text, Point);
        EXPECT_GT(value, 0) << text;
        EXPECT_EQ(static_cast<double>(value), 0.0) << text;
    }
}

TEST(ReadsNumber, BeyondDoubleStillAnExtended) {
    EXPECT_GT(StrToFloat("1e400", Point), Extended(std::numeric_limits<double>::max()));
}

// Digit by digit in extended precision, then narrowed: for this short text
// the double is a neighbour of the nearest one, not the nearest itself.
TEST(ReadsNumber, DigitByDigitRoundingIsKept) {
    // Both 70463171 and 10000000 are exact in Extended, so the expected quotient is rounded once.
    // The cast then rounds a second time, which is why the result differs from the literal that
    // the compiler converts directly to double.
    const Extended value = StrToFloat("7.0463171", Point);
    EXPECT_EQ(value, Extended(70463171) / 10000000);
    EXPECT_NE(static_cast<double>(value), 7.0463171);
}

// The parameter is a std::string rather than a C string because one row contains a NUL, which
// would otherwise end the text early and leave a valid "5".
class RejectsText : public testing::TestWithParam<std::string> {};

TEST_P(RejectsText, AsConversionFailure) {
    EXPECT_THROW(StrToFloat(GetParam(), Point), EConvertError);
}

// The last row is 256 characters long, one past the accepted length. The no-break space literal is
// split because a hex escape takes in every hex digit that follows, so the zeros would become part
// of it. Rows are named by index since these texts are not usable as test names.
INSTANTIATE_TEST_SUITE_P(Table, RejectsText,
                         testing::Values("", "   ", ".", "+", "-", "+-5", "- 5", "5 3", "1 000",
                                         "1,000", "5e", "5e+", "e5", ".e5", "5.5.5", "$10", "0x10",
                                         "inf", "nan", "5d3", "\v5", "5\f",
                                         "\xD9\xA3",     // ARABIC-INDIC DIGIT THREE
                                         "\xEF\xBC\x91", // FULLWIDTH DIGIT ONE
                                         "1\xC2\xA0"
                                         "000", // a no-break space as grouping
                                         std::string("5\0", 2), "1" + std::string(255, '0')),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

// The blanks at both ends must appear in the message, so the quote comes from the caller's text
// and not from the trimmed one. The second comma is what makes the text invalid; " 1,5 " alone is
// accepted.
TEST(RejectsText, MessageQuotesTheTextAsPassed) {
    try {
        StrToFloat(" 1,5,0 ", Comma);
        // Reached when nothing was thrown; without it, a text accepted by mistake would let the
        // test pass.
        FAIL() << "no conversion failure";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "\" 1,5,0 \" is an invalid float");
    }
}

// A field's text may hold a NUL; the message must still quote all of it.
TEST(RejectsText, MessageKeepsTextAfterANul) {
    // The explicit length of 3 keeps the NUL and the "x" after it; without it the string would be
    // just "5", which converts.
    const std::string text("5\0x", 3);
    try {
        StrToFloat(text, Point);
        FAIL() << "no conversion failure";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), "\"" + text + "\" is an invalid float");
    }
}

// The limit is 255 characters: a 1 and 254 zeros pass, and six surrounding blanks, 261 characters
// in total, do no harm. One more zero is refused as a conversion failure, although 1e255 is far
// within the range of Extended.
TEST(LengthLimit, CountsOnlyTheTrimmedText) {
    const std::string longest = "1" + std::string(254, '0');
    EXPECT_NO_THROW(StrToFloat(longest, Point));
    EXPECT_NO_THROW(StrToFloat("  \t" + longest + "\r\n ", Point));
    EXPECT_THROW(StrToFloat(longest + "0", Point), EConvertError);
}

class Overflows : public testing::TestWithParam<const char*> {};

TEST_P(Overflows, WithFloatingPointOverflow) {
    try {
        StrToFloat(GetParam(), Point);
        FAIL() << "no overflow";
    } catch (const EConvertError&) {
        // This handler stands before the one for EOverflow, so if EOverflow were ever derived from
        // EConvertError, the exception would land here and fail the test.
        FAIL() << "an overflow must not be a conversion failure";
    } catch (const EOverflow& error) {
        EXPECT_EQ(error.Message(), "Floating point overflow");
    }
}

// The exponent is judged as well as the value: "0e5000" overflows although its digits are zero,
// and "1e-4933" is reported as an overflow rather than read as a tiny number. "1000e4930" shows
// the opposite case, an acceptable exponent whose digits carry the value to 1e4933.
INSTANTIATE_TEST_SUITE_P(Table, Overflows,
                         testing::Values("1e4933", "1e-4933", "0e5000", "2e4932", "1000e4930",
                                         "1e99999999999", "1e-99999999999",
                                         "1e999999999999999999999999999999999999999999",
                                         // 2^32: an exponent that wrapped round would read 9.
                                         "9e4294967296"),
                         [](const auto& info) { return "Row" + std::to_string(info.index); });

TEST(Overflows, IsAMathError) {
    EXPECT_THROW(StrToFloat("1e5000", Point), EMathError);
}

struct SeparatorCase {
    const char* name;
    const char* text;
    // Chooses the expectation: valid rows must all read as 1.5, the others must throw
    // EConvertError.
    bool valid;
};

class CommaSeparator : public testing::TestWithParam<SeparatorCase> {};

TEST_P(CommaSeparator, AcceptsItBesideThePoint) {
    const SeparatorCase& c = GetParam();
    if (c.valid)
        EXPECT_EQ(StrToFloat(c.text, Comma), 1.5L);
    else
        EXPECT_THROW(StrToFloat(c.text, Comma), EConvertError);
}

// With Comma, point and comma both count as the decimal separator, so "1.000,5" contains two of
// them and is refused rather than read as a grouped number.
INSTANTIATE_TEST_SUITE_P(Table, CommaSeparator,
                         testing::Values(SeparatorCase{"Comma", "1,5", true},
                                         SeparatorCase{"Point", "1.5", true},
                                         SeparatorCase{"Blanks", " 1,5 ", true},
                                         SeparatorCase{"TwoCommas", "1,5,0", false},
                                         SeparatorCase{"Grouped", "1.000,5", false}),
                         CaseName());

struct WriteCase {
    const char* name;
    Extended value;
    const char* expected;
};

class WritesFixed : public testing::TestWithParam<WriteCase> {};

TEST_P(WritesFixed, WithThreeDecimals) {
    EXPECT_EQ(FloatToStrF(GetParam().value, 3, Point), GetParam().expected);
}

// Most rows are double literals on purpose. 0.0625 and 0.3125 are exact in binary, so they are
// true ties and go away from zero, to 0.063 and 0.313, where rounding to even would give 0.062 and
// 0.312. 1.0015 and 1.0025 are not exact, and the side of the tie on which the stored double lies
// decides, so an L suffix could change the answer. In SeventeenDigits, 123456789012345.125 is
// first rounded to 17 digits, ending in .13, and then padded to .130.
const auto FixedCases = testing::Values(
    WriteCase{"RoundsDown", 0.0123, "0.012"}, WriteCase{"PadsZeros", 4.45, "4.450"},
    WriteCase{"Zero", 0, "0.000"}, WriteCase{"MinusZero", -0.0, "-0.000"},
    WriteCase{"LargestTraffic", 179998.95L, "179998.950"}, WriteCase{"Negative", -4.45, "-4.450"},
    WriteCase{"NegativeRoundingToZero", -0.0004, "-0.000"},
    WriteCase{"CarryIntoInteger", 0.9996, "1.000"}, WriteCase{"CarryAddsDigit", 9.9996, "10.000"},
    WriteCase{"TooSmall", 0.00049, "0.000"}, WriteCase{"ExactTieGoesUp", 0.0625, "0.063"},
    WriteCase{"ExactTieGoesUpFromEven", 0.3125, "0.313"},
    WriteCase{"NegativeTieGoesDown", -0.0625, "-0.063"}, WriteCase{"NearTieAbove", 0.0005, "0.001"},
    WriteCase{"NearTieBelow", 9.9995, "9.999"}, WriteCase{"NearTieAboveOne", 1.0015, "1.002"},
    WriteCase{"NearTieBelowOne", 1.0025, "1.002"},
    WriteCase{"ExtendedAnswer", 9.75L - 0.05L, "9.700"},
    // Digits after the 17th significant one are written as zeros.
    WriteCase{"SeventeenDigits", 123456789012345.125L, "123456789012345.130"},
    WriteCase{"Huge", 1e20, "100000000000000000000.000"});

INSTANTIATE_TEST_SUITE_P(Table, WritesFixed, FixedCases, CaseName());

TEST(WritesFixed, UsesTheDecimalSeparator) {
    EXPECT_EQ(FloatToStrF(4.45, 3, Comma), "4,450");
}

TEST(WritesFixed, ReadsBackAsTheRoundedValue) {
    for (int thousandths = 0; thousandths < 200000; thousandths += 7) {
        const double value = thousandths / 1000.0 + 0.000123;
        const std::string text = FloatToStrF(value, 3, Comma);
        ASSERT_NEAR(static_cast<double>(StrToFloat(text, Comma)), value, 0.0005) << text;
    }
}

class WritesGeneral : public testing::TestWithParam<WriteCase> {};

TEST_P(WritesGeneral, AsPlainDigits) {
    EXPECT_EQ(FloatToStr(GetParam().value, Point), GetParam().expected);
}

// Output carries at most 15 significant digits without trailing zeros: a third gives fifteen
// threes, and 0.1 + 0.2, which is slightly above 0.3 as a double, gives "0.3".
const auto GeneralCases = testing::Values(
    WriteCase{"One", 1, "1"}, WriteCase{"Fourteen", 14, "14"},
    WriteCase{"LargestAnswer", 216, "216"}, WriteCase{"Zero", 0, "0"},
    WriteCase{"Half", 0.5, "0.5"}, WriteCase{"Third", 1.0 / 3.0, "0.333333333333333"},
    WriteCase{"SumAboveThreeTenths", 0.1 + 0.2, "0.3"},
    WriteCase{"SmallNegativeStaysFixed", -0.000009, "-0.000009"},
    WriteCase{"FifteenDigits", 999999999999999.0, "999999999999999"},
    WriteCase{"NegativeFourteenDigits", -99999999999999.0, "-99999999999999"});

INSTANTIATE_TEST_SUITE_P(Table, WritesGeneral, GeneralCases, CaseName());

TEST(WritesGeneral, UsesTheDecimalSeparator) {
    EXPECT_EQ(FloatToStr(0.5, Comma), "0,5");
}

// 1e15 has sixteen integer digits, one more than the FifteenDigits row that is still written
// plainly. The exact exponent text is checked in ExponentFormKeepsItsDigits.
TEST(WritesGeneral, SwitchesToExponentFormOutsideItsRange) {
    for (Extended value : {1e15L, -1e15L, 0.000001L})
        EXPECT_NE(FloatToStr(value, Point).find('E'), std::string::npos) << double(value);
}

// The window's toolkit sets the process locale from the environment, so the
// digits must not follow it: under de_DE the C library itself writes ",".
class WritesInCommaProcessLocale : public testing::TestWithParam<WriteCase> {
protected:
    void SetUp() override {
        // A null locale only queries the current setting. The result is copied because the next
        // setlocale call may overwrite the returned string.
        saved_ = setlocale(LC_ALL, nullptr);
        ASSERT_NE(setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing";
    }
    void TearDown() override { setlocale(LC_ALL, saved_.c_str()); }

    // The expected text with the separator the settings ask for.
    static std::string With(char separator, std::string text) {
        std::replace(text.begin(), text.end(), '.', separator);
        return text;
    }

private:
    std::string saved_;
};

// Fixed and general output need separate fixture classes, because an instantiation applies its
// table to every TEST_P of the suite it names.
class FixedInCommaProcessLocale : public WritesInCommaProcessLocale {};

TEST_P(FixedInCommaProcessLocale, AsInTheCLocale) {
    for (const TFormatSettings& settings : {Point, Comma})
        EXPECT_EQ(FloatToStrF(GetParam().value, 3, settings),
                  With(settings.DecimalSeparator, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, FixedInCommaProcessLocale, FixedCases, CaseName());

class GeneralInCommaProcessLocale : public WritesInCommaProcessLocale {};

TEST_P(GeneralInCommaProcessLocale, AsInTheCLocale) {
    for (const TFormatSettings& settings : {Point, Comma})
        EXPECT_EQ(FloatToStr(GetParam().value, settings),
                  With(settings.DecimalSeparator, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, GeneralInCommaProcessLocale, GeneralCases, CaseName());

// Declared with TEST_F, so it gets the locale change without a parameter; GetParam must not be
// called here.
TEST_F(WritesInCommaProcessLocale, ExponentFormKeepsItsDigits) {
    EXPECT_EQ(FloatToStr(0.000001L, Point), "1E-06");
    EXPECT_EQ(FloatToStr(1.5e15L, Comma), "1,5E+15");
}

// An empty string in one of the three variable fields means that the variable is unset for that
// row, not set to an empty value.
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char decimal;
};

// LocaleFormatSettings reads the environment each time; the process-wide
// settings are taken once, so only the reader is exercised here.
class LocaleSeparator : public testing::TestWithParam<LocaleCase> {
protected:
    // Values are copied into strings, since later setenv and unsetenv calls may invalidate what
    // getenv returned. Variables that were not set are left out of the list.
    void SetUp() override {
        for (const char* name : Variables)
            if (const char* value = std::getenv(name))
                saved_.emplace_back(name, value);
    }
    // Clearing all three first matters: a variable that was absent before the test has no saved
    // entry, so the restoring loop alone would leave the test's value behind.
    void TearDown() override {
        for (const char* name : Variables)
            unsetenv(name);
        for (const auto& [name, value] : saved_)
            setenv(name.c_str(), value.c_str(), 1);
    }
    static void Set(const char* name, const char* value) {
        if (*value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    static constexpr const char* Variables[] = {"LC_ALL", "LC_NUMERIC", "LANG"};

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

// Every row sets or clears all three variables, so nothing from the environment the tests were
// started in can influence the result.
TEST_P(LocaleSeparator, FollowsTheCLibraryPrecedence) {
    const LocaleCase& c = GetParam();
    Set("LC_ALL", c.lcAll);
    Set("LC_NUMERIC", c.lcNumeric);
    Set("LANG", c.lang);
    EXPECT_EQ(LocaleFormatSettings().DecimalSeparator, c.decimal);
}

// Rows oppose the variables to show which one counts: LcNumeric expects a comma although LANG is
// "C", and LcAllWins expects a point although the other two are German. An unknown locale name
// falls back to the point.
INSTANTIATE_TEST_SUITE_P(
    Table, LocaleSeparator,
    testing::Values(LocaleCase{"LcAll", "de_DE.UTF-8", "", "", ','},
                    LocaleCase{"LcNumeric", "", "de_DE.UTF-8", "C", ','},
                    LocaleCase{"Lang", "", "", "de_DE.UTF-8", ','},
                    LocaleCase{"LcAllWins", "C", "de_DE.UTF-8", "de_DE.UTF-8", '.'},
                    LocaleCase{"UnknownLocale", "xx_NOWHERE.UTF-8", "", "", '.'},
                    LocaleCase{"Nothing", "", "", "", '.'}),
    CaseName());

// What a front end learns elsewhere, such as a browser's separator for its
// language, goes through the same single-character rule as the locale's.
struct GivenSeparatorCase {
    const char* name;
    // May be null, which stands for a separator that was not supplied and must give the point, as
    // an empty string does.
    const char* decimal;
    char expected;
};

class GivenSeparator : public testing::TestWithParam<GivenSeparatorCase> {};

// A char holds the result, so "single character" means a single byte: ",," and the two-byte U+066B
// both fall back to the point instead of being cut to their first byte.
TEST_P(GivenSeparator, SingleCharacterOrThePoint) {
    const GivenSeparatorCase& c = GetParam();
    EXPECT_EQ(FormatSettingsOf(c.decimal).DecimalSeparator, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GivenSeparator,
    testing::Values(GivenSeparatorCase{"German", ",", ','}, GivenSeparatorCase{"Point", ".", '.'},
                    GivenSeparatorCase{"Missing", nullptr, '.'},
                    GivenSeparatorCase{"Empty", "", '.'},
                    GivenSeparatorCase{"TwoCharacters", ",,", '.'},
                    // U+066B, the Arabic decimal separator: two bytes in UTF-8.
                    GivenSeparatorCase{"MultiByte", "\xd9\xab", '.'}),
    CaseName());

} // namespace
