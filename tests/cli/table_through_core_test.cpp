// The command line makes its tables through the core's table request and
// only prints them: the bytes it writes are the request's rows, line for
// line, in either locale and either form.
#include "calc/tables/table_request.h"

#include "child_process.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;

// One request stated twice: arguments is what a user would type after "table", options is the same
// request as the core takes it. Nothing derives one from the other, so a change to either has to
// be made in both, or the two sides compare different tables.
struct ThroughCore {
    const char* name;
    std::vector<std::string> arguments;
    TableOptions options;
    // Has to agree with "--csv" in arguments: this flag shapes only the expected text.
    bool csv;
    const char* locale;
    // The decimal separator of locale. The child gets the locale itself, while the expected side
    // is built in this process from this character alone.
    char separator;
};

class TablesThroughTheCore : public ::testing::TestWithParam<ThroughCore> {};

// Builds the expected output in memory, header and rows through the same lambda, so both get the
// same form and line end.
std::string Printed(const ThroughCore& c) {
    // The last argument differs from the second only for CSV under a comma locale: GermanCsv
    // passes ',' and then '.', GermanAligned passes ',' twice.
    const TableRequest request(c.options, c.separator, c.csv ? '.' : c.separator);
    std::string text;
    const auto line = [&](const TableRow& row) {
        text += (c.csv ? CsvLine(row) : AlignedLine(row, request.ColumnWidths())) + "\n";
    };
    line(request.Header());
    request.Rows(line);
    return text;
}

TEST_P(TablesThroughTheCore, AreByteIdentical) {
    const ThroughCore& c = GetParam();
    std::vector<std::string> arguments{"table"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const testing::ChildResult result = testing::RunChild(TRUNKWISE_CLI_PATH, arguments, c.locale);
    // Stops here on a failed run, so that the report shows the program's own error text and not a
    // difference between two tables.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, Printed(c));
}

// Empty targets keep the blocking that TableOptions starts with. The step has no such fallback: a
// case without "--step" must pass the program's default, as GermanAlignedWithRetries does with
// "0.001".
TableOptions Options(std::string lines, std::vector<std::string> targets, std::string step) {
    TableOptions options;
    options.lines = std::move(lines);
    if (!targets.empty())
        options.blocking = std::move(targets);
    options.step = std::move(step);
    return options;
}

// Leaves lines and step as TableOptions sets them, matching arguments that name neither.
TableOptions Reverse(std::vector<std::string> traffics, std::vector<std::string> targets) {
    TableOptions options;
    options.linesFor = std::move(traffics);
    options.blocking = std::move(targets);
    return options;
}

// Works on its own copy, so it can wrap the result of Options or Reverse inside a case.
TableOptions Retried(TableOptions options, std::string retry) {
    options.retry = std::move(retry);
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TablesThroughTheCore,
    ::testing::Values(
        ThroughCore{"Default", {}, TableOptions(), false, "C", '.'},
        ThroughCore{"DefaultCsv", {"--csv"}, TableOptions(), true, "C", '.'},
        ThroughCore{"GermanAligned",
                    {"--lines", "90-120", "--blocking", "0,01", "0.5", "--step", "0,05"},
                    Options("90-120", {"0,01", "0.5"}, "0,05"),
                    false,
                    "de_DE.UTF-8",
                    ','},
        ThroughCore{"GermanCsv",
                    {"--lines", "9998-10000", "--step", "0,0018", "--blocking", "0,999", "--csv"},
                    Options("9998-10000", {"0,999"}, "0,0018"),
                    true,
                    "de_DE.UTF-8",
                    ','},
        ThroughCore{"Reverse",
                    {"--lines-for", "9", "0.000001", "10000", "--blocking", "0.5", "0.000000001"},
                    Reverse({"9", "0.000001", "10000"}, {"0.5", "0.000000001"}),
                    false,
                    "C",
                    '.'},
        ThroughCore{"ReverseGermanCsv",
                    {"--lines-for", "13,5", "--blocking", "0,01", "--csv"},
                    Reverse({"13,5"}, {"0,01"}),
                    true,
                    "de_DE.UTF-8",
                    ','},
        ThroughCore{"GermanAlignedWithRetries",
                    {"--lines", "100-120", "--blocking", "0,01", "5 %", "--retry", "0,4"},
                    Retried(Options("100-120", {"0,01", "5 %"}, "0.001"), "0,4"),
                    false,
                    "de_DE.UTF-8",
                    ','},
        ThroughCore{"ReverseCsvWithRetries",
                    {"--lines-for", "9", "100", "--blocking", "0.01", "--retry", "40%", "--csv"},
                    Retried(Reverse({"9", "100"}, {"0.01"}), "40%"),
                    true,
                    "C",
                    '.'}),
    CaseName());

} // namespace
} // namespace trunkwise
