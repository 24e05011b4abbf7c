/*
 * Runs DoCalculation against a TextFront that holds texts for traffic, blocking and lines and
 * names one of them as the unknown. The tables cover three outcomes: an answer in the unknown's
 * field, one message with the fields left as they were, or an EOverflow that leaves the call. Each
 * test compares texts and messages after a single run, and two further tests read the front's log
 * to pin the order of reads, messages and writes.
 */
#include "calc/requests/calculation.h"

#include "calc/numbers/exceptions.h"
#include "request_log.h"
#include "tests/case_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using ::testing::ElementsAre;
using trunkwise::testing::Log;

// The unknown's own field starts with text of its own, which must neither be
// read nor matter.
constexpr const char* Stale = "stale";

// The three texts stand in the order erlang, blocking, lines whatever the unknown is; expected is
// the text that must replace the unknown's.
struct RequestCase {
    const char* name;
    Quantity unknown;
    const char* erlang;
    const char* blocking;
    const char* lines;
    const char* expected;
};

TextFront MakeFront(const RequestCase& c) {
    return TextFront(c.unknown, {c.erlang, c.blocking, c.lines});
}

// This maker and the two below put Stale in the unknown's place. All parameters are const char*,
// so a swapped pair still compiles: Lines wants erlang before blocking, while Traffic wants lines
// before blocking.
RequestCase Lines(const char* name, const char* erlang, const char* blocking,
                  const char* expected) {
    return {name, Quantity::Lines, erlang, blocking, Stale, expected};
}

RequestCase Blocking(const char* name, const char* erlang, const char* lines,
                     const char* expected) {
    return {name, Quantity::Blocking, erlang, Stale, lines, expected};
}

RequestCase Traffic(const char* name, const char* lines, const char* blocking,
                    const char* expected) {
    return {name, Quantity::Erlang, Stale, blocking, lines, expected};
}

class Answers : public ::testing::TestWithParam<RequestCase> {};

TEST_P(Answers, WritesOnlyTheUnknownField) {
    const RequestCase& c = GetParam();
    TextFront front = MakeFront(c);
    auto expected = front.Texts();
    // The quantity's numeric value serves as the index, so the enumerators must match the order of
    // the texts. Only this entry is replaced, so the comparison below also checks that the known
    // texts stay as typed, blanks included.
    expected[std::size_t(c.unknown)] = c.expected;

    DoCalculation(front);

    EXPECT_THAT(front.Messages(), ::testing::IsEmpty());
    EXPECT_EQ(front.Texts(), expected);
}

// The answer is the smallest count whose blocking stays within the target: at 9 erlang, 13 lines
// give 0.054 and 14 give 0.034, so 0.05 needs 14. The limit of 180 binds typed counts, not
// answers, hence 216.
INSTANTIATE_TEST_SUITE_P(LinesUnknown, Answers,
                         ::testing::Values(Lines("Typical", "9", "0.05", "14"),
                                           Lines("Largest", "180", "0.001", "216"),
                                           Lines("Fifty", "50", "0.01", "64"),
                                           Lines("Hundred", "100", "0.02", "113"),
                                           Lines("LowestBounds", "0.1", "0.001", "3"),
                                           Lines("HighTrafficLooseTarget", "180", "0.999", "1"),
                                           Lines("LowTrafficLooseTarget", "0.1", "0.999", "1"),
                                           Lines("BlanksAndPlus", " +9 ", "\t.05\r\n", "14"),
                                           Lines("ExponentTexts", "9e0", "5e-2", "14")),
                         CaseName());

// With one line the Erlang B blocking is A / (1 + A): 180 / 181 gives 0.994 and 0.1 / 1.1 gives
// 0.091. A rate too small for three decimals is written as 0.000, although that text would be
// refused as a typed target.
INSTANTIATE_TEST_SUITE_P(BlockingUnknown, Answers,
                         ::testing::Values(Blocking("Fourteen", "9", "14", "0.034"),
                                           Blocking("Thirteen", "9", "13", "0.054"),
                                           Blocking("Ten", "10", "15", "0.036"),
                                           Blocking("OneLine", "180", "1", "0.994"),
                                           Blocking("FullRange", "180", "180", "0.057"),
                                           Blocking("Fifty", "50", "60", "0.022"),
                                           Blocking("BelowLimit", "0.1", "180", "0.000"),
                                           Blocking("BoundsTyped", "0.1", "1", "0.091")),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(
    TrafficUnknown, Answers,
    ::testing::Values(Traffic("Fourteen", "14", "0.05", "9.700"),
                      Traffic("Ten", "10", "0.01", "4.450"),
                      Traffic("Three", "3", "0.001", "0.150"),
                      Traffic("Largest", "180", "0.001", "147.250"),
                      Traffic("OneLine", "1", "0.05", "0.050"),
                      Traffic("FirstGridValueReaches", "1", "0.001", "0.000"),
                      Traffic("FirstGridValueReachesAgain", "1", "0.0476", "0.000"),
                      Traffic("TwoLinesTightTarget", "2", "0.001", "0.000"),
                      Traffic("WholeWithPoint", "14.0", "0.05", "9.700"),
                      Traffic("LongestSearch", "180", "0.999", "179998.950"),
                      // The grid's step is the extended 0.05: with the
                      // double 0.05 the answer would be 0.100.
                      Traffic("ExtendedStep", "2", "0.0096878363832077520", "0.150")),
    CaseName());

// The known texts are held in reading order, so their meaning shifts with the unknown: lines and
// blocking for T, traffic and lines for B, traffic and blocking for L.
struct MessageCase {
    const char* name;
    Quantity unknown;
    const char* first;
    const char* second;
    const char* message;
};

// Fills the two known fields in the order the request reads them.
TextFront MakeFront(const MessageCase& c) {
    switch (c.unknown) {
    case Quantity::Erlang:
        return TextFront(c.unknown, {Stale, c.second, c.first});
    case Quantity::Blocking:
        return TextFront(c.unknown, {c.first, Stale, c.second});
    case Quantity::Lines:
        break;
    }
    return TextFront(c.unknown, {c.first, c.second, Stale});
}

class Refuses : public ::testing::TestWithParam<MessageCase> {};

TEST_P(Refuses, WithOneMessageAndNoFieldChanged) {
    const MessageCase& c = GetParam();
    TextFront front = MakeFront(c);
    const auto before = front.Texts();

    DoCalculation(front);

    EXPECT_THAT(front.Messages(), ElementsAre(c.message));
    EXPECT_EQ(front.Texts(), before);
}

// The window's messages, written out here rather than taken from the
// constants the request uses, so that a slip in a text shows.
constexpr const char* InvalidNumber = "You must enter a valid number!";
// Both bounds of each range are accepted, as the answer rows with 0.1 and 180 erlang or 0.001 and
// 0.999 blocking show.
constexpr const char* TrafficRange = "Busy Hour Traffic must be between 0.1 and 180.";
constexpr const char* BlockingRange = "Blocking rate must be between 0.001 and 0.999.";
constexpr const char* LinesRange = "Line count must be between 1 and 180.";
constexpr const char* LinesWhole = "Line count must be a whole number.";

constexpr Quantity T = Quantity::Erlang;
constexpr Quantity B = Quantity::Blocking;
constexpr Quantity L = Quantity::Lines;

// Counts of 0.999999 and 180.0000001 draw the range message, not the whole-number one, so the
// range is checked first. 1e-400 is too small for a double and becomes zero, an ordinary range
// error, whereas 1e400 throws.
INSTANTIATE_TEST_SUITE_P(
    Ranges, Refuses,
    ::testing::Values(MessageCase{"TrafficLow", L, "0.0999", "0.05", TrafficRange},
                      MessageCase{"TrafficHigh", B, "180.001", "14", TrafficRange},
                      MessageCase{"BlockingLow", L, "9", "0.0009", BlockingRange},
                      MessageCase{"BlockingHigh", T, "14", "0.9991", BlockingRange},
                      MessageCase{"BlockingJustHigh", L, "9", "0.999999", BlockingRange},
                      MessageCase{"LinesZero", T, "0", "0.05", LinesRange},
                      MessageCase{"LinesJustLow", B, "9", "0.999999", LinesRange},
                      MessageCase{"LinesHigh", T, "181", "0.05", LinesRange},
                      MessageCase{"LinesJustHigh", B, "9", "180.0000001", LinesRange},
                      MessageCase{"TinyNarrowsToZero", L, "1e-400", "0.05", TrafficRange},
                      MessageCase{"NegativeTraffic", L, "-9", "0.05", TrafficRange}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    CheckOrder, Refuses,
    ::testing::Values(MessageCase{"TrafficUnknownLinesFirst", T, "500", "5", LinesRange},
                      MessageCase{"BlockingUnknownTrafficFirst", B, "500", "500", TrafficRange},
                      MessageCase{"LinesUnknownTrafficFirst", L, "0", "2", TrafficRange},
                      MessageCase{"ConversionBeforeRange", T, "500", "abc", InvalidNumber},
                      MessageCase{"FirstFieldUnconvertible", T, "abc", "5", InvalidNumber},
                      MessageCase{"EmptyField", L, "", "0.05", InvalidNumber},
                      MessageCase{"WholeCheckBeforeBlocking", T, "14.5", "5", LinesWhole}),
    CaseName());

// A fractional count passes the range but has no answer: the traffic search
// would never end and a blocking of "0.000" would be wrong.
INSTANTIATE_TEST_SUITE_P(
    FractionalLines, Refuses,
    ::testing::Values(MessageCase{"TrafficUnknown", T, "14.5", "0.05", LinesWhole},
                      MessageCase{"BlockingUnknown", B, "9", "14.5", LinesWhole},
                      MessageCase{"NearlyWhole", B, "9", "13.999999999", LinesWhole}),
    CaseName());

// With traffic unknown the lines text is read first, so abc fails there and the valid 0.05 must
// leave no read entry in the log.
TEST(RequestOrder, SkipsTheSecondReadAfterAFailure) {
    TextFront front(Quantity::Erlang, {Stale, "0.05", "abc"});
    DoCalculation(front);
    EXPECT_THAT(Log(front), ElementsAre("read Lines", "message " + std::string(InvalidNumber)));
}

TEST(RequestOrder, ReadsBothFieldsBeforeChecking) {
    TextFront front(Quantity::Blocking, {"9", Stale, "14"});
    DoCalculation(front);
    EXPECT_THAT(Log(front), ElementsAre("read Erlang", "read Lines", "write Blocking 0.034"));
}

struct OverflowCase {
    const char* name;
    Quantity unknown;
    const char* erlang;
    const char* blocking;
    const char* lines;
};

class PassesOverflowOut : public ::testing::TestWithParam<OverflowCase> {};

// An overflow is not turned into a message: the exception must reach the caller with the front
// untouched.
TEST_P(PassesOverflowOut, WithoutMessageOrWrite) {
    const OverflowCase& c = GetParam();
    TextFront front(c.unknown, {c.erlang, c.blocking, c.lines});
    const auto before = front.Texts();

    EXPECT_THROW(DoCalculation(front), EOverflow);

    EXPECT_THAT(front.Messages(), ::testing::IsEmpty());
    EXPECT_EQ(front.Texts(), before);
}

// 1e400 exceeds a double but fits the 80-bit extended type, whose maximum is near 1.19e4932, while
// 1e5000 fits neither; both must end the same way. A negative overflow throws too, instead of
// drawing the range message that -9 gets.
INSTANTIATE_TEST_SUITE_P(
    Table, PassesOverflowOut,
    ::testing::Values(OverflowCase{"BeyondDouble", L, "1e400", "0.05", ""},
                      OverflowCase{"BeyondExtended", L, "1e5000", "0.05", ""},
                      OverflowCase{"SecondFieldBeyondDouble", B, "9", "", "1e400"},
                      // The overflow of the first field comes before the second is read.
                      OverflowCase{"BeforeABadSecondField", L, "1e400", "abc", ""},
                      OverflowCase{"NegativeBeyondDouble", T, "", "0.05", "-1e400"}),
    CaseName());

} // namespace
