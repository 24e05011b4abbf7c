/*
 * Checks the conversion of calls with a holding time, or of CCS, into a traffic text in erlang.
 * Accepted rows compare the text and the rounded flag; refused rows catch RequestRefused and look
 * at the wording of its reason, and CallsRefusedTest also at the input it names. Calls are judged
 * before the holding time. The separator bears on how numbers are read and on how the program
 * writes its own, in answers and in messages.
 */
#include "calc/requests/call_traffic.h"

#include "calc/numbers/quoted_text.h"
#include "calc/numbers/refusal.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;

// One accepted conversion. The rounded flag is true when the quotient needs more than six
// decimals, so that the text is no longer exact: 1 call of 1200 s is a third of an erlang,
// 0.333333 and true.
struct CallsCase {
    const char* name;
    const char* calls;
    const char* holding;
    // The answer is written with this character, but a point is still understood under a comma:
    // 120.5 calls of 150 s with ',' give 5,020833.
    char separator;
    const char* traffic;
    bool rounded;
};

class TrafficFromCallsTest : public testing::TestWithParam<CallsCase> {};

TEST_P(TrafficFromCallsTest, WritesTheExactQuotient) {
    const CallsCase& row = GetParam();
    // Erlang is calls times holding seconds over 3600: 180 calls of 180 s give 32400 / 3600 = 9.
    // The clock text 1:03:00 is 3780 s, so 10 calls give 10.5, written without trailing zeros.
    const CallTraffic traffic = TrafficFromCalls(row.calls, row.holding, row.separator);
    EXPECT_EQ(traffic.text, row.traffic);
    // Checked apart from the text, because an exact and a rounded result can read alike: holding
    // times of 0.0036 s and 0.0018 s both give 0.000001, the first exactly, the second rounded up
    // from 0.0000005.
    EXPECT_EQ(traffic.rounded, row.rounded);
}

// Zeros at the end do not count towards the six decimals, so 180.00000000 passes. The upper limits
// themselves are accepted: 1000000 calls of 24 h give 1000000 * 86400 / 3600 = 24000000. The
// suspicion of thousands applies to the calls and not to the holding time: 1.200 min under a comma
// is 72 s, and 1200 calls of it give 24.
INSTANTIATE_TEST_SUITE_P(
    Forms, TrafficFromCallsTest,
    testing::Values(
        CallsCase{"PlainSeconds", "180", "180", '.', "9", false},
        CallsCase{"SecondsUnit", "180", "180 s", '.', "9", false},
        CallsCase{"SecondsUnitWithoutBlank", "180", "180s", '.', "9", false},
        CallsCase{"Minutes", "180", "3 min", '.', "9", false},
        CallsCase{"Hours", "180", "0.05 h", '.', "9", false},
        CallsCase{"MinutesAndSeconds", "180", "3:00", '.', "9", false},
        CallsCase{"HoursMinutesSeconds", "10", "1:03:00", '.', "10.5", false},
        CallsCase{"BlanksAround", "  180\t", " 3 min ", '.', "9", false},
        CallsCase{"DecimalCalls", "120.5", "120", '.', "4.016667", true},
        // 0.1 erlang exactly, where binary arithmetic would give 0.1000000000000000055...
        CallsCase{"TenthOfAnErlang", "1", "360", '.', "0.1", false},
        CallsCase{"ExactWithSixDecimals", "1", "0.0036", '.', "0.000001", false},
        CallsCase{"ThirdRoundsDown", "1", "1200", '.', "0.333333", true},
        CallsCase{"TwoThirdsRoundsUp", "1", "2400", '.', "0.666667", true},
        CallsCase{"HalfAMillionthRoundsUp", "1", "0.0018", '.', "0.000001", true},
        CallsCase{"CommaSeparatorRead", "120,5", "0,05 h", ',', "6,025", false},
        CallsCase{"PointReadUnderComma", "120.5", "150", ',', "5,020833", true},
        CallsCase{"LargestInputs", "1000000", "24 h", '.', "24000000", false},
        // Read as every exact decimal is: exponent, sign and all the blanks.
        CallsCase{"ExponentCalls", "1e3", "180", '.', "50", false},
        CallsCase{"PlusSign", "+120", "180", '.', "6", false},
        CallsCase{"CarriageReturnAfter", "180\r", "180", '.', "9", false},
        CallsCase{"TabAndLineFeedAround", "\t180\n", "180\r\n", '.', "9", false},
        CallsCase{"ExponentUnderComma", "1,5e2", "180", ',', "7,5", false},
        CallsCase{"NegativeExponentCalls", "120e-2", "3600", '.', "1.2", false},
        // Decimals are counted on the value, once the exponent is applied.
        CallsCase{"SixDecimalsAfterTheExponent", "1.0000001e1", "3600", '.', "10.000001", false},
        CallsCase{"ExponentHolding", "180", "1.8e2 s", '.', "9", false},
        CallsCase{"ExponentHours", "180", "5e-2 h", '.', "9", false},
        CallsCase{"TrailingZerosBeyondSixDecimals", "180.00000000", "180", '.', "9", false},
        // A point between thousands is only suspected under a comma, and only
        // in groups of three after one to three leading digits.
        CallsCase{"PointLocaleReadsThreeDecimals", "1.200", "3 min", '.', "0.06", false},
        CallsCase{"TwoDecimalsUnderComma", "1.20", "3 min", ',', "0,06", false},
        CallsCase{"FourDecimalsUnderComma", "1.2000", "3 min", ',', "0,06", false},
        CallsCase{"LeadingZeroUnderComma", "0.200", "3 min", ',', "0,01", false},
        CallsCase{"FourLeadingDigitsUnderComma", "1200.5", "3 min", ',', "60,025", false},
        CallsCase{"ExponentUnderCommaAfterAGroup", "1.200e3", "3 min", ',', "60", false},
        CallsCase{"HoldingKeepsItsPoint", "1200", "1.200 min", ',', "24", false}),
    CaseName());

// One refused pair of texts. The input member says which of the two the refusal must name, and
// complaintStart holds the words that follow the quoted text.
struct RefusalCase {
    const char* name;
    const char* calls;
    const char* holding;
    CallInput input;
    const char* complaintStart;
};

class CallsRefusedTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(CallsRefusedTest, NamesTheInputAndQuotesTheText) {
    const RefusalCase& row = GetParam();
    try {
        // The result is dropped, since the call must throw. If it returns, FAIL records the
        // failure and leaves the test; an exception of another type passes the handler and
        // GoogleTest reports it as a failure.
        TrafficFromCalls(row.calls, row.holding, '.');
        FAIL() << "accepted";
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<CallInput>(), row.input);
        // The reason must open with the offending text as typed, not with its value: 24:00:01 is
        // quoted in that form and not as 86401 seconds.
        const std::string quoted =
            QuotedText(row.input == CallInput::Calls ? row.calls : row.holding) + " ";
        EXPECT_TRUE(refused.Reason().starts_with(quoted + row.complaintStart)) << refused.Reason();
    }
}

// The reason shows the order of the checks. The count with more than 30 digits also breaks the
// limit of six decimals, yet is refused for its digits, so those are counted first. Zero and
// negative values are numbers out of range, while a clock text with a bad field, such as 3:60, is
// no number at all. Decimals of a holding time are counted in the unit typed: 1e-7 h is refused
// for seven, although in seconds it is 0.00036, with five.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CallsRefusedTest,
    testing::Values(
        RefusalCase{"EmptyCalls", "", "180", CallInput::Calls, "is not a number"},
        RefusalCase{"BlanksOnly", " \t\r\n", "180", CallInput::Calls, "is not a number"},
        RefusalCase{"Word", "nine", "180", CallInput::Calls, "is not a number"},
        RefusalCase{"ExponentWithoutDigits", "1e", "180", CallInput::Calls, "is not a number"},
        RefusalCase{"TwoPoints", "1.2.3", "180", CallInput::Calls, "is not a number"},
        RefusalCase{"NegativeCalls", "-5", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"ZeroCalls", "0", "180", CallInput::Calls, "is outside the accepted calls"},
        RefusalCase{"ZeroByExponent", "0e5", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"TooManyCalls", "1000000.000001", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"TooManyByExponent", "1.000001e6", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"HugeCalls", "99999999999999999999", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"HugeExponent", "1e400", "180", CallInput::Calls,
                    "is outside the accepted calls"},
        RefusalCase{"SevenDecimals", "1.0000001", "180", CallInput::Calls,
                    "has more than 6 decimal places"},
        RefusalCase{"SevenDecimalsAfterTheExponent", "1.5e-7", "180", CallInput::Calls,
                    "has more than 6 decimal places"},
        RefusalCase{"TinyExponent", "1e-400", "180", CallInput::Calls,
                    "has more than 6 decimal places"},
        RefusalCase{"MoreDigitsThanAnyTypedDecimal", "1000.000000000000000000000000001", "180",
                    CallInput::Calls, "has more than 30 significant digits"},
        RefusalCase{"SevenDecimalsOfHours", "100", "1e-7 h", CallInput::Holding,
                    "has more than 6 decimal places"},
        // The clock's last field is whole seconds, as the help writes it.
        RefusalCase{"DecimalSecondsOnTheClock", "100", "3:00.5", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"DecimalHoursOnTheClock", "100", "1:03:00.5", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"UnknownUnit", "100", "3 minutes", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"UnitAlone", "100", "min", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"SixtySeconds", "100", "3:60", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"OneDigitSeconds", "100", "3:5", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"FourClockFields", "100", "1:00:00:00", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"DecimalMinutesOnTheClock", "100", "3.5:00", CallInput::Holding,
                    "is not a number: write seconds"},
        // The clock's fields are plain digits: none of the number forms.
        RefusalCase{"ExponentOnTheClock", "100", "3:00e0", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"SignOnTheClock", "100", "3:+0.5", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"BlankInsideTheClock", "100", "3: 5", CallInput::Holding,
                    "is not a number: write seconds"},
        RefusalCase{"NegativeHolding", "100", "-3 min", CallInput::Holding,
                    "is outside the accepted holding times"},
        RefusalCase{"ZeroHolding", "100", "0 s", CallInput::Holding,
                    "is outside the accepted holding times"},
        RefusalCase{"LongerThanADay", "100", "24:00:01", CallInput::Holding,
                    "is outside the accepted holding times"},
        // The calls are read first, so their refusal comes first.
        RefusalCase{"BothBad", "x", "y", CallInput::Calls, "is not a number"}),
    CaseName());

// One CCS is a hundred call seconds, so the divisor is 36: 324 / 36 = 9 and 3.6 / 36 = 0.1.
// Exponents, surrounding blanks, the separator and rounding work as they do for calls.
TEST(TrafficFromCcs, ThirtySixCcsAreAnErlang) {
    EXPECT_EQ(TrafficFromCcs("36", '.').text, "1");
    EXPECT_EQ(TrafficFromCcs("324", '.').text, "9");
    EXPECT_EQ(TrafficFromCcs("3,6", ',').text, "0,1");
    const CallTraffic third = TrafficFromCcs("12", '.');
    EXPECT_EQ(third.text, "0.333333");
    EXPECT_TRUE(third.rounded);
    EXPECT_EQ(TrafficFromCcs("3.6e3\r", '.').text, "100");
    // With a point as the separator, 1.800 is plainly 1.8, and 1.8 / 36 = 0.05. Read as thousands
    // it would give 50.
    EXPECT_EQ(TrafficFromCcs("1.800", '.').text, "0.05");
}

// One refusal checked in full, from either of two functions: a row sets ccs and leaves calls and
// holding null, or leaves ccs null and sets both others.
struct WholeMessageCase {
    const char* name;
    const char* calls;
    const char* holding;
    const char* ccs;
    const char* message;
    // Rows that stop before this member get a point; a row about the decimal comma must set it.
    char separator = '.';
};

class WholeMessageTest : public testing::TestWithParam<WholeMessageCase> {};

// The fronts quote these after the option's name, so each is checked whole.
TEST_P(WholeMessageTest, ReadsAsItStands) {
    const WholeMessageCase& row = GetParam();
    try {
        // The null pointer, not an empty text, selects the function, so the null calls and holding
        // of a CCS row are not passed on.
        if (row.ccs != nullptr)
            TrafficFromCcs(row.ccs, row.separator);
        else
            TrafficFromCalls(row.calls, row.holding, row.separator);
        FAIL() << "accepted";
    } catch (const RequestRefused& refused) {
        // Full equality covers the quoting as well: a tab in the typed text comes back as \x09 in
        // the reason.
        EXPECT_EQ(refused.Reason(), row.message);
    }
}

// The limits are part of these texts, so changing a limit means changing the rows too. Only the
// program's own numbers follow the separator, as in 0.05 h and 0,05 h; the quoted 3.5:00 keeps its
// point under a comma. In the table after this one, a single group such as 1.200 has two readings
// and the message offers both, while 1.000.000 cannot be a decimal and is offered only as 1000000.
INSTANTIATE_TEST_SUITE_P(
    Limits, WholeMessageTest,
    testing::Values(
        WholeMessageCase{"Calls", "1000001", "180", nullptr,
                         "\"1000001\" is outside the accepted calls, above 0 and up to 1000000"},
        WholeMessageCase{"Holding", "1", "24:00:01", nullptr,
                         "\"24:00:01\" is outside the accepted holding times, above 0 and up "
                         "to 24 h"},
        WholeMessageCase{"Ccs", nullptr, nullptr, "0",
                         "\"0\" is outside the accepted CCS, above 0 and up to 1000000"},
        WholeMessageCase{"HoldingNoNumber", "1", "3 hours", nullptr,
                         "\"3 hours\" is not a number: write seconds (180), a unit (180 s, 3 "
                         "min, 0.05 h) or minutes and seconds (3:00)"},
        // The program's own numbers take the separator typed.
        WholeMessageCase{"HoldingNoNumberComma", "1", "3.5:00", nullptr,
                         "\"3.5:00\" is not a number: write seconds (180), a unit (180 s, 3 "
                         "min, 0,05 h) or minutes and seconds (3:00)",
                         ','},
        WholeMessageCase{"Decimals", "1e-7", "180", nullptr,
                         "\"1e-7\" has more than 6 decimal places"}),
    CaseName());

// Under a decimal comma a point may stand between thousands, a thousandfold
// from the decimal every other field reads; such a count is refused with
// both readings, before its range is checked.
INSTANTIATE_TEST_SUITE_P(
    PointsBetweenThousands, WholeMessageTest,
    testing::Values(
        WholeMessageCase{"OneGroup", "1.200", "3 min", nullptr,
                         "\"1.200\" could be 1200 or 1,2: write 1200 or 1,2", ','},
        WholeMessageCase{"TwoDigitsFirst", "12.340", "3 min", nullptr,
                         "\"12.340\" could be 12340 or 12,34: write 12340 or 12,34", ','},
        WholeMessageCase{"ThreeDigitsFirst", "999.999", "3 min", nullptr,
                         "\"999.999\" could be 999999 or 999,999: write 999999 or 999,999", ','},
        WholeMessageCase{"ZerosAfterThePoint", " 1.000\t", "3 min", nullptr,
                         "\" 1.000\\x09\" could be 1000 or 1: write 1000 or 1", ','},
        WholeMessageCase{"TwoGroups", "1.000.000", "3 min", nullptr,
                         "\"1.000.000\" has points between thousands: write 1000000", ','},
        WholeMessageCase{"BeyondTheLimit", "2.000.000", "3 min", nullptr,
                         "\"2.000.000\" has points between thousands: write 2000000", ','},
        WholeMessageCase{"Ccs", nullptr, nullptr, "3.240",
                         "\"3.240\" could be 3240 or 3,24: write 3240 or 3,24", ','}),
    CaseName());

} // namespace
} // namespace trunkwise
