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

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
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
    Figure figure;
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    long power = e == std::string::npos ? 0 : std::stol(text.substr(e + 1));
    std::string digits;
    bool fraction = false;
    for (const char c : mantissa) {
        if (c == '.' || c == ',') {
            fraction = true;
            continue;
        }
        digits += c;
        if (fraction)
            --power;
    }
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    figure.digits = digits.empty() ? 0 : std::stol(digits);
    figure.exponent = power;
    return figure;
}

PlannerTexts Texts(std::string traffic, std::string blocking, std::string lines,
                   std::string step = "") {
    return {std::move(traffic), std::move(blocking), std::move(lines), std::move(step)};
}

PlannerAnswer PlanWith(Quantity unknown, PlannerTexts texts, char separator = '.') {
    return Plan(unknown, texts, separator, separator);
}

// The request's refusal, or nothing where it answers.
std::optional<PlannerRefusal> RefusalOf(Quantity unknown, PlannerTexts texts,
                                        char separator = '.') {
    try {
        PlanWith(unknown, std::move(texts), separator);
    } catch (const PlannerRefused& refused) {
        return refused.Refusal();
    }
    return std::nullopt;
}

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
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    const Figure expected = ReferenceFigure(row.traffic, row.lines);
    ASSERT_TRUE(expected.trusted) << "too close to a midpoint for the reference";
    const Figure printed = FigureOfText(answer.text);
    EXPECT_EQ(printed.digits, expected.digits) << answer.text;
    EXPECT_EQ(printed.exponent, expected.exponent) << answer.text;
    // Plain from 0.0001 up, E notation below: never both, never neither.
    const bool tiny = expected.exponent + 4 < -4;
    EXPECT_EQ(answer.text.find('e') != std::string::npos, tiny) << answer.text;
}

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
                    BlockingCase{"large_group", "4000", 4100, ""}),
    CaseName());

// An answer below the range it would be typed in is refused, as it could
// not be typed back; the refusal still gives the figure, however small.
struct TinyCase {
    const char* name;
    const char* traffic;
    int lines;
    char separator;
};

class PlannerBlockingBelowRange : public testing::TestWithParam<TinyCase> {};

TEST_P(PlannerBlockingBelowRange, IsRefusedWithTheFigureAndTheRange) {
    const TinyCase& row = GetParam();
    const std::optional<PlannerRefusal> refused = RefusalOf(
        Quantity::Blocking, Texts(row.traffic, "", std::to_string(row.lines)), row.separator);
    ASSERT_TRUE(refused) << "answered";
    EXPECT_EQ(refused->field, PlannerField::Blocking);
    EXPECT_TRUE(refused->answer);
    const std::string& reason = refused->reason;
    const std::string range =
        row.separator == ',' ? "0,000000001 to 0,999" : "0.000000001 to 0.999";
    EXPECT_TRUE(reason.ends_with("is outside the accepted blocking, " + range)) << reason;
    const std::string lead = "the answer, a blocking of ";
    ASSERT_EQ(reason.rfind(lead, 0), 0u) << reason;
    const std::string figure =
        reason.substr(lead.size(), reason.find(',', lead.size() + 2) - lead.size());
    const Figure expected = ReferenceFigure(row.traffic, row.lines);
    ASSERT_TRUE(expected.trusted);
    const Figure printed = FigureOfText(figure);
    EXPECT_EQ(printed.digits, expected.digits) << figure;
    EXPECT_EQ(printed.exponent, expected.exponent) << figure;
}

INSTANTIATE_TEST_SUITE_P(
    Reference, PlannerBlockingBelowRange,
    testing::Values(TinyCase{"just_below", "1", 12, '.'}, TinyCase{"comma", "1", 12, ','},
                    TinyCase{"beyond_double", "0.000001", 60, '.'},
                    TinyCase{"large_group", "1", 3000, '.'},
                    TinyCase{"beyond_every_floating_range", "0.000001", 6000, ','}),
    CaseName());

struct LinesCase {
    const char* name;
    const char* traffic;
    const char* blocking;
    int lines;
};

class PlannerLines : public testing::TestWithParam<LinesCase> {};

// The least count within the target: it meets the target, one fewer does not.
TEST_P(PlannerLines, IsTheLeastCountWithinTheTarget) {
    const LinesCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(Quantity::Lines, Texts(row.traffic, row.blocking, ""));
    if (row.lines) {
        EXPECT_EQ(answer.lines, row.lines);
    }
    EXPECT_EQ(answer.text, std::to_string(answer.lines));
    const std::string target = PlainText(answer.blocking.digits, long(answer.blocking.exponent));
    EXPECT_LE(ReferenceSign(row.traffic, answer.lines, target), 0) << "above the target";
    if (answer.lines > 1) {
        EXPECT_GT(ReferenceSign(row.traffic, answer.lines - 1, target), 0)
            << "one line fewer meets the target";
    }
}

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

TEST(PlannerLinesRange, AnswerBeyondTheMostLinesIsRefused) {
    const std::optional<PlannerRefusal> refused = RefusalOf(
        Quantity::Lines, Texts(planner_limits::MostTraffic, planner_limits::LowestBlocking, ""));
    ASSERT_TRUE(refused) << "answered";
    EXPECT_EQ(refused->field, PlannerField::Lines);
    EXPECT_TRUE(refused->answer);
    EXPECT_NE(refused->reason.find("is outside the accepted line counts, whole numbers from 1 to " +
                                   std::to_string(planner_limits::MostLines)),
              std::string::npos)
        << refused->reason;
}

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
    const TrafficCase& row = GetParam();
    const PlannerAnswer answer =
        PlanWith(Quantity::Erlang, Texts("", row.blocking, row.lines, row.step));
    if (*row.text) {
        EXPECT_EQ(answer.text, row.text);
    }
    const std::string step = StepText(answer.stepUnits);
    const std::string cell = PlainText(answer.traffic.digits, long(answer.traffic.exponent));
    const std::string target = PlainText(answer.blocking.digits, long(answer.blocking.exponent));
    const int lines = std::stoi(row.lines);
    EXPECT_TRUE(IsMultiple(cell, step)) << cell << " by " << step;
    EXPECT_LE(ReferenceSign(cell, lines, target), 0) << cell << " blocks above the target";
    EXPECT_GT(ReferenceSign(Sum(cell, step), lines, target), 0)
        << "one step more than " << cell << " still meets the target";

    TableOptions options;
    options.lines = row.lines;
    options.blocking = {target};
    options.step = step;
    std::string tableCell;
    TableRequest(options, '.', '.').Rows([&](const TableRow& r) { tableCell = r.cells.at(0); });
    EXPECT_EQ(answer.text, tableCell);
}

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
// such; a step typed too fine for the reach is refused as typed.
TEST(PlannerTrafficStep, BeyondTheReachTheAnswerOrTheTypedStepIsRefused) {
    {
        const std::optional<PlannerRefusal> refused =
            RefusalOf(Quantity::Erlang, Texts("", "0.999", "10000"));
        ASSERT_TRUE(refused) << "answered";
        EXPECT_EQ(refused->field, PlannerField::Traffic);
        EXPECT_TRUE(refused->answer);
        EXPECT_TRUE(
            refused->reason.ends_with("is outside the accepted traffic, 0.000001 to 10000 erlangs"))
            << refused->reason;
    }
    {
        const std::optional<PlannerRefusal> refused =
            RefusalOf(Quantity::Erlang, Texts("", "0.999", "10000", "0.001"));
        ASSERT_TRUE(refused) << "answered";
        EXPECT_EQ(refused->field, PlannerField::Step);
        EXPECT_FALSE(refused->answer);
        EXPECT_EQ(refused->reason.rfind("\"0.001\" is too fine", 0), 0u) << refused->reason;
    }
    const PlannerAnswer fine = PlanWith(Quantity::Erlang, Texts("", "0.05", "14"));
    EXPECT_FALSE(fine.stepChosen);
    EXPECT_EQ(fine.stepText, "0.001");
}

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
    EXPECT_EQ(refused->field, PlannerField::Traffic);
    EXPECT_TRUE(refused->answer);
    EXPECT_EQ(refused->reason, row.reason);
}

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
    EXPECT_FALSE(refused->answer);
    EXPECT_EQ(refused->reason, row.reason);
}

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
                    "\"150%\" is outside the accepted blocking, 0.000000001 to 0.999"},
        RefusalCase{"blocking_one", Quantity::Lines, Texts("9", "1", ""), '.',
                    PlannerField::Blocking,
                    "\"1\" is outside the accepted blocking, 0.000000001 to 0.999"},
        RefusalCase{"blocking_below_comma", Quantity::Lines, Texts("9", "0,0000000009", ""), ',',
                    PlannerField::Blocking,
                    "\"0,0000000009\" is outside the accepted blocking, 0,000000001 to 0,999"},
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
        RefusalCase{"too_many_digits", Quantity::Lines,
                    Texts("1.0000000000000000000000000000001", "0.01", ""), '.',
                    PlannerField::Traffic,
                    "\"1.0000000000000000000000000000001\" has more than 30 significant digits"}),
    CaseName());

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
    const PlannerAnswer answer = PlanWith(Quantity::Lines, Texts("9", row.text, ""), row.separator);
    EXPECT_EQ(Compare(answer.blocking, DecimalOf(row.value)), 0)
        << PlainText(answer.blocking.digits, long(answer.blocking.exponent));
}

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
    bool accepted;
};

class PlannerEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(PlannerEdges, AreAcceptedUpToTheirLimits) {
    const EdgeCase& row = GetParam();
    const std::optional<PlannerRefusal> refused = RefusalOf(row.unknown, row.texts);
    EXPECT_EQ(!refused || refused->answer, row.accepted);
}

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
        EdgeCase{"lowest_blocking", Quantity::Lines, Texts("1", "0.000000001", ""), true},
        EdgeCase{"below_lowest_blocking", Quantity::Lines, Texts("1", "0.0000000009", ""), false}),
    CaseName());

struct CheckCase {
    const char* name;
    Quantity unknown;
    PlannerTexts texts;
};

class PlannerCheckFigures : public testing::TestWithParam<CheckCase> {};

// The carried and lost traffic and the occupancy are the exact A (1 - B),
// A B and A (1 - B) / n rounded half up to five digits, midpoints and tiny
// values included.
TEST_P(PlannerCheckFigures, AreTheExactProductsRoundedToFiveDigits) {
    const CheckCase& row = GetParam();
    const PlannerAnswer answer = PlanWith(row.unknown, row.texts);
    const std::vector<CheckFigure> figures = PlannerCheck(answer, '.');
    const Exact traffic = ExactOf(PlainText(answer.traffic.digits, long(answer.traffic.exponent)));
    const int lines = answer.lines;
    const Ratio blocking = ExactBlocking(traffic, lines);
    const Integer unblocked = blocking.denominator - blocking.numerator;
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
        const auto shown =
            std::find_if(figures.begin(), figures.end(),
                         [&](const CheckFigure& each) { return each.name == wanted; });
        ASSERT_NE(shown, figures.end()) << name;
        const Figure printed = FigureOfText(shown->value);
        EXPECT_EQ(printed.digits, figure.digits) << name << ": " << shown->value;
        EXPECT_EQ(printed.exponent, figure.exponent) << name << ": " << shown->value;
    }
}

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

} // namespace
