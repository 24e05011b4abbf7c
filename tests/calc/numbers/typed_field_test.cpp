// A typed field is read from its text trimmed once and refused quoting the
// text as typed; the refusal names the field by its request's enum and says
// why by the shared templates.
#include "calc/numbers/typed_field.h"

#include "calc/numbers/refusal.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;

// Both enums have the same enumerators with the same underlying values, so a refusal can tell them
// apart by type alone.
enum class Field { First, Second };
enum class Other { First, Second };

// The reason a read refuses, or nothing where it reads.
template <typename Read> std::optional<std::string> ReasonOf(Read read) {
    // A read passed here must name Field::Second, since the field is checked before the reason is
    // returned. Exceptions other than RequestRefused pass through and fail the calling test.
    try {
        read();
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<Field>(), Field::Second);
        return refused.Reason();
    }
    return std::nullopt;
}

const AcceptedRange Blocking{AcceptedRange::Bounds::Closed, "0.000000001", "0.999", ""};

// Trimming serves the reading and leaves the quoted text alone: the leading blank of \" nine\\t\"
// stays in the refusal, and its tab is written as the escape \\x09.
TEST(TypedField, ReadsTheTrimmedTextAndQuotesItAsTyped) {
    const TypedField field(Field::Second, " \t5,5\r\n");
    EXPECT_EQ(field.Trimmed(), "5,5");
    EXPECT_FALSE(field.Empty());
    EXPECT_EQ(PlainText(field.Number(','), '.'), "5.5");
    EXPECT_TRUE(TypedField(Field::Second, " \t\r\n").Empty());
    EXPECT_EQ(ReasonOf([] { TypedField(Field::Second, " nine\t").Number('.'); }),
              "\" nine\\x09\" is not a number");
}

TEST(TypedField, APartIsRefusedQuotingTheWhole) {
    const std::string range = "1-1e99";
    // The part handed over is a view from the third character on, 1e99, and the last argument is
    // the text a refusal quotes. 1e99 does read as a number, so it is Count that refuses it, for
    // lying above 10000.
    const TypedField last(Field::Second, std::string_view(range).substr(2), range);
    EXPECT_EQ(
        ReasonOf([&] { last.Count(last.Number('.'), "line counts", WholeNumbers(1, 10000), '.'); }),
        "\"1-1e99\" is outside the accepted line counts, whole numbers from 1 to 10000");
}

// Other::Second and Field::Second are both 1 underneath. Asking with the wrong enum must throw
// rather than return a field of another request that happens to share the number.
TEST(RefusedField, IsReadOnlyAsTheEnumThatNamedIt) {
    const RequestRefused refused(Other::Second, "reason");
    EXPECT_EQ(refused.FieldOf<Other>(), Other::Second);
    EXPECT_THROW(refused.FieldOf<Field>(), std::logic_error);
}

// The values run upwards around the range: below is outside, lowest and highest are inside, and
// above is outside, or in one case merely not whole.
struct RangeCase {
    const char* name;
    AcceptedRange range;
    const char* text;
    const char* below;
    const char* lowest;
    const char* highest;
    const char* above;
};

class Ranges : public ::testing::TestWithParam<RangeCase> {};

// The bounds decide what is inside, and the text says the same under either
// separator: an open lower bound leaves its own value out.
TEST_P(Ranges, HoldWhatTheyStateAndStateItWithTheSeparator) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(RangeText(c.range, ','), c.text);
    EXPECT_FALSE(c.range.Contains(DecimalOf(c.below)));
    // A closed range and a whole-number range contain their own low bound. AboveLow does not,
    // which is why its lowest case is 1e-30 and not 0.
    EXPECT_EQ(c.range.Contains(DecimalOf(c.range.low)),
              c.range.bounds != AcceptedRange::Bounds::AboveLow);
    EXPECT_TRUE(c.range.Contains(DecimalOf(c.lowest)));
    EXPECT_TRUE(c.range.Contains(DecimalOf(c.highest)));
    EXPECT_FALSE(c.range.Contains(DecimalOf(c.above)));
}

// 14.5 lies between 1 and 10000 and is still refused, so Contains must look at wholeness as well
// as at the two bounds.
INSTANTIATE_TEST_SUITE_P(
    Bounds, Ranges,
    ::testing::Values(RangeCase{"Closed",
                                {AcceptedRange::Bounds::Closed, "0.000001", "10000", "erlangs"},
                                "0,000001 to 10000 erlangs",
                                "0.00000099",
                                "0.000001",
                                "10000",
                                "10000.000001"},
                      RangeCase{"AboveLow",
                                {AcceptedRange::Bounds::AboveLow, "0", "24", "h"},
                                "above 0 and up to 24 h",
                                "-1",
                                "1e-30",
                                "24",
                                "24.000001"},
                      RangeCase{"Whole", WholeNumbers(1, 10000), "whole numbers from 1 to 10000",
                                "0.5", "1", "10000", "1e99"},
                      RangeCase{"WholeNotFractional", WholeNumbers(1, 10000),
                                "whole numbers from 1 to 10000", "-1", "2", "9999", "14.5"}),
    CaseName());

struct PercentageGuess {
    const char* name;
    std::string text;
    std::string reason;
};

class PercentageGuesses : public ::testing::TestWithParam<PercentageGuess> {};

// A plain number of 1 or more that lies within as a percentage was perhaps
// meant as one, and the refusal says so as typed; anything else gets no guess.
TEST_P(PercentageGuesses, FollowAPlainNumberThatWasMeantAsAPercentage) {
    // The separator is a comma, yet 99.9 typed with a point is read too. The refusal writes the
    // bounds with the comma and repeats the typed text with its point.
    const PercentageGuess& c = GetParam();
    EXPECT_EQ(ReasonOf([&] {
                  TypedField(Field::Second, c.text).FractionWithin(',', "blocking", Blocking);
              }),
              c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PercentageGuesses,
    ::testing::Values(
        PercentageGuess{
            "Whole", "5",
            R"("5" is outside the accepted blocking, 0,000000001 to 0,999; did you mean 5%?)"},
        PercentageGuess{
            "One", "1",
            R"("1" is outside the accepted blocking, 0,000000001 to 0,999; did you mean 1%?)"},
        PercentageGuess{"AsTypedWithinBlanks", " 5,5 ",
                        R"(" 5,5 " is outside the accepted blocking, 0,000000001 to 0,999; did )"
                        R"(you mean 5,5%?)"},
        PercentageGuess{
            "HighestPercentage", "99.9",
            R"("99.9" is outside the accepted blocking, 0,000000001 to 0,999; did you mean 99.9%?)"},
        PercentageGuess{"AboveTheHighestPercentage", "99.95",
                        R"("99.95" is outside the accepted blocking, 0,000000001 to 0,999)"},
        PercentageGuess{"AHundred", "100",
                        R"("100" is outside the accepted blocking, 0,000000001 to 0,999)"},
        PercentageGuess{"AboveTheRangeBelowOne", "0.9995",
                        R"("0.9995" is outside the accepted blocking, 0,000000001 to 0,999)"},
        PercentageGuess{"BelowTheRange", "0.0000000001",
                        R"("0.0000000001" is outside the accepted blocking, 0,000000001 to 0,999)"},
        PercentageGuess{"AlreadyAPercentage", "150 %",
                        R"("150 %" is outside the accepted blocking, 0,000000001 to 0,999)"}),
    CaseName());

// A value inside the range must not be refused at all, so there is no reason to carry a guess.
TEST(PercentageGuesses, NoneWithinTheRange) {
    EXPECT_EQ(ReasonOf([] {
                  TypedField(Field::Second, "0.5").FractionWithin(',', "blocking", Blocking);
              }),
              std::nullopt);
}

} // namespace
