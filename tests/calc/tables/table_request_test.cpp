// The table request: options read as the user typed them (ranges, lists,
// either separator, a retry share), refused with a reason that names what is
// accepted, and rows printed aligned or for a spreadsheet.
#include "calc/tables/table_request.h"

#include "calc/tables/erlang_table.h"
#include "table_rows.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::testing;

TEST(TrafficTable, OneRowPerLineCountInOrderEdgesIncluded) {
    struct Range {
        const char* text;
        std::vector<std::string> keys;
    };
    for (const Range& range : {Range{"5-9", {"5", "6", "7", "8", "9"}}, Range{"5-5", {"5"}},
                               Range{"9999-10000", {"9999", "10000"}}, Range{" 7 ", {"7"}}}) {
        const TableRequest request(Traffic(range.text, {"0.01"}, "0.001"), '.', '.');
        std::vector<std::string> keys;
        request.Rows([&](const TableRow& row) { keys.push_back(row.key); });
        EXPECT_EQ(keys, range.keys) << range.text;
        EXPECT_EQ(request.RowCount(), range.keys.size()) << range.text;
    }
}

// An empty step is the default one, wherever the options come from.
TEST(TrafficTable, EmptyStepIsTheDefault) {
    const auto byDefault = Rows(Traffic("1-20", {"0.01", "0.3"}, " "));
    const auto given =
        Rows(Traffic("1-20", {"0.01", "0.3"}, StepText(table_limits::DefaultStepUnits)));
    ASSERT_EQ(byDefault.size(), given.size());
    for (std::size_t row = 0; row < given.size(); ++row)
        EXPECT_EQ(byDefault[row].cells, given[row].cells) << row;
    EXPECT_EQ(StepText(table_limits::DefaultStepUnits), "0.001");
}

// FIRST-LAST/STEP of traffic values: FIRST, FIRST + STEP and on up to LAST,
// exact decimals, each row the row of that value typed alone.
TEST(ReverseTable, RangesOfTrafficValues) {
    struct Range {
        std::vector<std::string> texts;
        char typed;
        char printed;
        std::vector<std::string> keys;
    };
    for (const Range& range : {
             Range{{"10-30/10"}, '.', '.', {"10", "20", "30"}},
             Range{{"0.5-2/0.5"}, '.', '.', {"0.5", "1", "1.5", "2"}},
             Range{{"0,5-2/0,5"}, ',', ',', {"0,5", "1", "1,5", "2"}},
             Range{{"0.1-0.35/0.1"}, '.', '.', {"0.1", "0.2", "0.3"}},
             Range{{"9 1e1-1.2e1/1", "13.5"}, '.', '.', {"9", "10", "11", "12", "13.5"}},
             Range{{"5-5/1"}, '.', '.', {"5"}},
             Range{{"0.000001-0.000003/0.000001"}, '.', '.', {"0.000001", "0.000002", "0.000003"}},
         }) {
        SCOPED_TRACE(range.keys.back());
        const auto rows = Rows(Reverse(range.texts, {"0.01", "0.3"}), range.typed, range.printed);
        ASSERT_EQ(rows.size(), range.keys.size() + 1);
        for (std::size_t index = 0; index < range.keys.size(); ++index) {
            EXPECT_EQ(rows[index + 1].key, range.keys[index]);
            std::string alone = range.keys[index];
            std::replace(alone.begin(), alone.end(), ',', '.');
            EXPECT_EQ(rows[index + 1].cells, Rows(Reverse({alone}, {"0.01", "0.3"}))[1].cells);
        }
    }
}

// A list is split at blanks and semicolons, and at commas wherever a comma
// is no decimal separator; a percent sign after one space stays with its
// number. The hint says which.
TEST(TableLists, SeparatedAsTheSeparatorAllows) {
    struct List {
        std::vector<std::string> texts;
        char typed;
        std::vector<std::string> header;
    };
    for (const List& list : {
             List{{"0.01,0.05"}, '.', {"0.01", "0.05"}},
             List{{"0.01, 0.05;0.1"}, '.', {"0.01", "0.05", "0.1"}},
             List{{" 0.01 ;; 0.05\t"}, '.', {"0.01", "0.05"}},
             List{{"0,01;0,05 0,1"}, ',', {"0,01", "0,05", "0,1"}},
             List{{"0,01 0.05"}, ',', {"0,01", "0,05"}},
             List{{"5 % 1%,2\u00A0%"}, '.', {"5%", "1%", "2%"}},
             List{{"5 %", "1 %"}, '.', {"5%", "1%"}},
         }) {
        SCOPED_TRACE(list.texts.front());
        EXPECT_EQ(Rows(Traffic("14", list.texts, ""), list.typed, list.typed)[0].cells,
                  list.header);
    }
    EXPECT_EQ(Rows(Reverse({"10,20;30"}))[0].cells, std::vector<std::string>{"0.01"});
    std::vector<std::string> keys;
    for (const TableRow& row : Rows(Reverse({"10,20;30 40-60/20"})))
        keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"erlangs", "10", "20", "30", "40", "60"}));
    EXPECT_EQ(ListSeparatorsText('.'), "spaces, semicolons or commas");
    EXPECT_EQ(ListSeparatorsText(','), "spaces or semicolons");
}

TEST(TrafficTable, PrintsTheUsersSeparatorAndEchoesTargetsAsTyped) {
    const auto comma = Rows(Traffic("14", {"0,05", "0.00000491"}, "0,05"), ',', ',');
    EXPECT_EQ(comma[0].cells, (std::vector<std::string>{"0,05", "0,00000491"}));
    EXPECT_EQ(comma[1].cells[0], "9,700");
    // CSV keeps the point whatever was typed.
    const auto csv = Rows(Traffic("5", {"0,00000491"}, "0,001"), ',', '.');
    EXPECT_EQ(csv[0].cells, std::vector<std::string>{"0.00000491"});
    EXPECT_EQ(CsvLine(csv[1]), "5,0.236");
    // For a spreadsheet that reads the decimal comma: semicolons between fields.
    EXPECT_EQ(CsvLine(csv[0], ','), "lines;0,00000491");
    EXPECT_EQ(CsvLine(csv[1], ','), "5;0,236");
    EXPECT_EQ(CsvLine(csv[1], '.'), "5,0.236");
    const auto reverse = Rows(Reverse({"2,5"}, {"0,01", "0,1"}), ',', '.');
    EXPECT_EQ(CsvLine(reverse[0], ','), "erlangs;0,01;0,1");
    EXPECT_EQ(CsvLine(reverse[1], ','), "2,5;7;5");
}

// With callers who retry, a cell is the fresh traffic (or the lines for it)
// at the blocking per attempt, and the key says so with the share as typed.
// The cells were checked in exact fractions outside the program: B(100.561 /
// 0.995, 118) <= 0.01 < B(100.562 / 0.995, 118), and with every caller
// retrying at 0.1 on 180 lines, B(173.004 / 0.9) <= 0.1 < B(173.005 / 0.9).
TEST(RetryTable, KeyNamesTheShareAsTypedAndCellsAreFreshTraffic) {
    const auto forward = Rows(WithRetry(Traffic("118", {"0,01"}, "0,001"), "0,5"), ',', ',');
    EXPECT_EQ(forward[0].key, "lines (retry 0,5)");
    EXPECT_EQ(forward[1].cells, std::vector<std::string>{"100,561"});
    const auto csv = Rows(WithRetry(Traffic("180", {"0.1"}, "0.001"), "100 %"), '.', '.');
    EXPECT_EQ(CsvLine(csv[0]), "lines (retry 100%),0.1");
    EXPECT_EQ(CsvLine(csv[1]), "180,173.004");
    const auto reverse = Rows(WithRetry(Reverse({"100"}, {"0.01"}), "50%"), '.', ',');
    EXPECT_EQ(CsvLine(reverse[0], ','), "erlangs (retry 50%);0,01");
    EXPECT_EQ(CsvLine(reverse[1], ','), "100;118");
    EXPECT_EQ(Rows(Reverse({"100"}, {"0.01"}))[1].cells, std::vector<std::string>{"117"});
}

TEST(RetryTable, NoShareOrZeroLeavesEveryTextAsWithout) {
    const TableOptions forward = Traffic("1-40", {"0.001", "0.05", "0.5"}, "0.01");
    const TableOptions reverse = Reverse({"0.5", "9", "250"}, {"0.001", "0.3"});
    for (const std::string zero : {"", "0", " 0,0 ", "0 %"}) {
        SCOPED_TRACE(zero);
        const auto same = [](const std::vector<TableRow>& a, const std::vector<TableRow>& b) {
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t index = 0; index < a.size(); ++index) {
                EXPECT_EQ(a[index].key, b[index].key);
                EXPECT_EQ(a[index].cells, b[index].cells);
            }
        };
        same(Rows(WithRetry(forward, zero), ','), Rows(forward, ','));
        same(Rows(WithRetry(reverse, zero), ','), Rows(reverse, ','));
        EXPECT_FALSE(TableRequest(WithRetry(forward, zero), ',', ',').Retries());
    }
}

// A front captions a table with retries by this, not by its header's text.
TEST(RetryTable, SaysSoForAnyShareAboveZero) {
    for (const std::string share : {"0,5", "100 %", "1e-6", "1"}) {
        EXPECT_TRUE(
            TableRequest(WithRetry(Traffic("1-5", {"0.01"}, ""), share), ',', '.').Retries())
            << share;
        EXPECT_TRUE(TableRequest(WithRetry(Reverse({"9"}), share), ',', '.').Retries()) << share;
    }
}

// A refusal is read where the values were typed: the program's own numbers
// take the typed separator, whatever the cells print, and the quoted text
// stays as typed.
TEST(TableRefusal, WritesItsOwnNumbersWithTheTypedSeparator) {
    struct Case {
        TableOptions options;
        const char* reason;
    };
    const TableLimits limits{{}, {}, "2000.5", {}};
    for (
        const Case& c : {
            Case{
                Traffic("1-10000", {"0,999"}, "0,0001"),
                R"("0,0001" is too fine for targets up to 0,999 on up to 10000 lines; there the accepted steps start at 0,001735)"},
            Case{
                Traffic("1", {"0,01"}, "0.0000761"),
                R"("0.0000761" is not a whole number of millionths of an erlang; the next coarser step is 0,000077)"},
            Case{Traffic("1", {"0,01"}, "0"),
                 R"("0" is outside the accepted steps, 0,000001 to 1000 erlangs)"},
            Case{Traffic("1", {"1,5"}, "0,001"),
                 R"("1,5" is outside the accepted targets, 1e-30 to 0,999; did you mean 1,5%?)"},
            Case{Reverse({"2000,6"}),
                 R"("2000,6" is outside the accepted traffic, above 0 and up to 2000,5 erlangs)"},
        }) {
        for (char printed : {',', '.'}) {
            try {
                TableRequest request(c.options, ',', printed, limits);
                ADD_FAILURE() << "accepted: " << c.reason;
            } catch (const RequestRefused& refused) {
                EXPECT_EQ(refused.Reason(), c.reason) << "printed " << printed;
            }
        }
    }
}

// Aligned columns are as wide as their widest text, fixed before any row:
// the key column by every traffic's text, each cell by the largest traffic.
TEST(ColumnWidths, FitTheWidestTextsOfEveryColumn) {
    TableOptions reverse;
    reverse.linesFor = {"9", "0.000001", "10000"};
    reverse.blocking = {"0.5", "0.000000001"};
    const TableRequest lines(reverse, '.', '.');
    EXPECT_EQ(lines.ColumnWidths(), (std::vector<std::size_t>{8, 4, 11}));
    const TableRequest traffic(Traffic("5-6", {"0.5", "0.01"}, "0.05"), '.', '.');
    EXPECT_EQ(traffic.ColumnWidths(), (std::vector<std::size_t>{5, 6, 5}));
    EXPECT_EQ(AlignedLine(traffic.Header(), traffic.ColumnWidths()), "lines     0.5   0.01");
}

// The aligned output takes its widths from the widest row and keeps it, so
// that the rows then hand it out in its place: every row once, in order,
// whether the widest is the last, the first, in the middle or given twice.
struct WidestRowCase {
    const char* name;
    TableOptions options;
};

class WidestRowKept : public ::testing::TestWithParam<WidestRowCase> {};

TEST_P(WidestRowKept, RowsAfterTheWidthsAreTheRowsAlone) {
    const TableOptions& options = GetParam().options;
    const std::vector<TableRow> alone = Rows(options);
    const TableRequest request(options, '.', '.');
    request.ColumnWidths();
    std::vector<TableRow> afterWidths{request.Header()};
    request.Rows([&](const TableRow& row) { afterWidths.push_back(row); });
    ASSERT_EQ(afterWidths.size(), alone.size());
    for (std::size_t index = 0; index < alone.size(); ++index) {
        EXPECT_EQ(afterWidths[index].key, alone[index].key) << index;
        EXPECT_EQ(afterWidths[index].cells, alone[index].cells) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WidestRowKept,
    ::testing::Values(WidestRowCase{"LastOfARange", Traffic("8-12", {"0.01", "0.5"}, "0.05")},
                      WidestRowCase{"OneRow", Traffic("14", {"0.05"}, "0.05")},
                      WidestRowCase{"LargestTrafficFirst", Reverse({"500", "9", "13.5"}, {"0.01"})},
                      WidestRowCase{"LargestTrafficInTheMiddle",
                                    Reverse({"9", "500", "13.5"}, {"0.01", "0.001"})},
                      WidestRowCase{"LargestTrafficTwice",
                                    Reverse({"500", "9", "500.0"}, {"0.01"})}),
    CaseName());

// Refusals name the value as typed and say what is accepted; every value a
// refusal names is accepted in its turn. A front's own limits are checked on
// the numbers read, however they are written; the table's own limits come
// first, and only a refusal by the front's limits says so, for a table that
// would be made without them.
struct Refusal {
    const char* name;
    TableOptions options;
    TableOption option;
    const char* reason;
    TableOptions named;
    TableLimits limits = {};
    bool beyondLimits = false;
};

class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, SayWhatIsAccepted) {
    const Refusal& c = GetParam();
    try {
        TableRequest request(c.options, '.', '.', c.limits);
        FAIL() << "accepted";
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<TableOption>(), c.option);
        EXPECT_EQ(refused.Reason(), c.reason);
        EXPECT_EQ(refused.BeyondLimits(), c.beyondLimits);
    }
    if (c.beyondLimits) {
        EXPECT_NO_THROW(TableRequest(c.options, '.', '.'));
        EXPECT_NO_THROW(TableRequest(c.named, '.', '.', c.limits));
    } else
        EXPECT_NO_THROW(TableRequest(c.named, '.', '.'));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(
        Refusal{
            "StepNotAMillionth", Traffic("1-180", TableOptions().blocking, "0.0000019999999"),
            TableOption::Step,
            R"("0.0000019999999" is not a whole number of millionths of an erlang; the next coarser step is 0.000002)",
            Traffic("1-180", TableOptions().blocking, "0.000002")},
        Refusal{
            "StepTooFineForTheReach", Traffic("10000", {"0.96"}, "0.000001"), TableOption::Step,
            R"("0.000001" is too fine for targets up to 0.96 on up to 10000 lines; there the accepted steps start at 0.000002)",
            Traffic("10000", {"0.96"}, "0.000002")},
        Refusal{
            "StepTooFineNearOne", Traffic("10000", {"0.01", "0.999"}, "0.0000015"),
            TableOption::Step,
            R"("0.0000015" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            Traffic("10000", {"0.01", "0.999"}, "0.001735")},
        // The reach is the last row's, not the first's.
        Refusal{
            "ReachOfTheLastRow", Traffic("1-10000", {"0.999"}, "0.001"), TableOption::Step,
            R"("0.001" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            Traffic("1-9000", {"0.999"}, "0.001735")},
        // No text of the user's is at fault when the default step is too fine.
        Refusal{
            "DefaultStepTooFineForTheReach", Traffic("9999-10000", {"0.999", "0.1"}, ""),
            TableOption::Step,
            R"(the default step, 0.001 erlangs, is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            Traffic("9999-10000", {"0.999", "0.1"}, "0.001735")},
        // The reach is that of the last row a line step reaches.
        Refusal{
            "ReachOfTheLastSteppedRow", Traffic("1-10000/7", {"0.999"}, ""), TableOption::Step,
            R"(the default step, 0.001 erlangs, is too fine for targets up to 0.999 on up to 9997 lines; there the accepted steps start at 0.001734)",
            Traffic("1-10000/7", {"0.999"}, "0.001734")},
        Refusal{"LineStepWithoutRange", Traffic("10/2", {"0.01"}, ""), TableOption::Lines,
                R"("10/2" has a step but no range: write FIRST-LAST/STEP, such as 10-200/10)",
                Traffic("10-200/10", {"0.01"}, "")},
        Refusal{
            "LineStepZero", Traffic("1-100/0", {"0.01"}, ""), TableOption::Lines,
            R"("1-100/0" has a step outside the accepted line steps, whole numbers from 1 to 10000)",
            Traffic("1-100/1", {"0.01"}, "")},
        Refusal{
            "LineStepFractional", Traffic("1-100/2.5", {"0.01"}, ""), TableOption::Lines,
            R"("1-100/2.5" has a step outside the accepted line steps, whole numbers from 1 to 10000)",
            Traffic("1-100/2", {"0.01"}, "")},
        Refusal{"LineStepMissing", Traffic("1-100/ ", {"0.01"}, ""), TableOption::Lines,
                R"("1-100/ " has no step after the "/")", Traffic("1-100", {"0.01"}, "")},
        Refusal{"LineStepNotANumber", Traffic("1-100/x", {"0.01"}, ""), TableOption::Lines,
                R"("1-100/x" is not a number)", Traffic("1-100/1e1", {"0.01"}, "")},
        Refusal{"TrafficRangeWithoutStep", Reverse({"10-200"}), TableOption::LinesFor,
                R"("10-200" has no step: write 10-200/10 for a row every 10 erlangs)",
                Reverse({"10-200/10"})},
        Refusal{"SmallTrafficRangeWithoutStep", Reverse({"0.5-5"}), TableOption::LinesFor,
                R"("0.5-5" has no step: write 0.5-5/0.1 for a row every 0.1 erlangs)",
                Reverse({"0.5-5/0.1"})},
        Refusal{"OneValueRangeWithoutStep", Reverse({"7-7"}), TableOption::LinesFor,
                R"("7-7" has no step: write 7-7/1 for a row every 1 erlang)", Reverse({"7-7/1"})},
        Refusal{"TrafficStepWithoutRange", Reverse({"10/2"}), TableOption::LinesFor,
                R"("10/2" has a step but no range: write FIRST-LAST/STEP, such as 10-200/10)",
                Reverse({"10-200/10"})},
        Refusal{"TrafficRangeEmpty", Reverse({"200-10/10"}), TableOption::LinesFor,
                R"("200-10/10" is empty: its first value is above its last)",
                Reverse({"10-200/10"})},
        Refusal{"TrafficStepZero", Reverse({"10-200/0"}), TableOption::LinesFor,
                R"("10-200/0" has a step that is not above 0)", Reverse({"10-200/0.5"})},
        Refusal{"TrafficStepMissing", Reverse({"10-200/"}), TableOption::LinesFor,
                R"("10-200/" has no step after the "/")", Reverse({"10-200/190"})},
        Refusal{"TrafficLastMissing", Reverse({"10-/5"}), TableOption::LinesFor,
                R"("10-/5" has no traffic value after the "-")", Reverse({"10-15/5"})},
        Refusal{"TrafficRangePastTheTraffic", Reverse({"10-20000/10"}), TableOption::LinesFor,
                R"("10-20000/10" is outside the accepted traffic, above 0 and up to 10000 erlangs)",
                Reverse({"10-10000/10"})},
        Refusal{"TrafficRangeOfTooManyValues", Reverse({"1-10000/0.5"}), TableOption::LinesFor,
                R"("1-10000/0.5" makes more than the 10000 traffic values a range may make)",
                Reverse({"1-10000/1"})},
        // 1.000000000000000000000000000001 is the first value of 31 digits.
        Refusal{
            "TrafficRangeOfTooLongValues", Reverse({"0.000000000000000000000000000001-2/0.1"}),
            TableOption::LinesFor,
            R"("0.000000000000000000000000000001-2/0.1" makes values of more than 30 significant digits)",
            Reverse({"0.000000000000000000000000000001-0.9/0.1"})},
        Refusal{"NegativeTrafficIsAValue", Reverse({"-5"}), TableOption::LinesFor,
                R"("-5" is outside the accepted traffic, above 0 and up to 10000 erlangs)",
                Reverse({"5"})},
        Refusal{"TargetListOfNothing", Traffic("1", {" ; "}, ""), TableOption::Blocking,
                R"(" ; " is not a number)", Traffic("1", {"0.01;0.02"}, "")},
        Refusal{"PercentSignAfterTwoSpaces", Traffic("1", {"0.05  %"}, ""), TableOption::Blocking,
                R"("%" is not a number)", Traffic("1", {"0.05 %"}, "")},
        Refusal{"TargetOutside", Traffic("1", {"0"}, "0.001"), TableOption::Blocking,
                R"("0" is outside the accepted targets, 1e-30 to 0.999)",
                Traffic("1", {"1e-30", "0.999"}, "0.001")},
        // Typed decimals are bounded, and the refusal says by what.
        Refusal{"TargetOfThirtyOnePlaces",
                Traffic("1", {"0.0100000000000000000000000000001"}, "0.001"), TableOption::Blocking,
                R"("0.0100000000000000000000000000001" has more than 30 decimal places)",
                Traffic("1", {"0.010000000000000000000000000001"}, "0.001")},
        Refusal{"TrafficOfThirtyOneDigits",
                Reverse({"9", "1000.000000000000000000000000001"}, {"0.01"}), TableOption::LinesFor,
                R"("1000.000000000000000000000000001" has more than 30 significant digits)",
                Reverse({"9", "1000.00000000000000000000000001"}, {"0.01"})},
        Refusal{"StepOfAFarExponent", Traffic("1", {"0.01"}, "1e-300"), TableOption::Step,
                R"("1e-300" has more than 30 decimal places)", Traffic("1", {"0.01"}, "1e-6")},
        Refusal{"LineCountOfThirtyOneDigits",
                Traffic("1-1000000000000000000000000000001", {"0.01"}, "0.001"), TableOption::Lines,
                R"("1-1000000000000000000000000000001" has more than 30 significant digits)",
                Traffic("1-000000000000000000000000000000000010", {"0.01"}, "0.001")},
        Refusal{"ReverseWithoutTraffic", Reverse({" ", ""}), TableOption::LinesFor,
                "give one traffic value or more, such as 5 10 20, or a range such as 10-200/10.",
                Reverse({" 5", ""})},
        Refusal{"NoTargets", Traffic("1", {}, "0.001"), TableOption::Blocking,
                R"("" is not a number)", Traffic("1", {"0.01"}, "0.001")},
        Refusal{"RangeQuotedWhole", Traffic("1e-5", {"0.01"}, "0.001"), TableOption::Lines,
                R"("1e-5" is outside the accepted line counts, whole numbers from 1 to 10000)",
                Traffic("1-10000", {"0.01"}, "0.001")},
        Refusal{"RetryAboveOne", WithRetry(Reverse({"9"}), "1.5"), TableOption::Retry,
                R"("1.5" is outside the accepted retry shares, 0 to 1)",
                WithRetry(Reverse({"9"}), "1")},
        Refusal{"RetryPercentageAboveAll", WithRetry(Traffic("1", {"0.01"}, "0.001"), "101%"),
                TableOption::Retry, R"("101%" is outside the accepted retry shares, 0 to 1)",
                WithRetry(Traffic("1", {"0.01"}, "0.001"), "100%")},
        Refusal{"RetryBelowZero", WithRetry(Reverse({"9"}), "-0.1"), TableOption::Retry,
                R"("-0.1" is outside the accepted retry shares, 0 to 1)",
                WithRetry(Reverse({"9"}), "0")},
        Refusal{"RetryNotANumber", WithRetry(Reverse({"9"}), "half"), TableOption::Retry,
                R"("half" is not a number)", WithRetry(Reverse({"9"}), "0.5")}),
    CaseName());

// A front's limits, as the page sets them.
const TableLimits FrontLimits{500, 500, "2000", 10};

std::vector<std::string> Copies(std::size_t count, const char* text) {
    return std::vector<std::string>(count, text);
}

INSTANTIATE_TEST_SUITE_P(
    FrontLimits, Refusals,
    ::testing::Values(
        Refusal{"LastLinePast", Traffic("1-1000", {"0.01"}, "0.001"), TableOption::Lines,
                R"("1-1000" is outside the accepted line counts, whole numbers from 1 to 500)",
                Traffic("1-500", {"0.01"}, "0.001"), FrontLimits, true},
        Refusal{"LastLinePastAsExponent", Traffic("1-1e3", {"0.01"}, "0.001"), TableOption::Lines,
                R"("1-1e3" is outside the accepted line counts, whole numbers from 1 to 500)",
                Traffic("1-5e2", {"0.01"}, "0.001"), FrontLimits, true},
        Refusal{"LastLinePastWithLeadingZeros", Traffic("1-0001000", {"0.01"}, "0.001"),
                TableOption::Lines,
                R"("1-0001000" is outside the accepted line counts, whole numbers from 1 to 500)",
                Traffic("1-000500", {"0.01"}, "0.001"), FrontLimits, true},
        Refusal{"LastLinePastAsScaledExponent", Traffic("1-10e2", {"0.01"}, "0.001"),
                TableOption::Lines,
                R"("1-10e2" is outside the accepted line counts, whole numbers from 1 to 500)",
                Traffic("1-50e1", {"0.01"}, "0.001"), FrontLimits, true},
        Refusal{"SingleCountPast", Traffic("5.01E2", {"0.01"}, "0.001"), TableOption::Lines,
                R"("5.01E2" is outside the accepted line counts, whole numbers from 1 to 500)",
                Traffic("5.00E2", {"0.01"}, "0.001"), FrontLimits, true},
        Refusal{"PastTheTablesOwnLimit", Traffic("1-2e4", {"0.01"}, "0.001"), TableOption::Lines,
                R"("1-2e4" is outside the accepted line counts, whole numbers from 1 to 10000)",
                Traffic("1-1e4", {"0.01"}, "0.001"), FrontLimits, false},
        Refusal{"TrafficPast", Reverse({"5", "2000.000001"}), TableOption::LinesFor,
                R"("2000.000001" is outside the accepted traffic, above 0 and up to 2000 erlangs)",
                Reverse({"5", "2000", "0002000.000"}), FrontLimits, true},
        Refusal{"TrafficPastAsExponent", Reverse({"2.001e3"}), TableOption::LinesFor,
                R"("2.001e3" is outside the accepted traffic, above 0 and up to 2000 erlangs)",
                Reverse({"2e3"}), FrontLimits, true},
        Refusal{"TrafficPastTheTablesOwnLimit", Reverse({"1e5"}), TableOption::LinesFor,
                R"("1e5" is outside the accepted traffic, above 0 and up to 10000 erlangs)",
                Reverse({"1e4"}), FrontLimits, false},
        Refusal{"TrafficValuesPast", Reverse(Copies(501, "1")), TableOption::LinesFor,
                "501 traffic values, more than the 500 accepted", Reverse(Copies(500, "1")),
                FrontLimits, true},
        Refusal{"TrafficRangePast", Reverse({"0.5", "1-500/1"}), TableOption::LinesFor,
                "501 traffic values, more than the 500 accepted", Reverse({"1-500/1"}), FrontLimits,
                true},
        Refusal{"TrafficRangeEndPast", Reverse({"1000-2001/1"}), TableOption::LinesFor,
                R"("1000-2001/1" is outside the accepted traffic, above 0 and up to 2000 erlangs)",
                Reverse({"1000-2000/4"}), FrontLimits, true},
        Refusal{"TargetsPast", Traffic("1-5", Copies(11, "0.01"), "0.001"), TableOption::Blocking,
                "11 targets, more than the 10 accepted",
                Traffic("1-5", Copies(10, "0.01"), "0.001"), FrontLimits, true},
        Refusal{"TargetsPastInTheReverseTable", Reverse({"5"}, Copies(11, "0.01")),
                TableOption::Blocking, "11 targets, more than the 10 accepted",
                Reverse({"5"}, Copies(10, "0.01")), FrontLimits, true}),
    CaseName());

} // namespace
