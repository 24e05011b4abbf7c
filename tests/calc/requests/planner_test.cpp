// The planner's answers against the exact reference: Erlang B from its
// defining sum in whole numbers (small groups, where ties live) or to 60
// digits (large ones), sharing no code with the core. A lines answer is the
// least count within the target, a traffic answer the largest multiple of
// its step within it, and a blocking answer the exact value rounded half up
// to five significant digits, however small.
#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/requests/planner.h"
#include "calc/tables/table_request.h"
#include "tests/case_name.h"
#include "tests/erlang_reference.h"
#include "tests/retry_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::reference;

// A planner figure read back: its significant digits and the power of ten
// of the last one, whatever the notation and separator.
Figure FigureOfText(const std::string& text) {
    // Two examples: "0.033785" gives digits 33785 and exponent -6, and "2.3657e-14" gives 23657
    // and -18, from -14 less the four digits after the point.
    Figure figure;
    const std::size_t e = text.find('e');
    // Without an 'e' the position is npos, and substr then takes the whole text as the mantissa.
    const std::string mantissa = text.substr(0, e);
    long power = e == std::string::npos ? 0 : std::stol(text.substr(e + 1));
    std::string digits;
    bool fraction = false;
    for (const char c : mantissa) {
        // Either sign starts the fraction, so a figure printed under a comma reads back the same
        // as one under a point.
        if (c == '.' || c == ',') {
            fraction = true;
            continue;
        }
        // Each digit after the separator lowers the power by one, which keeps digits times ten to
        // the power equal to the printed value.
        digits += c;
        if (fraction)
            --power;
    }
    // For a text of zeros alone find_first_not_of returns npos; the minimum turns that into the
    // length, so the whole string is erased and the next line gives 0 without calling stol on an
    // empty string, which would throw.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Trailing zeros stay part of the digits: "0.50000" gives 50000 and -5, while "0.5" would give
    // 5 and -1. A comparison of figures therefore also checks how many digits were printed.
    figure.digits = digits.empty() ? 0 : std::stol(digits);
    figure.exponent = power;
    return figure;
}

// Fills the texts in the order traffic, blocking, lines, step, with the retry share left empty.
// The field of the unknown is normally passed as "", and an empty step asks for the planner's
// default.
PlannerTexts Texts(std::string traffic, std::string blocking, std::string lines,
                   std::string step = "") {
    return {std::move(traffic), std::move(blocking), std::move(lines), std::move(step), ""};
}

// The retry share comes before the step here, but after it in PlannerTexts, so the last two
// arguments are swapped on the way into the struct.
PlannerTexts RetryTexts(std::string traffic, std::string blocking, std::string lines,
                        std::string retry, std::string step = "") {
    return {std::move(traffic), std::move(blocking), std::move(lines), std::move(step),
            std::move(retry)};
}

// An answer's decimal as the reference reads it.
std::string PlainOf(const Decimal& value) {
    // Zero is written out here rather than passed to PlainText. A request without retries needs
    // this, as its retry share reads back as "0".
    return value.IsZero() ? "0" : PlainText(value.digits, long(value.exponent));
}

// Passes one separator for both of Plan's separator arguments, so a case sets the sign for the
// texts it types and for the answers and reasons it gets back in one go.
PlannerAnswer PlanWith(Quantity unknown, PlannerTexts texts, char separator = '.') {
    return Plan(unknown, texts, separator, separator);
}

// A refusal as the fronts read it.
struct PlannerRefusal {
    PlannerField field;
    std::string reason;
    // True where the texts were readable but the answer could not be given, such as a blocking
    // above the highest accepted; false where a typed text is itself at fault.
    bool answer;
};

// The request's refusal, or nothing where it answers.
std::optional<PlannerRefusal> RefusalOf(Quantity unknown, PlannerTexts texts,
                                        char separator = '.') {
    try {
        // The answer is discarded, as a caller wants to know just whether and why the request was
        // refused. Another kind of exception is not caught here and fails the test that called.
        PlanWith(unknown, std::move(texts), separator);
    } catch (const RequestRefused& refused) {
        return PlannerRefusal{refused.FieldOf<PlannerField>(), refused.Reason(), refused.Answer()};
    }
    return std::nullopt;
}

// One request with the blocking as its unknown. The reference figure is checked in each case;
// `text` adds a literal check where it isn't empty.
struct BlockingCase {
    const char* name;
    const char* traffic;
    int lines;
    // As printed under a point; empty where only the reference decides.
    const char* text;
};

class PlannerBlocking : public testing::TestWithParam<BlockingCase> {};

TEST_P(PlannerBlocking, IsTheExactBlockingRoundedToFiveDigits) {
    const BlockingCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Blocking, Texts(row.traffic, "", std::to_string(row.lines)));
    // A literal text pins notation, separator and zeros, independently of both the planner and the
    // reference.
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    const Figure expected = ReferenceFigure(row.traffic, row.lines);
    // The reference works to a limited number of digits, so near a midpoint it can't say which way
    // to round. Such a case has to stop here rather than compare with a guess.
    ASSERT_TRUE(expected.trusted) << "too close to a midpoint for the reference";
    const Figure printed = FigureOfText(answer.text);
    EXPECT_EQ(printed.digits, expected.digits) << answer.text;
    EXPECT_EQ(printed.exponent, expected.exponent) << answer.text;
    // Plain from 0.0001 up, E notation below: never both, never neither.
    const bool tiny = expected.exponent + 4 < -4;
    // With five digits, the exponent plus 4 is the power of the leading digit. For 0.00047184 that
    // is -8 + 4 = -4, so it prints plain; for 2.3657e-14 it is -18 + 4 = -14, so it needs the 'e'.
    EXPECT_EQ(answer.text.find('e') != std::string::npos, tiny) << answer.text;
}

// On one line the blocking is A / (1 + A), which makes several rows checkable by hand: 1 erlang
// gives 1/2, printed 0.50000 with its zeros; 1.56 gives 1.56/2.56 = 0.609375, which rounds up to
// 0.60938; 999 gives exactly 0.999, the highest accepted.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerBlocking,
    testing::Values(BlockingCase{"nine_erlangs_on_14", "9", 14, "0.033785"},
                    BlockingCase{"five_erlangs_on_14", "5", 14, "0.00047184"},
                    BlockingCase{"half_on_one_line_zeros_kept", "1", 1, "0.50000"},
                    BlockingCase{"midpoint_rounds_up", "1.56", 1, "0.60938"},
                    BlockingCase{"midpoint_in_the_fifth_digit", "0.5", 2, "0.076923"},
                    BlockingCase{"first_plain_power", "0.1", 3, ""},
                    BlockingCase{"below_the_first_plain_power", "2", 11, ""},
                    BlockingCase{"e_notation", "1", 10, ""},
                    BlockingCase{"e_notation_near_the_lowest", "1", 11, ""},
                    BlockingCase{"highest", "999", 1, "0.99900"},
                    BlockingCase{"ninety_digits_of_digits", "123.456789012345678901234567", 150,
                                 ""},
                    BlockingCase{"large_group", "4000", 4100, ""},
                    BlockingCase{"five_erlangs_on_an_e1", "5", 30, "2.3657e-14"},
                    // Within about 7e-30 of the midpoint 2.53835e-06, below it.
                    BlockingCase{"just_below_a_midpoint_on_the_most_lines",
                                 "9621.22590270269949681552284264", 10000, "2.5383e-06"}),
    CaseName());

// An answer below the lowest target is given however small, though it could
// not be typed back in: only an answer above the highest is refused.
struct TinyCase {
    const char* name;
    const char* traffic;
    int lines;
    // Used for reading the texts and for printing; the reference gets the traffic as written in
    // the row, so the rows write it with a point.
    char separator;
    // As printed; empty where only the reference decides.
    const char* text;
};

class PlannerBlockingBelowRange : public testing::TestWithParam<TinyCase> {};

TEST_P(PlannerBlockingBelowRange, IsAnsweredHoweverSmall) {
    const TinyCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(
        Quantity::Blocking, Texts(row.traffic, "", std::to_string(row.lines)), row.separator);
    // The literal check applies where a row gives a text; the comparison with the reference below
    // runs for each row regardless.
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    const Figure expected = ReferenceFigure(row.traffic, row.lines);
    ASSERT_TRUE(expected.trusted);
    // Reading the printed text back lets the reference decide about values such as 1e-6 erlangs on
    // 60 lines, whose blocking is smaller than any positive double.
    const Figure printed = FigureOfText(answer.text);
    EXPECT_EQ(printed.digits, expected.digits) << answer.text;
    EXPECT_EQ(printed.exponent, expected.exponent) << answer.text;
    // Guards the cases themselves: a row whose blocking came out inside the accepted range would
    // no longer test anything below it. The comparison is between decimals, so no value is flushed
    // to zero on the way.
    EXPECT_LT(Compare(answer.blocking, DecimalOf(planner_limits::LowestBlocking)), 0);
}

// One erlang on 29 lines blocks about 4.2e-32, just under the lowest target of 1e-30, while 28
// lines would still give about 1.2e-30. The later rows go far below what floating-point types can
// hold.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerBlockingBelowRange,
    testing::Values(TinyCase{"just_below", "1", 29, '.', ""}, TinyCase{"comma", "1", 29, ',', ""},
                    TinyCase{"beyond_double", "0.000001", 60, '.', ""},
                    TinyCase{"large_group", "1", 3000, '.', ""},
                    TinyCase{"beyond_every_floating_range", "0.000001", 6000, ',', ""}),
    CaseName());

// 10000 erlangs on one line block 10000/10001, which prints as 0,99990 and exceeds the highest
// accepted 0.999. The texts are fine, so the refusal is marked as one of the answer and names the
// field of the unknown.
TEST(PlannerBlockingRange, AnswerAboveTheHighestIsRefused) {
    const std::optional<PlannerRefusal> refused =
        RefusalOf(Quantity::Blocking, Texts(planner_limits::MostTraffic, "", "1"), ',');
    // ASSERT rather than EXPECT, because the lines below read through the optional.
    ASSERT_TRUE(refused) << "answered";
    EXPECT_EQ(refused->field, PlannerField::Blocking);
    EXPECT_TRUE(refused->answer);
    EXPECT_EQ(refused->reason, "the answer, a blocking of 0,99990, is outside the accepted "
                               "blocking, 1e-30 to 0,999");
}

struct LinesCase {
    const char* name;
    const char* traffic;
    const char* blocking;
    // The expected count, or 0 where just the reference decides.
    int lines;
};

class PlannerLines : public testing::TestWithParam<LinesCase> {};

// The least count within the target: it meets the target, one fewer does not.
TEST_P(PlannerLines, IsTheLeastCountWithinTheTarget) {
    // Blocking falls as lines are added, so two checks prove the least count: the answer meets the
    // target and its lower neighbour doesn't.
    const LinesCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(Quantity::Lines, Texts(row.traffic, row.blocking, ""));
    if (row.lines) {
        EXPECT_EQ(answer.lines, row.lines);
    }
    // The text is the bare count, with no grouping or unit.
    EXPECT_EQ(answer.text, std::to_string(answer.lines));
    // Taken from the answer instead of the row, so that "5%" reaches the reference as the decimal
    // 0.05 the planner worked with.
    const std::string target = PlainText(answer.blocking.digits, long(answer.blocking.exponent));
    // The sign is that of the blocking compared with the target: 0 is an exact tie and counts as
    // within it.
    EXPECT_LE(ReferenceSign(row.traffic, answer.lines, target), 0) << "above the target";
    // A single line has no lower neighbour to test, as in the exact tie at 1.56 erlangs.
    if (answer.lines > 1) {
        EXPECT_GT(ReferenceSign(row.traffic, answer.lines - 1, target), 0)
            << "one line fewer meets the target";
    }
}

// The tie rows straddle a boundary: 1.56 erlangs on one line block 0.609375, so a target of
// 0.609375 takes 1 line and 0.609374 takes 2. For the least traffic, one line blocks about 1e-6,
// above 1e-9, but two lines block about 5e-13, so the answer is 2.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerLines,
    testing::Values(LinesCase{"beyond_the_window", "200", "0.01", 221},
                    LinesCase{"typical", "9", "0.05", 14}, LinesCase{"percentage", "9", "5%", 14},
                    // 1.56 erlangs block exactly 0.609375 on one line: a tie meets it.
                    LinesCase{"exact_tie_meets_the_target", "1.56", "0.609375", 1},
                    LinesCase{"just_below_the_tie", "1.56", "0.609374", 2},
                    LinesCase{"lowest_blocking", "10", "0.000000001", 0},
                    LinesCase{"highest_blocking", "5000", "0.999", 0},
                    LinesCase{"least_traffic", "0.000001", "0.000000001", 2},
                    LinesCase{"thirty_digit_traffic", "9876.54321098765432109876543210", "0.01",
                              0}),
    CaseName());

// Even 10000 lines block close to 1 percent of 10000 erlangs, far from a target of 1e-30, so the
// count needed lies beyond the most lines.
TEST(PlannerLinesRange, AnswerBeyondTheMostLinesIsRefused) {
    const std::optional<PlannerRefusal> refused = RefusalOf(
        Quantity::Lines, Texts(planner_limits::MostTraffic, planner_limits::LowestBlocking, ""));
    ASSERT_TRUE(refused) << "answered";
    EXPECT_EQ(refused->field, PlannerField::Lines);
    EXPECT_TRUE(refused->answer);
    // Just the part about the range is matched; the wording in front of it, where the answer is
    // described, isn't pinned by this test. The most lines come from the planner's own constant,
    // so the text follows a change to it.
    EXPECT_NE(refused->reason.find("is outside the accepted line counts, whole numbers from 1 to " +
                                   std::to_string(planner_limits::MostLines)),
              std::string::npos)
        << refused->reason;
}

// The line count is a text here because it is typed input; the test converts it with stoi for the
// reference. An empty step leaves the choice of step to the planner.
struct TrafficCase {
    const char* name;
    const char* lines;
    const char* blocking;
    const char* step;
    // As printed; empty where only the reference decides.
    const char* text;
};

class PlannerTraffic : public testing::TestWithParam<TrafficCase> {};

// The largest multiple of the step within the target, and the same text
// as the table's cell for that row, target and step.
TEST_P(PlannerTraffic, IsTheTablesCellWithinTheTarget) {
    // Blocking rises with traffic, so it is enough to show that the answer is a multiple of the
    // step, that it meets the target, and that one step more does not.
    const TrafficCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Erlang, Texts("", row.blocking, row.lines, row.step));
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    // The step the answer was really computed with, which also covers the rows that type none.
    const std::string step = StepText(answer.stepUnits);
    const std::string cell = PlainText(answer.traffic.digits, long(answer.traffic.exponent));
    const std::string target = PlainText(answer.blocking.digits, long(answer.blocking.exponent));
    const int lines = std::stoi(row.lines);
    EXPECT_TRUE(IsMultiple(cell, step)) << cell << " by " << step;
    EXPECT_LE(ReferenceSign(cell, lines, target), 0) << cell << " blocks above the target";
    // The neighbour is added up as decimal text, so the comparison at the boundary isn't blurred
    // by binary rounding.
    EXPECT_GT(ReferenceSign(Sum(cell, step), lines, target), 0)
        << "one step more than " << cell << " still meets the target";

    // The table is asked for one row and one target, so its first cell is the counterpart of the
    // planner's answer. It gets the step explicitly, so both sides use the same one even when the
    // row left it empty.
    TableOptions options;
    options.lines = row.lines;
    options.blocking = {target};
    options.step = step;
    std::string tableCell;
    // If no row arrived, the cell text would stay empty and the comparison below would fail, so a
    // silent table can't pass.
    TableRequest(options, '.', '.').Rows([&](const TableRow& r) { tableCell = r.cells.at(0); });
    EXPECT_EQ(answer.text, tableCell);
}

// At 14 lines and 0.05 the default step gives 9.729. With a step of 0.05 the answer drops to 194
// steps, 9.7, printed as 9.700. One line at 0.5 is a tie: A / (1 + A) = 0.5 holds exactly at 1
// erlang, which counts as within the target.
INSTANTIATE_TEST_SUITE_P(Reference, PlannerTraffic,
                         testing::Values(TrafficCase{"agrees_with_the_table", "14", "0.05", "",
                                                     "9.729"},
                                         TrafficCase{"percentage", "14", "5 %", "", "9.729"},
                                         TrafficCase{"typed_step", "14", "0.05", "0.05", "9.700"},
                                         TrafficCase{"fine_step", "14", "0.05", "0.000001", ""},
                                         TrafficCase{"one_line_tie", "1", "0.5", "", "1.000"},
                                         TrafficCase{"large_group", "5000", "0.01", "", ""},
                                         TrafficCase{"thirty_digit_target", "180",
                                                     "0.012345678901234567890123456789", "", ""}),
                         CaseName());

// Within the ranges the reach rule never refuses the default step: where
// it would, the answer lies far above the most traffic and is refused as
// such, by its side of the range alone, as a multiple of the step chosen
// for the reach is no figure anyone asked for; on a step typed, or the
// default, the answer is quoted. A step typed too fine for the reach is
// refused as typed.
TEST(PlannerTrafficStep, BeyondTheReachTheAnswerOrTheTypedStepIsRefused) {
    // 10000 lines at a blocking of 0.999 would take nearly ten million erlangs, far above the
    // accepted 10000. A typed step gets the figure quoted as a multiple of it: 9999998.998 for
    // 0.002 and 9999998.997505 for 0.001735. With no step typed, the reason just says "above 10000
    // erlangs".
    for (const auto& [step, separator, reason] :
         {std::tuple{"", '.',
                     "the answer, above 10000 erlangs, is outside the accepted traffic, 0.000001 "
                     "to 10000 erlangs"},
          std::tuple{"", ',',
                     "the answer, above 10000 erlangs, is outside the accepted traffic, 0,000001 "
                     "to 10000 erlangs"},
          std::tuple{"0.002", '.',
                     "the answer, 9999998.998 erlangs, is outside the accepted traffic, 0.000001 "
                     "to 10000 erlangs"},
          std::tuple{"0.001735", '.',
                     "the answer, 9999998.997505 erlangs, is outside the accepted traffic, "
                     "0.000001 to 10000 erlangs"}}) {
        // The blocking is typed with a point in each row, including the one with a comma as
        // separator; the comma then shows in the range that is written back.
        const std::optional<PlannerRefusal> refused =
            RefusalOf(Quantity::Erlang, Texts("", "0.999", "10000", step), separator);
        ASSERT_TRUE(refused) << "answered";
        EXPECT_EQ(refused->field, PlannerField::Traffic);
        EXPECT_TRUE(refused->answer);
        EXPECT_EQ(refused->reason, reason);
    }
    {
        // The same 0.001 that serves as the default is refused once it is typed. The fault then
        // lies in a text the user can change, so the refusal names the step field and isn't marked
        // as one of the answer.
        const std::optional<PlannerRefusal> refused =
            RefusalOf(Quantity::Erlang, Texts("", "0.999", "10000", "0.001"));
        ASSERT_TRUE(refused) << "answered";
        EXPECT_EQ(refused->field, PlannerField::Step);
        EXPECT_FALSE(refused->answer);
        // rfind with position 0 can match just at the start, so this tests how the reason begins
        // and leaves the rest open.
        EXPECT_EQ(refused->reason.rfind("\"0.001\" is too fine", 0), 0u) << refused->reason;
    }
    // An ordinary request keeps the default: the step is reported as 0.001 and not as one the
    // planner had to choose.
    const PlannerAnswer fine = PlanWith(Quantity::Erlang, Texts("", "0.05", "14"));
    EXPECT_FALSE(fine.stepChosen);
    EXPECT_EQ(fine.stepText, "0.001");
}

// A request for traffic where even a single step blocks more than the target, so no positive
// multiple is left to answer.
struct NoMultipleCase {
    const char* name;
    const char* lines;
    const char* blocking;
    const char* step;
    char separator;
    const char* reason;
};

class PlannerNoMultiple : public testing::TestWithParam<NoMultipleCase> {};

TEST_P(PlannerNoMultiple, IsRefusedNamingTheStep) {
    const NoMultipleCase& row = GetParam();
    const std::optional<PlannerRefusal> refused =
        RefusalOf(Quantity::Erlang, Texts("", row.blocking, row.lines, row.step), row.separator);
    ASSERT_TRUE(refused) << "answered";
    // Although the reason talks about the step, the field named is the traffic, the unknown that
    // got no value, and the refusal counts as one of the answer.
    EXPECT_EQ(refused->field, PlannerField::Traffic);
    EXPECT_TRUE(refused->answer);
    EXPECT_EQ(refused->reason, row.reason);
}

// On one line, 0.001 erlangs block about 0.000999, well above a target of 0.00001. A step of
// 0.00001 blocks 0.00001 / 1.00001, just within it, and is therefore suggested. For a target of
// 1e-9 the traffic could be no more than about 1e-9 erlangs, and the reason says that no accepted
// step is fine enough.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerNoMultiple,
    testing::Values(
        NoMultipleCase{"default_step_suggests_a_finer_one", "1", "0.00001", "", '.',
                       "no positive multiple of the step 0.001 erlangs is within a blocking of "
                       "0.00001 on 1 line; a step of at most 0.00001 erlangs is"},
        NoMultipleCase{"comma_separator", "1", "0,00001", "", ',',
                       "no positive multiple of the step 0,001 erlangs is within a blocking of "
                       "0,00001 on 1 line; a step of at most 0,00001 erlangs is"},
        NoMultipleCase{"no_step_is_fine_enough", "1", "0.000000001", "", '.',
                       "no positive multiple of the step 0.001 erlangs is within a blocking of "
                       "0.000000001 on 1 line, nor of any step the planner accepts"}),
    CaseName());

// A request with a text at fault, the field that must be named, and the full reason under the
// separator given.
struct RefusalCase {
    const char* name;
    Quantity unknown;
    PlannerTexts texts;
    char separator;
    PlannerField field;
    const char* reason;
};

class PlannerRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(PlannerRefusals, NameTheFieldQuoteTheTextAndGiveTheRange) {
    const RefusalCase& row = GetParam();
    const std::optional<PlannerRefusal> refused = RefusalOf(row.unknown, row.texts, row.separator);
    ASSERT_TRUE(refused) << "answered";
    EXPECT_EQ(refused->field, row.field);
    // The counterpart of the range tests above: here the input is refused before any answer is
    // worked out, and a front can tell the two apart by this flag.
    EXPECT_FALSE(refused->answer);
    // The whole sentence is compared, so a changed wording, range or quotation mark fails here.
    EXPECT_EQ(refused->reason, row.reason);
}

// The text is quoted as typed, while the range is written with the row's separator. A blocking of
// "1" or "5,5" adds a question whether a percentage was meant; "0" and "150%" get none. With both
// "x" and "y" unreadable, the traffic is named. A percentage sign shifts the value by two places,
// which is why its limit is 28 decimal places and not 30.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRefusals,
    testing::Values(
        RefusalCase{"not_a_number", Quantity::Lines, Texts("nine", "0.01", ""), '.',
                    PlannerField::Traffic, "\"nine\" is not a number"},
        RefusalCase{"empty", Quantity::Lines, Texts("", "0.01", ""), '.', PlannerField::Traffic,
                    "\"\" is not a number"},
        RefusalCase{"traffic_above", Quantity::Lines, Texts("200000", "0.01", ""), '.',
                    PlannerField::Traffic,
                    "\"200000\" is outside the accepted traffic, 0.000001 to 10000 erlangs"},
        RefusalCase{"traffic_below_comma", Quantity::Lines, Texts("0,0000009", "0,01", ""), ',',
                    PlannerField::Traffic,
                    "\"0,0000009\" is outside the accepted traffic, 0,000001 to 10000 erlangs"},
        RefusalCase{"percentage_above_one", Quantity::Lines, Texts("9", "150%", ""), '.',
                    PlannerField::Blocking,
                    "\"150%\" is outside the accepted blocking, 1e-30 to 0.999"},
        RefusalCase{"blocking_one", Quantity::Lines, Texts("9", "1", ""), '.',
                    PlannerField::Blocking,
                    "\"1\" is outside the accepted blocking, 1e-30 to 0.999; did you mean "
                    "1%?"},
        RefusalCase{"blocking_meant_as_percentage_comma", Quantity::Erlang, Texts("", "5,5", "14"),
                    ',', PlannerField::Blocking,
                    "\"5,5\" is outside the accepted blocking, 1e-30 to 0,999; did you "
                    "mean 5,5%?"},
        RefusalCase{"blocking_zero_comma", Quantity::Lines, Texts("9", "0", ""), ',',
                    PlannerField::Blocking,
                    "\"0\" is outside the accepted blocking, 1e-30 to 0,999"},
        RefusalCase{"percentage_with_two_spaces", Quantity::Lines, Texts("9", "5  %", ""), '.',
                    PlannerField::Blocking, "\"5  %\" is not a number"},
        RefusalCase{"fractional_lines", Quantity::Blocking, Texts("9", "", "14.5"), '.',
                    PlannerField::Lines,
                    "\"14.5\" is outside the accepted line counts, whole numbers from 1 to 10000"},
        RefusalCase{"zero_lines", Quantity::Erlang, Texts("", "0.01", "0"), '.',
                    PlannerField::Lines,
                    "\"0\" is outside the accepted line counts, whole numbers from 1 to 10000"},
        RefusalCase{"first_field_at_fault_is_named", Quantity::Lines, Texts("x", "y", ""), '.',
                    PlannerField::Traffic, "\"x\" is not a number"},
        // A percentage keeps the fraction's bound on decimal places.
        RefusalCase{"fraction_of_too_many_places", Quantity::Lines,
                    Texts("9", "1.23456789012345678901234e-9", ""), '.', PlannerField::Blocking,
                    "\"1.23456789012345678901234e-9\" has more than 30 decimal places"},
        RefusalCase{"percentage_of_too_many_places", Quantity::Lines,
                    Texts("9", "1.23456789012345678901234e-7%", ""), '.', PlannerField::Blocking,
                    "\"1.23456789012345678901234e-7%\" has more than 28 decimal places as a "
                    "percentage"},
        RefusalCase{"retry_percentage_of_too_many_places", Quantity::Lines,
                    RetryTexts("9", "0.01", "", "1e-29 %"), '.', PlannerField::Retry,
                    "\"1e-29 %\" has more than 28 decimal places as a percentage"},
        RefusalCase{"too_many_digits", Quantity::Lines,
                    Texts("1.0000000000000000000000000000001", "0.01", ""), '.',
                    PlannerField::Traffic,
                    "\"1.0000000000000000000000000000001\" has more than 30 significant digits"}),
    CaseName());

// Typed text and the fraction it stands for; `value` is written with a point whatever the
// separator, since it isn't read as user input.
struct PercentageCase {
    const char* name;
    const char* text;
    char separator;
    const char* value;
};

class PlannerPercentage : public testing::TestWithParam<PercentageCase> {};

// A percentage is the same target as its fraction: the same lines answer.
TEST_P(PlannerPercentage, IsReadAsItsFraction) {
    const PercentageCase& row = GetParam();
    // The traffic is a fixed valid 9, so nothing but the percentage can make the request fail; a
    // refusal would be thrown out of the test and fail it.
    const PlannerAnswer answer = PlanWith(Quantity::Lines, Texts("9", row.text, ""), row.separator);
    // Compared by value, so 0.05 and 0.050 would count as equal; the plain text is there for the
    // failure message.
    EXPECT_EQ(Compare(answer.blocking, DecimalOf(row.value)), 0)
        << PlainText(answer.blocking.digits, long(answer.blocking.exponent));
}

// One space may stand before the sign, whether ordinary, no-break or narrow no-break, as opposed
// to the two spaces refused above. The rows also allow blanks around the whole text, and a point
// where the separator is a comma.
INSTANTIATE_TEST_SUITE_P(Reference, PlannerPercentage,
                         testing::Values(PercentageCase{"attached", "5%", '.', "0.05"},
                                         PercentageCase{"space", "5 %", '.', "0.05"},
                                         PercentageCase{"no_break_space", "5\u00A0%", '.', "0.05"},
                                         PercentageCase{"narrow_no_break_space", "5\u202F%", '.',
                                                        "0.05"},
                                         PercentageCase{"comma_separator", "5,5 %", ',', "0.055"},
                                         PercentageCase{"point_under_comma", "5.5%", ',', "0.055"},
                                         PercentageCase{"blanks_around", " 0.1% ", '.', "0.001"},
                                         PercentageCase{"highest", "99.9%", '.', "0.999"}),
                         CaseName());

// Range edges are accepted as typed, one digit beyond them is not.
struct EdgeCase {
    const char* name;
    Quantity unknown;
    PlannerTexts texts;
    // Whether the typed texts are accepted, which does not promise that the request gets an
    // answer.
    bool accepted;
};

class PlannerEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(PlannerEdges, AreAcceptedUpToTheirLimits) {
    const EdgeCase& row = GetParam();
    const std::optional<PlannerRefusal> refused = RefusalOf(row.unknown, row.texts);
    // A refusal of the answer still counts as accepted input. The row with 10000 erlangs on 1 line
    // needs this: its traffic is allowed, but its blocking of 0.9999 is above the highest
    // accepted.
    EXPECT_EQ(!refused || refused->answer, row.accepted);
}

// Limits are tested in pairs, the bound itself and a value just outside, such as 10000 and 10001
// lines, or 1e-30 and 9e-31. A bound that became exclusive, or moved outward past the neighbour,
// breaks one of the two.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerEdges,
    testing::Values(
        EdgeCase{"least_traffic", Quantity::Blocking, Texts("0.000001", "", "1"), true},
        EdgeCase{"below_least_traffic", Quantity::Blocking, Texts("0.0000009999", "", "1"), false},
        EdgeCase{"most_traffic", Quantity::Blocking, Texts("10000", "", "1"), true},
        EdgeCase{"above_most_traffic", Quantity::Blocking, Texts("10000.000001", "", "1"), false},
        EdgeCase{"most_lines", Quantity::Blocking, Texts("10000", "", "10000"), true},
        EdgeCase{"above_most_lines", Quantity::Blocking, Texts("10000", "", "10001"), false},
        EdgeCase{"highest_blocking", Quantity::Erlang, Texts("", "0.999", "1"), true},
        EdgeCase{"above_highest_blocking", Quantity::Erlang, Texts("", "0.9991", "1"), false},
        EdgeCase{"lowest_blocking", Quantity::Lines, Texts("1", "1e-30", ""), true},
        EdgeCase{"below_lowest_blocking", Quantity::Lines, Texts("1", "9e-31", ""), false}),
    CaseName());

// Holds inputs alone; what the figures should be is worked out in the tests. Shared by the tests
// with and without retries.
struct CheckCase {
    const char* name;
    Quantity unknown;
    PlannerTexts texts;
};

struct KindsCase {
    const char* name;
    Quantity unknown;
    PlannerTexts texts;
    // Kind and name of each figure in the order the check lists them; the values are left to the
    // tests of the figures below.
    std::vector<std::pair<FigureKind, std::string>> figures;
    // The blocking on the answer's lines, as written; empty for none.
    std::string onLines;
};

class PlannerFigureKinds : public testing::TestWithParam<KindsCase> {};

// A front picks a figure by its kind, and the sentence takes the blocking on
// the answer's lines from the check, not from a figure's name.
TEST_P(PlannerFigureKinds, NameEachFigureAndGiveTheBlockingOnTheLines) {
    const KindsCase& row = GetParam();
    // The check is made from the finished answer, so the lines, traffic and step it works with are
    // those the planner answered with.
    const PlannerFigures check = PlannerCheck(PlanWith(row.unknown, row.texts), '.');
    std::vector<std::pair<FigureKind, std::string>> figures;
    for (const CheckFigure& figure : check.figures)
        figures.emplace_back(figure.kind, figure.name);
    EXPECT_EQ(figures, row.figures);
    // The optional is empty where the traffic is the answer, and an absent value compares as an
    // empty text, matching the rows that expect none.
    EXPECT_EQ(check.blockingOnLines ? SignificantText(*check.blockingOnLines, '.') : "",
              row.onLines);
}

// A lines answer of 14 lists 13, 14 and 15 lines. One line has no lower neighbour, so that row
// starts at "1 line", in the singular. Its share of 0.5 adds three retry figures; the traffic with
// retries solves E x E + E = 1, so E is 0.61803 and the blocking E / (1 + E) is 0.38197. A traffic
// answer lists the blocking at 9.729 and one step up, at 9.730.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlannerFigureKinds,
    testing::Values(KindsCase{"Lines",
                              Quantity::Lines,
                              Texts("9", "0.05", ""),
                              {{FigureKind::BlockingWith, "blocking with 13 lines"},
                               {FigureKind::BlockingWith, "blocking with 14 lines"},
                               {FigureKind::BlockingWith, "blocking with 15 lines"},
                               {FigureKind::Carried, "carried traffic in erlangs"},
                               {FigureKind::Lost, "lost traffic in erlangs"},
                               {FigureKind::Occupancy, "mean occupancy per line"}},
                              "0.033785"},
                    KindsCase{"BlockingOnOneLineWithRetries",
                              Quantity::Blocking,
                              RetryTexts("0.5", "", "1", "0.5"),
                              {{FigureKind::BlockingWith, "blocking with 1 line"},
                               {FigureKind::BlockingWith, "blocking with 2 lines"},
                               {FigureKind::Carried, "carried traffic in erlangs"},
                               {FigureKind::Lost, "lost traffic in erlangs"},
                               {FigureKind::Occupancy, "mean occupancy per line"},
                               {FigureKind::Offered, "offered traffic with retries in erlangs"},
                               {FigureKind::Retried, "retried traffic in erlangs"},
                               {FigureKind::FinallyLost, "share of callers finally lost"}},
                              "0.38197"},
                    KindsCase{"TrafficHasNone",
                              Quantity::Erlang,
                              Texts("", "0.05", "14"),
                              {{FigureKind::BlockingAt, "blocking at 9.729 erlangs"},
                               {FigureKind::BlockingAt, "blocking at 9.730 erlangs"},
                               {FigureKind::Carried, "carried traffic in erlangs"},
                               {FigureKind::Lost, "lost traffic in erlangs"},
                               {FigureKind::Occupancy, "mean occupancy per line"}},
                              ""}),
    CaseName());

// These requests type no retry share, so the plain products of traffic and blocking apply;
// requests with a share have their own fixture further down.
class PlannerCheckFigures : public testing::TestWithParam<CheckCase> {};

// The carried and lost traffic and the occupancy are the exact A (1 - B),
// A B and A (1 - B) / n rounded half up to five digits, midpoints and tiny
// values included.
TEST_P(PlannerCheckFigures, AreTheExactProductsRoundedToFiveDigits) {
    const CheckCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(row.unknown, row.texts);
    const std::vector<CheckFigure> figures = PlannerCheck(answer, '.').figures;
    // From here on the expected values are fractions of whole numbers, so nothing is rounded
    // before the five digits are taken. For a traffic answer this is the rounded-down 9.729, the
    // same traffic the figures are about.
    const Exact traffic = ExactOf(PlainText(answer.traffic.digits, long(answer.traffic.exponent)));
    const int lines = answer.lines;
    const Ratio blocking = ExactBlocking(traffic, lines);
    // With B as a fraction, 1 - B has the same denominator and this as its numerator.
    const Integer unblocked = blocking.denominator - blocking.numerator;
    // The common denominator of A (1 - B) and A B; the occupancy multiplies it once more by the
    // number of lines instead of dividing a rounded result.
    const Integer below = traffic.denominator * blocking.denominator;
    const std::vector<std::pair<std::string, Figure>> expected{
        {"carried traffic in erlangs", FigureOfRatio(traffic.numerator * unblocked, below)},
        {"lost traffic in erlangs", FigureOfRatio(traffic.numerator * blocking.numerator, below)},
        {"mean occupancy per line", FigureOfRatio(traffic.numerator * unblocked, below * lines)},
    };
    for (const auto& [name, figure] : expected) {
        // The sanitizer build's clang 14 lets no lambda capture a
        // structured binding.
        const std::string& wanted = name;
        // Looked up by name, so neither the order of the figures nor the blocking figures listed
        // with them matter here.
        const auto shown =
            std::find_if(figures.begin(), figures.end(),
                         [&](const CheckFigure& each) { return each.name == wanted; });
        // Has to stop the test, since the iterator is dereferenced right after.
        ASSERT_NE(shown, figures.end()) << name;
        const Figure printed = FigureOfText(shown->value);
        EXPECT_EQ(printed.digits, figure.digits) << name << ": " << shown->value;
        EXPECT_EQ(printed.exponent, figure.exponent) << name << ": " << shown->value;
    }
}

// The tiny case is answered with 2 lines, where one call in about 2e12 is blocked: the lost
// traffic is near 5e-19 erlangs and must still show five digits. The carried traffic is almost the
// full 1e-6.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerCheckFigures,
    testing::Values(
        // 1.56 x 0.609375 = 0.950625 and 1.56 x 0.390625 = 0.609375: midpoints.
        CheckCase{"midpoints_round_up", Quantity::Blocking, Texts("1.56", "", "1")},
        CheckCase{"typical_lines", Quantity::Lines, Texts("9", "0.05", "")},
        CheckCase{"typical_blocking", Quantity::Blocking, Texts("5", "", "14")},
        CheckCase{"traffic_answer", Quantity::Erlang, Texts("", "0.05", "14")},
        CheckCase{"tiny_lost_traffic", Quantity::Lines, Texts("0.000001", "0.000000001", "")},
        CheckCase{"many_lines", Quantity::Blocking, Texts("250.5", "", "280")}),
    CaseName());

// Callers who retry: the answers at the blocking per attempt P, which the
// reference solves for itself (retry_reference.h).

struct RetryLinesCase {
    // Like LinesCase with a retry share added; an empty share means that no blocked caller tries
    // again.
    const char* name;
    const char* traffic;
    const char* blocking;
    const char* retry;
    char separator;
    // 0 where only the reference decides.
    int lines;
};

class PlannerRetryLines : public testing::TestWithParam<RetryLinesCase> {};

TEST_P(PlannerRetryLines, IsTheLeastCountWithinTheTarget) {
    const RetryLinesCase& row = GetParam();
    // The step stays empty, as it plays no part in a lines answer.
    const PlannerAnswer answer = PlanWith(
        Quantity::Lines, RetryTexts(row.traffic, row.blocking, "", row.retry), row.separator);
    if (row.lines) {
        EXPECT_EQ(answer.lines, row.lines);
    }
    EXPECT_EQ(answer.text, std::to_string(answer.lines));
    // Traffic, target and share are handed to the reference as the planner understood them, so
    // percentages and commas are already resolved.
    const std::string traffic = PlainOf(answer.traffic);
    const std::string target = PlainOf(answer.blocking);
    const std::string retry = PlainOf(answer.retry);
    // An empty result means the reference could not decide which side of the target the blocking
    // lies on. The request isn't wrong then, but the case proves nothing, so it stops with its own
    // message.
    const std::optional<int> within = RetrySign(traffic, answer.lines, retry, target);
    ASSERT_TRUE(within) << "too close for the reference";
    EXPECT_LE(*within, 0) << "above the target";
    if (answer.lines > 1) {
        // Comparing the optional with 1 also fails when it is empty, so an undecided neighbour
        // doesn't pass. A neighbour without a steady state has to count as above the target as
        // well: 10 erlangs with each caller retrying need 11 lines, and on 10 the traffic never
        // settles.
        EXPECT_EQ(RetrySign(traffic, answer.lines - 1, retry, target), 1)
            << "one line fewer meets the target";
    }
}

// Retries add to the offered traffic, so 100 erlangs at 0.01 need 118 lines instead of 117 once
// half the blocked callers try again. The same request typed as a fraction, as a percentage and
// under a comma must give the same count, and a share of zero the same as none.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryLines,
    testing::Values(RetryLinesCase{"no_retries", "100", "0.01", "", '.', 117},
                    RetryLinesCase{"share_zero", "100", "0.01", "0", '.', 117},
                    RetryLinesCase{"half_the_blocked_retry", "100", "0.01", "0.5", '.', 118},
                    RetryLinesCase{"percentage", "100", "0.01", "50%", '.', 118},
                    RetryLinesCase{"comma", "100", "0,01", "0,5", ',', 118},
                    RetryLinesCase{"percentage_under_a_comma", "100", "1 %", "50 %", ',', 118},
                    RetryLinesCase{"every_caller_retries", "50", "0.01", "1", '.', 0},
                    RetryLinesCase{"no_steady_state_below_the_answer", "10", "0.5", "100%", '.', 0},
                    RetryLinesCase{"nearly_every_caller", "50", "0.01", "0.999999", '.', 0},
                    RetryLinesCase{"least_traffic", "0.000001", "0.000000001", "0.9", '.', 0},
                    RetryLinesCase{"large_group", "9000", "0.001", "0.3", '.', 0},
                    // The blocking per attempt on the answer's lines lies within
                    // about 2e-30 of the target, and within 2e-58 of the lowest.
                    RetryLinesCase{"near_tie_with_a_share_of_30_digits",
                                   "9954.15679372769162817715227567", "0.00565485",
                                   "0.123456789012345678901234567891", '.', 10000},
                    RetryLinesCase{"near_tie_at_the_lowest_target",
                                   "8914.54803746449231030926068694", "1e-30",
                                   "0.854078735948701807301659503232", '.', 10000}),
    CaseName());

// The line count is a number here and is turned into text for the request, while the reference
// takes it as it is.
struct RetryBlockingCase {
    const char* name;
    const char* traffic;
    int lines;
    const char* retry;
    char separator;
    // As printed; empty where only the reference decides.
    const char* text;
};

class PlannerRetryBlocking : public testing::TestWithParam<RetryBlockingCase> {};

// P correctly rounded to five significant digits.
TEST_P(PlannerRetryBlocking, IsTheBlockingPerAttemptRoundedToFiveDigits) {
    const RetryBlockingCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Blocking,
                 RetryTexts(row.traffic, "", std::to_string(row.lines), row.retry), row.separator);
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    // Solves for the traffic with retries on its own; it gives nothing when the traffic has no
    // steady state, and such requests are tested separately below.
    const std::optional<Retrying> state =
        SolveRetrying(PlainOf(answer.traffic), row.lines, PlainOf(answer.retry));
    ASSERT_TRUE(state);
    const Figure expected = BlockingFigure(*state);
    // A row with a literal text may sit on a midpoint that the reference can't resolve, as the
    // literal already decides it. A row without one depends on the reference alone, so there it
    // must be trusted.
    if (!*row.text) {
        ASSERT_TRUE(expected.trusted) << "too close to a midpoint for the reference";
    }
    // Runs for rows with a literal too, whenever the reference is sure, so a wrong literal would
    // also be noticed.
    if (expected.trusted) {
        const Figure printed = FigureOfText(answer.text);
        EXPECT_EQ(printed.digits, expected.digits) << answer.text;
        EXPECT_EQ(printed.exponent, expected.exponent) << answer.text;
    }
}

// In the tie row the offered traffic is 1 erlang, of which half is blocked and 0.4 of that
// retries: 1 - 0.2 = 0.8 fresh erlangs. Five erlangs on 30 lines print the same 2.3657e-14 as
// without retries, because so few calls are blocked that the extra traffic doesn't reach the fifth
// digit.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryBlocking,
    testing::Values(RetryBlockingCase{"half_the_blocked_retry", "100", 118, "0.5", '.', ""},
                    RetryBlockingCase{"share_zero_is_plain", "9", 14, "0", '.', "0.033785"},
                    RetryBlockingCase{"comma", "9", 14, "0,4", ',', ""},
                    RetryBlockingCase{"percentage", "9", 14, "40%", '.', ""},
                    // E = 1 on one line blocks 0.5, and 1 - 0.4 x 0.5 = 0.8.
                    RetryBlockingCase{"exact_tie", "0.8", 1, "0.4", '.', "0.50000"},
                    // With every caller retrying, one line blocks the fresh traffic itself.
                    RetryBlockingCase{"midpoint_rounds_up", "0.123455", 1, "1", '.', "0.12346"},
                    RetryBlockingCase{"just_below_the_midpoint", "0.1234549999", 1, "1", '.',
                                      "0.12345"},
                    RetryBlockingCase{"every_caller_below_the_lines", "8", 10, "1", '.', ""},
                    RetryBlockingCase{"every_caller_near_saturation", "9990", 10000, "1", '.', ""},
                    RetryBlockingCase{"nearly_every_caller", "50", 60, "0.999999", '.', ""},
                    RetryBlockingCase{"small_blocking", "1", 10, "0.9", '.', ""},
                    RetryBlockingCase{"large_group", "4000", 4100, "0.3", '.', ""},
                    RetryBlockingCase{"below_the_lowest_target", "5", 30, "0.5", '.', "2.3657e-14"},
                    // Its offered traffic at the midpoint 1.00005e-30 lies within
                    // about 7e-58 of the one whose blocking is the midpoint.
                    RetryBlockingCase{"just_below_a_midpoint_at_the_lowest_target",
                                      "8914.54844809192587386136812872", 10000,
                                      "0.525880848098151402213944170518", '.', "1.0000e-30"}),
    CaseName());

// As TrafficCase, with the share between the blocking and the step, the same order as the last
// arguments of RetryTexts.
struct RetryTrafficCase {
    const char* name;
    const char* lines;
    const char* blocking;
    const char* retry;
    const char* step;
    // As printed; empty where only the reference decides.
    const char* text;
};

class PlannerRetryTraffic : public testing::TestWithParam<RetryTrafficCase> {};

// The largest multiple of the step whose blocking per attempt is within the
// target, and the table's cell for the same row, target, step and share.
TEST_P(PlannerRetryTraffic, IsTheTablesCellWithinTheTarget) {
    const RetryTrafficCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Erlang, RetryTexts("", row.blocking, row.lines, row.retry, row.step));
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    // An empty step in the row still gives a definite step here, the one the planner used, and
    // both the neighbour and the table below are built with it.
    const std::string step = StepText(answer.stepUnits);
    const std::string cell = PlainOf(answer.traffic);
    const std::string target = PlainOf(answer.blocking);
    const std::string retry = PlainOf(answer.retry);
    const int lines = std::stoi(row.lines);
    EXPECT_TRUE(IsMultiple(cell, step)) << cell << " by " << step;
    const std::optional<int> within = RetrySign(cell, lines, retry, target);
    // Without a decided sign neither bound can be checked, and the next line would read an empty
    // optional.
    ASSERT_TRUE(within) << "too close for the reference";
    EXPECT_LE(*within, 0) << cell << " blocks above the target";
    // Demands a definite 1. With one line, a target of 0.999 and all callers retrying, one step
    // more than 0.999 is 1.000 erlang, which fills the line and has no steady state; that too must
    // count as above the target.
    EXPECT_EQ(RetrySign(Sum(cell, step), lines, retry, target), 1)
        << "one step more than " << cell << " still meets the target";

    TableOptions options;
    options.lines = row.lines;
    options.blocking = {target};
    options.step = step;
    // The share goes to the table as it was typed, percent sign included, so the table's own
    // reading of it is compared with the planner's; the target and step are passed as plain
    // decimals.
    options.retry = row.retry;
    std::string tableCell;
    TableRequest(options, '.', '.').Rows([&](const TableRow& r) { tableCell = r.cells.at(0); });
    EXPECT_EQ(answer.text, tableCell);
}

// The tie row answers 0.800, the fresh traffic that makes one line block exactly 0.5 when 0.4 of
// the blocked callers retry. The rows without a text cover a large group, a fine step, percentages
// and a full share, with the reference and the table as judges.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryTraffic,
    testing::Values(RetryTrafficCase{"half_the_blocked_retry", "118", "0.01", "0.5", "", ""},
                    RetryTrafficCase{"share_zero_is_plain", "14", "0.05", "0", "", "9.729"},
                    RetryTrafficCase{"percentages", "14", "5%", "40%", "", ""},
                    RetryTrafficCase{"exact_tie", "1", "0.5", "0.4", "", "0.800"},
                    // One line, every caller retrying: P is the fresh traffic.
                    RetryTrafficCase{"every_caller_retries", "1", "0.999", "1", "", "0.999"},
                    RetryTrafficCase{"every_caller_on_many_lines", "100", "0.5", "1", "", ""},
                    RetryTrafficCase{"fine_step", "14", "0.05", "0.7", "0.000001", ""},
                    RetryTrafficCase{"large_group", "5000", "0.01", "0.3", "", ""}),
    CaseName());

// Where every caller retries and the fresh traffic fills the lines, the
// traffic grows without bound: a blocking has no value to answer, while a
// lines answer, past the traffic, still has.
struct SaturatedCase {
    // The line count is a text, as nothing here is computed from it; the test looks at the refusal
    // alone.
    const char* name;
    const char* traffic;
    const char* lines;
    const char* retry;
};

class PlannerNoSteadyState : public testing::TestWithParam<SaturatedCase> {};

TEST_P(PlannerNoSteadyState, RefusesTheBlockingSayingWhy) {
    const SaturatedCase& row = GetParam();
    const std::optional<PlannerRefusal> refused =
        RefusalOf(Quantity::Blocking, RetryTexts(row.traffic, "", row.lines, row.retry));
    ASSERT_TRUE(refused) << "answered";
    // The inputs are each within their ranges, so the refusal is one of the answer and names the
    // blocking, the unknown that has no value.
    EXPECT_EQ(refused->field, PlannerField::Blocking);
    EXPECT_TRUE(refused->answer);
    // Matches the phrase alone, which is what tells this refusal from a blocking that is merely
    // above the accepted range.
    EXPECT_NE(refused->reason.find("no steady state"), std::string::npos) << refused->reason;
}

// When each blocked caller retries, the lines must in the end carry the whole fresh traffic. That
// takes less than one erlang per line, so equality, 10 erlangs on 10 lines, is already too much.
INSTANTIATE_TEST_SUITE_P(Reference, PlannerNoSteadyState,
                         testing::Values(SaturatedCase{"at_the_lines", "10", "10", "1"},
                                         SaturatedCase{"above_the_lines", "10.5", "10", "1"},
                                         SaturatedCase{"percentage", "1", "1", "100%"},
                                         SaturatedCase{"most_traffic", "10000", "10000", "1"}),
                         CaseName());

// Just below the lines, or with a share just below 1, the traffic settles,
// though its blocking may round above what the planner accepts.
TEST(PlannerNoSteadyState, JustBelowItTheBlockingHasAValue) {
    // Each request is one small step away from saturation, in the traffic or in the share:
    // 9.999999 erlangs on 10 lines, or a share of 0.999999.
    for (const PlannerTexts& texts :
         {RetryTexts("9.999999", "", "10", "1"), RetryTexts("10", "", "10", "0.999999")}) {
        const std::optional<PlannerRefusal> refused = RefusalOf(Quantity::Blocking, texts);
        // Being answered is fine as well. If the request is refused, the reason has to be the
        // range of the answer, with its figure quoted, and not the lack of a steady state.
        if (refused) {
            EXPECT_EQ(refused->reason.find("no steady state"), std::string::npos)
                << refused->reason;
            EXPECT_EQ(refused->reason.rfind("the answer, a blocking of ", 0), 0u)
                << refused->reason;
        }
    }
}

// Just the share and its reason vary; the test supplies the other fields with valid texts.
struct RetryRefusalCase {
    const char* name;
    const char* retry;
    char separator;
    const char* reason;
};

class PlannerRetryRefusals : public testing::TestWithParam<RetryRefusalCase> {};

TEST_P(PlannerRetryRefusals, NameTheRetryShare) {
    const RetryRefusalCase& row = GetParam();
    // The share has to be checked whichever quantity is unknown. All three other fields are
    // filled, so none of them can be the one at fault.
    for (const Quantity unknown : {Quantity::Lines, Quantity::Blocking, Quantity::Erlang}) {
        const std::optional<PlannerRefusal> refused =
            RefusalOf(unknown, RetryTexts("9", "0.05", "14", row.retry), row.separator);
        ASSERT_TRUE(refused) << "answered";
        EXPECT_EQ(refused->field, PlannerField::Retry);
        EXPECT_FALSE(refused->answer);
        // The same sentence for each unknown, as it depends on the share and the separator alone.
        EXPECT_EQ(refused->reason, row.reason);
    }
}

// Covers a value just past the upper bound, percentages, a comma and a negative number, which is
// read as a number and refused by the range, not as unreadable. A fraction with too many digits is
// refused for its digits, although its value lies between 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryRefusals,
    testing::Values(RetryRefusalCase{"above_one", "1.5", '.',
                                     "\"1.5\" is outside the accepted retry shares, 0 to 1"},
                    RetryRefusalCase{"just_above_one", "1.000001", '.',
                                     "\"1.000001\" is outside the accepted retry shares, 0 to 1"},
                    RetryRefusalCase{"percentage_above_one", "150%", '.',
                                     "\"150%\" is outside the accepted retry shares, 0 to 1"},
                    RetryRefusalCase{"comma", "1,5", ',',
                                     "\"1,5\" is outside the accepted retry shares, 0 to 1"},
                    RetryRefusalCase{"negative", "-1", '.',
                                     "\"-1\" is outside the accepted retry shares, 0 to 1"},
                    RetryRefusalCase{"not_a_number", "x", '.', "\"x\" is not a number"},
                    RetryRefusalCase{
                        "too_many_digits", "0.1000000000000000000000000000001", '.',
                        "\"0.1000000000000000000000000000001\" has more than 30 significant "
                        "digits"}),
    CaseName());

// `value` is the decimal as PlainOf writes it, with a point and without trailing zeros.
struct RetryReadingCase {
    const char* name;
    const char* retry;
    char separator;
    const char* value;
};

class PlannerRetryReading : public testing::TestWithParam<RetryReadingCase> {};

TEST_P(PlannerRetryReading, IsReadAsItsFraction) {
    const RetryReadingCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Lines, RetryTexts("9", "0.05", "", row.retry), row.separator);
    // Compares texts, so "100%" has to come back as "1" and an empty share as "0".
    EXPECT_EQ(PlainOf(answer.retry), row.value);
}

// An empty or blank share means no retries, unlike an empty traffic, which is refused as not a
// number. The percent forms are read as for the blocking: "40,5 %" under a comma becomes 0.405.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryReading,
    testing::Values(RetryReadingCase{"empty_is_none", "", '.', "0"},
                    RetryReadingCase{"blank_is_none", "  ", '.', "0"},
                    RetryReadingCase{"zero", "0", '.', "0"}, RetryReadingCase{"one", "1", '.', "1"},
                    RetryReadingCase{"percentage", "40%", '.', "0.4"},
                    RetryReadingCase{"spaced_percentage", "40 %", '.', "0.4"},
                    RetryReadingCase{"all", "100%", '.', "1"},
                    RetryReadingCase{"comma", "0,4", ',', "0.4"},
                    RetryReadingCase{"comma_percentage", "40,5 %", ',', "0.405"}),
    CaseName());

TEST(PlannerRetryRange, IsWrittenAsAHelpTextShowsIt) {
    // Both bounds are whole numbers, so the separator leaves no trace in the text.
    EXPECT_EQ(PlannerRangeText(PlannerField::Retry, '.'), "0 to 1");
    EXPECT_EQ(PlannerRangeText(PlannerField::Retry, ','), "0 to 1");
}

// A share of zero is none at all: every text the planner writes is the same.
TEST(PlannerRetryZero, WritesWhatNoRetriesWrite) {
    // One request for each unknown, since each has its own text and its own list of figures.
    const std::vector<std::pair<Quantity, PlannerTexts>> requests{
        {Quantity::Lines, Texts("100", "0.01", "")},
        {Quantity::Blocking, Texts("9", "", "14")},
        {Quantity::Erlang, Texts("", "0.05", "14")}};
    for (const auto& [unknown, texts] : requests)
        for (const char* zero : {"0", "0%", "0,0"}) {
            // "0,0" needs the comma as separator, which is why both requests below are made with
            // it; the points in the other texts are still read.
            PlannerTexts withZero = texts;
            withZero.retry = zero;
            const PlannerAnswer plain = PlanWith(unknown, texts, ',');
            const PlannerAnswer none = PlanWith(unknown, withZero, ',');
            EXPECT_EQ(none.text, plain.text) << zero;
            const std::vector<CheckFigure> plainFigures = PlannerCheck(plain, ',').figures;
            const std::vector<CheckFigure> noneFigures = PlannerCheck(none, ',').figures;
            // Equal sizes show that a zero share adds none of the three retry figures, and also
            // keep the index below within both lists.
            ASSERT_EQ(noneFigures.size(), plainFigures.size()) << zero;
            for (std::size_t index = 0; index < plainFigures.size(); ++index) {
                EXPECT_EQ(noneFigures[index].name, plainFigures[index].name);
                EXPECT_EQ(noneFigures[index].value, plainFigures[index].value)
                    << plainFigures[index].name;
            }
        }
}

class PlannerRetryCheckFigures : public testing::TestWithParam<CheckCase> {};

// The blocking figures either side are P (or none without a steady state);
// the traffic figures E (1 - P), (1 - R) E P, E (1 - P) / n, E, R E P and
// (1 - R) P / (1 - R P), rounded half up to five digits, in that order
// after the blocking figures.
TEST_P(PlannerRetryCheckFigures, AreTheSolvedFiguresRoundedToFiveDigits) {
    // Reads traffic, share and lines back from the answer, so the reference solves the same state
    // whichever of them was the unknown.
    const CheckCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(row.unknown, row.texts);
    const std::vector<CheckFigure> figures = PlannerCheck(answer, '.').figures;
    const std::string traffic = PlainOf(answer.traffic);
    const std::string retry = PlainOf(answer.retry);
    const int lines = answer.lines;
    // Six traffic figures follow the blocking figures. A traffic answer has two of those, 2 + 6 =
    // 8; the others have three, 3 + 6 = 9. An answer of one line would lack its lower neighbour
    // and come to 8, so the cases used here all have at least two lines.
    ASSERT_EQ(figures.size(), answer.unknown == Quantity::Erlang ? 8u : 9u);

    // An ASSERT inside a lambda leaves just the lambda: an untrusted figure skips its own
    // comparisons, and the test goes on with the next figure.
    const auto expectFigure = [](const CheckFigure& shown, const Figure& figure) {
        ASSERT_TRUE(figure.trusted) << shown.name << " is too close to a midpoint";
        const Figure printed = FigureOfText(shown.value);
        EXPECT_EQ(printed.digits, figure.digits) << shown.name << ": " << shown.value;
        EXPECT_EQ(printed.exponent, figure.exponent) << shown.name << ": " << shown.value;
    };
    // For a blocking figure the reference solves the state anew, at the traffic and line count
    // that the figure is about.
    const auto expectBlocking = [&](const CheckFigure& shown, const std::string& erlangs,
                                    int count) {
        const std::optional<Retrying> state = SolveRetrying(erlangs, count, retry);
        if (!state) {
            // Where the traffic never settles, the check shows a fixed text in place of a number,
            // and that must not be parsed as a figure.
            EXPECT_EQ(shown.value, NoSteadyState) << shown.name;
            return;
        }
        expectFigure(shown, BlockingFigure(*state));
    };
    // Index of the next figure to check. Each check moves it on, so the order of the list is
    // tested along with the values.
    std::size_t next = 0;
    if (answer.unknown == Quantity::Erlang) {
        EXPECT_EQ(figures[0].name, "blocking at " + answer.text + " erlangs");
        expectBlocking(figures[next++], traffic, lines);
        // The second figure is one step above the answer, the first multiple that no longer meets
        // the target.
        expectBlocking(figures[next++], Sum(traffic, StepText(answer.stepUnits)), lines);
    } else {
        for (int count = lines - 1; count <= lines + 1; ++count) {
            // A group of no lines isn't shown, so the index must not move on for it.
            if (count < 1)
                continue;
            EXPECT_EQ(figures[next].name,
                      "blocking with " + std::to_string(count) + (count == 1 ? " line" : " lines"));
            expectBlocking(figures[next++], traffic, count);
        }
    }
    // The traffic figures all belong to a single state, the one at the answer's own lines and
    // traffic, which must exist.
    const std::optional<Retrying> state = SolveRetrying(traffic, lines, retry);
    ASSERT_TRUE(state);
    const RetryFigures solved = FiguresOf(*state);
    const std::vector<std::pair<std::string, Precise>> expected{
        {"carried traffic in erlangs", solved.carried},
        {"lost traffic in erlangs", solved.lost},
        {"mean occupancy per line", solved.carried / lines},
        {"offered traffic with retries in erlangs", solved.offered},
        {"retried traffic in erlangs", solved.retried},
        {"share of callers finally lost", solved.finallyLost},
    };
    // What remains after the blocking figures has to match the list in length, so the loop below
    // can't run past the end.
    ASSERT_EQ(figures.size() - next, expected.size());
    for (const auto& [name, value] : expected) {
        const CheckFigure& shown = figures[next++];
        EXPECT_EQ(shown.name, name);
        // Zero has no five significant digits and is shown as a plain "0". This happens when each
        // caller retries: the lost traffic (1 - R) E P and the share finally lost both vanish at R
        // = 1.
        if (value == 0) {
            EXPECT_EQ(shown.value, "0") << name;
            continue;
        }
        expectFigure(shown, PreciseFigure(value));
    }
}

// The cases cover each unknown and the special values of the share. In the row without a steady
// state below, the answer is 11 lines, so the figure for 10 lines must be the fixed text while
// those for 11 and 12 are numbers.
INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerRetryCheckFigures,
    testing::Values(
        CheckCase{"lines_answer", Quantity::Lines, RetryTexts("100", "0.01", "", "0.5")},
        CheckCase{"blocking_answer", Quantity::Blocking, RetryTexts("9", "", "14", "0.4")},
        CheckCase{"traffic_answer", Quantity::Erlang, RetryTexts("", "0.05", "14", "0.4")},
        // Nothing is finally lost, and the carried traffic is the fresh.
        CheckCase{"every_caller_retries", Quantity::Blocking, RetryTexts("9", "", "14", "1")},
        // One line fewer than the answer has no steady state.
        CheckCase{"no_steady_state_below", Quantity::Lines, RetryTexts("10", "0.5", "", "1")},
        // The offered traffic twice the fresh, on lines the fresh nearly fills.
        CheckCase{"every_caller_near_saturation", Quantity::Blocking,
                  RetryTexts("99", "", "100", "1")},
        CheckCase{"nearly_every_caller", Quantity::Blocking,
                  RetryTexts("50", "", "60", "0.999999")},
        CheckCase{"tiny_figures", Quantity::Lines,
                  RetryTexts("0.000001", "0.000000001", "", "0.9")},
        CheckCase{"many_lines", Quantity::Blocking, RetryTexts("250.5", "", "280", "0.25")}),
    CaseName());

// E = 1 on one line blocks exactly 0.5; with R = 0.24691 the fresh traffic
// is 1 - 0.123455, the retried traffic 0.123455 and the lost 0.376545: both
// midpoints, which round up.
TEST(PlannerRetryCheckFigures, MidpointsRoundUp) {
    // Half of the offered erlang is blocked; 0.24691 of that half is the retried 0.123455, and the
    // remaining 0.75309 of it is the lost 0.376545.
    const PlannerAnswer answer =
        PlanWith(Quantity::Blocking, RetryTexts("0.876545", "", "1", "0.24691"));
    EXPECT_EQ(answer.text, "0.50000");
    // Literal texts stand here because the reference gives no trusted figure this close to a
    // midpoint. The share of callers finally lost is not among them.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"carried traffic in erlangs", "0.50000"},
        {"lost traffic in erlangs", "0.37655"},
        {"mean occupancy per line", "0.50000"},
        {"offered traffic with retries in erlangs", "1.0000"},
        {"retried traffic in erlangs", "0.12346"},
    };
    const std::vector<CheckFigure> figures = PlannerCheck(answer, '.').figures;
    for (const auto& [name, value] : expected) {
        const std::string& wanted = name;
        const auto shown =
            std::find_if(figures.begin(), figures.end(),
                         [&](const CheckFigure& each) { return each.name == wanted; });
        ASSERT_NE(shown, figures.end()) << name;
        // Compares the printed text itself, which also checks the zeros kept in "0.50000" and
        // "1.0000".
        EXPECT_EQ(shown->value, value) << name;
    }
}

} // namespace
