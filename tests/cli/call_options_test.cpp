// Traffic from calls or CCS and the check figures of --explain, end to end:
// each row runs in the C locale and in de_DE.UTF-8, where the same command
// line must answer with a comma wherever the C locale writes a point.

#include "child_process.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;
using testing::ChildResult;
using testing::RunChild;

// One command line with its answer in the C locale. The test derives the answer for the comma
// locale from it, so a row is written once.
struct CallRun {
    // Used in the test's name, with a suffix for the comma locale, so it takes letters and digits
    // and must not repeat.
    const char* name;
    // Starts with the command: lines, blocking or traffic. These are passed on unchanged in both
    // locales, which also shows that a typed point is still read under de_DE.
    std::vector<std::string> arguments;
    // 0 for an answer, 1 for a value that is refused, 2 for bad usage.
    int exitCode;
    // With "." for the decimal separator; under de_DE.UTF-8 every "." of
    // stdout is expected as ",".
    std::string out;
    // Compared from its start; usage faults go on with the usage lines.
    std::string errStart;
};

// A row paired with the locale to run it in, built by InBothLocales below.
struct LocaleRun {
    CallRun run;
    const char* locale;
};

// This type has no name field, so the PrintTo brought in from cases does not accept it. A failure
// then reads, for example, "Ccs in de_DE.UTF-8".
void PrintTo(const LocaleRun& row, std::ostream* os) {
    *os << row.run.name << " in " << row.locale;
}

class CallRuns : public ::testing::TestWithParam<LocaleRun> {};

// Runs the row's command line in its locale and compares both streams and the exit code, with the
// expected output turned to commas first where the locale asks for it.
TEST_P(CallRuns, WritesExpectedStreamsAndExitCode) {
    const auto& [run, locale] = GetParam();
    const ChildResult result = RunChild(TRUNKWISE_CLI_PATH, run.arguments, locale);
    std::string out = run.out;
    // The comparison goes through std::string because two char pointers would be compared by
    // address. Every point is replaced, so "0.034" is expected as "0,034", and a row's output must
    // not hold a point that stays one under de_DE.
    if (std::string(locale) != "C")
        std::replace(out.begin(), out.end(), '.', ',');
    EXPECT_EQ(result.exitCode, run.exitCode);
    EXPECT_EQ(result.out, out);
    // The expected error text is not converted. It may hold a point where the program repeats what
    // was typed or writes a fixed sentence such as "between 0.1 and 180.", and otherwise has to
    // stop before the first figure that follows the locale.
    EXPECT_TRUE(result.err.starts_with(run.errStart)) << result.err;
    // Any text starts with an empty one, so a row that expects no message needs this second check
    // to refuse a stray one.
    if (run.errStart.empty()) {
        EXPECT_EQ(result.err, "");
    }
}

// The answer for 9 E at a target of 0.05: 13 lines block 0.054393, which is too much, and 14 block
// 0.033785. Carried are 9 × (1 - 0.033785) = 8.6959 E, lost the other 0.30407 E, and 8.6959 / 14
// gives the occupancy. It must be defined before Runs, whose initialisation copies it.
const std::string Explained14 = "14\n"
                                "blocking with 13 lines: 0.054393\n"
                                "blocking with 14 lines: 0.033785\n"
                                "blocking with 15 lines: 0.019868\n"
                                "carried traffic in erlangs: 8.6959\n"
                                "lost traffic in erlangs: 0.30407\n"
                                "mean occupancy per line: 0.62114\n";

// Most of the accepted rows are the same 9 E written in different ways: 180 calls of 180 s are
// 32400 s, divided by 3600; 324 CCS are divided by 36; 1000 calls of 32.4 s and 120 of 270 s come
// to the same. They must therefore agree on 14 lines, or on a blocking of 0.034 with 14 lines.
// ExplainFromCalls takes Explained14 without its first three characters, the "14" and its line
// end, to put the line on the traffic between the answer and the figures.
const std::vector<CallRun> Runs{
    CallRun{"CallsAndSeconds",
            {"lines", "--window", "--calls", "180", "--holding", "180", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{"HoldingInMinutes",
            {"lines", "--window", "--calls", "180", "--holding", "3 min", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{"HoldingOnTheClock",
            {"blocking", "--window", "--calls", "180", "--holding", "3:00", "--lines", "14"},
            0,
            "0.034\n",
            ""},
    CallRun{"HoldingInHours",
            {"blocking", "--window", "--holding=0.05 h", "--calls=180", "--lines", "14"},
            0,
            "0.034\n",
            ""},
    CallRun{"Ccs", {"lines", "--window", "--ccs", "324", "--blocking", "0.05"}, 0, "14\n", ""},
    // 250 × 200 / 3600 = 13.8888..., handed on as 13.888889.
    CallRun{"RoundedTrafficIsRead",
            {"blocking", "--window", "--calls", "250", "--holding", "200", "--lines", "20",
             "--explain"},
            0,
            "0.029\n"
            "traffic from calls in erlangs: 13.888889 (rounded to 6 decimals)\n"
            "blocking with 19 lines: 0.042286\n"
            "blocking with 20 lines: 0.028528\n"
            "blocking with 21 lines: 0.018518\n"
            "carried traffic in erlangs: 13.493\n"
            "lost traffic in erlangs: 0.39622\n"
            "mean occupancy per line: 0.67463\n",
            ""},
    CallRun{"ExplainLinesAnswer",
            {"lines", "--window", "--traffic", "9", "--blocking", "0.05", "--explain"},
            0,
            Explained14,
            ""},
    CallRun{"ExplainFromCalls",
            {"lines", "--window", "--explain", "--calls", "180", "--holding", "180 s", "--blocking",
             "0.05"},
            0,
            "14\ntraffic from calls in erlangs: 9\n" + Explained14.substr(3),
            ""},
    CallRun{"ExplainTrafficAnswer",
            {"traffic", "--window", "--lines", "14", "--blocking", "0.05", "--explain"},
            0,
            "9.700\n"
            "blocking at 9.700 erlangs: 0.049281\n"
            "blocking at 9.750 erlangs: 0.050502\n"
            "carried traffic in erlangs: 9.2220\n"
            "lost traffic in erlangs: 0.47803\n"
            "mean occupancy per line: 0.65871\n",
            ""},
    // A refused request explains nothing.
    CallRun{"ExplainAfterAMessage",
            {"lines", "--window", "--traffic", "200", "--blocking", "0.05", "--explain"},
            1,
            "",
            "trunkwise-cli: Busy Hour Traffic must be between 0.1 and 180."},
    CallRun{"TrafficFromCallsOutOfRange",
            {"lines", "--window", "--calls", "3600", "--holding", "1 h", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: Busy Hour Traffic must be between 0.1 and 180."},
    CallRun{"CallsNotANumber",
            {"lines", "--window", "--calls", "many", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"many\" is not a number\n"},
    CallRun{
        "CallsZero",
        {"lines", "--window", "--calls", "0", "--holding", "180", "--blocking", "0.05"},
        1,
        "",
        "trunkwise-cli: --calls: \"0\" is outside the accepted calls, above 0 and up to 1000000\n"},
    CallRun{"HoldingUnknownUnit",
            {"lines", "--window", "--calls", "100", "--holding", "3 hours", "--blocking", "0.05"},
            1,
            "",
            // The rest, "0.05 h) or ...", takes the locale's separator.
            "trunkwise-cli: --holding: \"3 hours\" is not a number: write seconds (180), a unit "
            "(180 s, 3 min, "},
    // The clock counts whole seconds, as the help writes it.
    CallRun{"HoldingDecimalSecondsOnTheClock",
            {"lines", "--calls", "180", "--holding", "3:00.5", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --holding: \"3:00.5\" is not a number: write seconds (180), a unit "
            "(180 s, 3 min, "},
    CallRun{"HoldingDecimalCommaOnTheClock",
            {"lines", "--calls", "180", "--holding", "3:00,5", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --holding: \"3:00,5\" is not a number: write seconds"},
    // A unit left outside the quotes is a word of its own.
    CallRun{"HoldingUnquoted",
            {"lines", "--calls", "180", "--holding", "3", "min", "--blocking", "0.05"},
            2,
            "",
            "trunkwise-cli: lines: unexpected argument \"min\"; did you mean --holding \"3 "
            "min\"?\nUsage: "},
    CallRun{"HoldingUnquotedAfterEqualsSign",
            {"blocking", "--holding=0.05", "h", "--calls", "180", "--lines", "14"},
            2,
            "",
            "trunkwise-cli: blocking: unexpected argument \"h\"; did you mean --holding \"0.05 "
            "h\"?\nUsage: "},
    CallRun{"HoldingQuotedSafely",
            {"lines", "--window", "--calls", "100", "--holding", "\x1b[2J", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --holding: \"\\x1B[2J\" is not a number: write seconds"},
    CallRun{
        "CcsOutOfRange",
        {"blocking", "--window", "--ccs", "-3", "--lines", "14"},
        1,
        "",
        "trunkwise-cli: --ccs: \"-3\" is outside the accepted CCS, above 0 and up to 1000000\n"},
    // Read as --traffic is: exponent, sign and the blanks a script leaves.
    CallRun{"CallsWithExponent",
            {"lines", "--window", "--calls", "1e3", "--holding", "32.4", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{"CallsWithPlus",
            {"lines", "--window", "--calls", "+120", "--holding", "270", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{"CallsWithCarriageReturn",
            {"lines", "--window", "--calls", "180\r", "--holding", "180", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{
        "CallsAmongBlanks",
        {"lines", "--window", "--calls", "\t180\n", "--holding", "3 min\r", "--blocking", "0.05"},
        0,
        "14\n",
        ""},
    CallRun{"CallsWithNegativeExponent",
            {"lines", "--window", "--calls", "18000e-2", "--holding", "180", "--blocking", "0.05"},
            0,
            "14\n",
            ""},
    CallRun{"CallsSevenDecimalsAfterTheExponent",
            {"lines", "--window", "--calls", "1.5e-7", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"1.5e-7\" has more than 6 decimal places\n"},
    CallRun{"CallsNegative",
            {"lines", "--window", "--calls", "-5", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"-5\" is outside the accepted calls, above 0 and up to "
            "1000000\n"},
    CallRun{"CallsBeyondTheLimit",
            {"lines", "--window", "--calls", "1000001", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"1000001\" is outside the accepted calls, above 0 and up to "
            "1000000\n"},
    CallRun{"CallsHugeExponent",
            {"lines", "--window", "--calls", "1e400", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"1e400\" is outside the accepted calls, above 0 and up to "
            "1000000\n"},
    CallRun{"CallsEmpty",
            {"lines", "--window", "--calls=", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"\" is not a number\n"},
    CallRun{"CallsAWord",
            {"lines", "--window", "--calls", "nine", "--holding", "180", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --calls: \"nine\" is not a number\n"},
    CallRun{"HoldingBeyondADay",
            {"lines", "--window", "--calls", "1", "--holding", "24:00:01", "--blocking", "0.05"},
            1,
            "",
            "trunkwise-cli: --holding: \"24:00:01\" is outside the accepted holding times, above 0 "
            "and up to 24 h\n"},
    CallRun{"CallsWithoutHolding",
            {"lines", "--window", "--calls", "100", "--blocking", "0.05"},
            2,
            "",
            "trunkwise-cli: --calls needs --holding\nUsage: "},
    CallRun{"HoldingWithoutCalls",
            {"lines", "--window", "--holding", "100", "--blocking", "0.05"},
            2,
            "",
            "trunkwise-cli: --holding needs --calls\nUsage: "},
    CallRun{"CallsWithTraffic",
            {"lines", "--window", "--calls", "100", "--holding", "100", "--traffic", "9",
             "--blocking", "0.05"},
            2,
            "",
            "trunkwise-cli: --calls cannot be used with --traffic\nUsage: "},
    CallRun{"CcsWithTraffic",
            {"lines", "--window", "--ccs", "36", "--traffic", "9", "--blocking", "0.05"},
            2,
            "",
            "trunkwise-cli: --ccs cannot be used with --traffic\nUsage: "},
    CallRun{"CcsWithCalls",
            {"lines", "--window", "--ccs", "36", "--calls", "1", "--holding", "1", "--blocking",
             "0.05"},
            2,
            "",
            "trunkwise-cli: --ccs cannot be used with --calls\nUsage: "},
    CallRun{"CallsTwice",
            {"lines", "--window", "--calls", "1", "--calls", "2", "--holding", "1", "--blocking",
             "0.05"},
            2,
            "",
            "trunkwise-cli: --calls is given more than once\nUsage: "},
    // Bad usage is found before a value is read.
    CallRun{"BadCallsAndMissingBlocking",
            {"lines", "--window", "--calls", "x", "--holding", "1"},
            2,
            "",
            "trunkwise-cli: --blocking is missing\nUsage: "},
    // The traffic request reads no traffic.
    CallRun{"TrafficRequestHasNoCalls",
            {"traffic", "--window", "--calls", "1", "--holding", "1", "--lines", "14", "--blocking",
             "0.05"},
            2,
            "",
            "trunkwise-cli: traffic: unknown option \"--calls\"\nUsage: "},
};

// Makes the full list of rows times locales. It reads Runs, which is defined above it and so is
// initialised before a later definition in this file could call it.
std::vector<LocaleRun> InBothLocales() {
    // Each entry holds its own copy of the row, while the locale is a pointer to a literal, which
    // lives as long as the program.
    std::vector<LocaleRun> rows;
    // The C locale comes first, so a mistake in a row itself shows before the failures that
    // concern only the comma.
    for (const char* locale : {"C", "de_DE.UTF-8"})
        for (const CallRun& run : Runs)
            rows.push_back({run, locale});
    return rows;
}

// A row keeps its plain name in the C locale and gets a suffix in the other, as in Ccs and
// CcsCommaLocale. The locale's own name cannot be used, for its point and hyphen are not allowed
// in a test name.
std::string RowName(const ::testing::TestParamInfo<LocaleRun>& info) {
    return std::string(info.param.run.name) +
           (std::string(info.param.locale) == "C" ? "" : "CommaLocale");
}

// The rows are copied out of the returned vector, so the temporary may go once the generator is
// made.
INSTANTIATE_TEST_SUITE_P(CallsAndExplain, CallRuns, ::testing::ValuesIn(InBothLocales()), RowName);

// A count with points between groups of three digits. In the C locale it is
// a decimal, as in every field; under de_DE.UTF-8, where the point may
// stand between thousands, it is refused with both readings, by either
// rule, while the holding time and the other fields keep reading the point.
struct CountRun {
    // CaseName and PrintTo both take it from here, so this type needs no printing or naming
    // function of its own.
    const char* name;
    // Part of the row, as the same count is accepted in one locale and refused in the other, and
    // no answer can be derived from the other's.
    const char* locale;
    std::vector<std::string> arguments;
    int exitCode;
    // Taken literally, without turning points to commas: a row for de_DE has to be written with
    // the commas it expects.
    std::string out;
    // The whole of standard error and not just its start. The rows end with 0 or 1, so no usage
    // lines follow the message.
    std::string err;
};

// Separate from CallRuns because its rows name their own locale and must not be run in both.
class CountRuns : public ::testing::TestWithParam<CountRun> {};

// All three results are compared exactly, so an accepted count must also leave standard error
// empty.
TEST_P(CountRuns, ReadOrRefusedAsTheLocaleWritesThousands) {
    const CountRun& run = GetParam();
    const ChildResult result = RunChild(TRUNKWISE_CLI_PATH, run.arguments, run.locale);
    EXPECT_EQ(result.exitCode, run.exitCode);
    EXPECT_EQ(result.out, run.out);
    EXPECT_EQ(result.err, run.err);
}

// In the C locale "1.200" is 1.2 calls: 1.2 × 180 / 3600 = 0.06 E, which needs 2 lines. As 1200
// calls it would be 60 E and 75 lines, the answer of WholeCountUnderAComma, so a wrong guess would
// be far off and the program asks instead. "1.000.000" has two points and cannot be a decimal, so
// its message offers a single reading. In HoldingKeepsItsPoint "3.000 min" must stay 3 minutes;
// 3000 would be 50 hours, beyond the 24 h accepted.
INSTANTIATE_TEST_SUITE_P(
    PointsBetweenThousands, CountRuns,
    ::testing::Values(
        CountRun{
            "DecimalUnderAPoint",
            "C",
            {"lines", "--calls", "1.200", "--holding", "3 min", "--blocking", "0.01", "--explain"},
            0,
            "2\ntraffic from calls in erlangs: 0.06\nblocking with 1 line: 0.056604\n"
            "blocking with 2 lines: 0.0016952\nblocking with 3 lines: 3.3904e-05\n"
            "carried traffic in erlangs: 0.059898\nlost traffic in erlangs: 0.00010171\n"
            "mean occupancy per line: 0.029949\n",
            ""},
        CountRun{"AmbiguousUnderAComma",
                 "de_DE.UTF-8",
                 {"lines", "--calls", "1.200", "--holding", "3 min", "--blocking", "0.01"},
                 1,
                 "",
                 "trunkwise-cli: --calls: \"1.200\" could be 1200 or 1,2: write 1200 or 1,2\n"},
        CountRun{
            "AmbiguousByTheWindowsRule",
            "de_DE.UTF-8",
            {"lines", "--window", "--calls", "1.200", "--holding", "3 min", "--blocking", "0.01"},
            1,
            "",
            "trunkwise-cli: --calls: \"1.200\" could be 1200 or 1,2: write 1200 or 1,2\n"},
        CountRun{"TwoGroupsUnderAComma",
                 "de_DE.UTF-8",
                 {"lines", "--calls", "1.000.000", "--holding", "1", "--blocking", "0.01"},
                 1,
                 "",
                 "trunkwise-cli: --calls: \"1.000.000\" has points between thousands: write "
                 "1000000\n"},
        CountRun{"CcsUnderAComma",
                 "de_DE.UTF-8",
                 {"blocking", "--ccs", "3.240", "--lines", "100"},
                 1,
                 "",
                 "trunkwise-cli: --ccs: \"3.240\" could be 3240 or 3,24: write 3240 or 3,24\n"},
        CountRun{"WholeCountUnderAComma",
                 "de_DE.UTF-8",
                 {"lines", "--calls", "1200", "--holding", "3 min", "--blocking", "0.01"},
                 0,
                 "75\n",
                 ""},
        CountRun{"HoldingKeepsItsPoint",
                 "de_DE.UTF-8",
                 {"lines", "--calls", "1200", "--holding", "3.000 min", "--blocking", "0.01"},
                 0,
                 "75\n",
                 ""}),
    CaseName());

// Under de_DE the comma is read as well as the point, in an exponent's
// mantissa too.
TEST(CallRunsCommaLocale, ReadsCommaInCallsAndHolding) {
    // Both command lines say the same: 120.5 calls of 180 s, the time once as 0.05 h and once as
    // 1.8e2 s. That is 120.5 × 180 / 3600 = 6.025 E, which needs 10 lines at a blocking of 0.05.
    // The blocking is typed with a comma too, so that field is covered as well.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"lines", "--window", "--calls", "120,5", "--holding", "0,05 h",
                                   "--blocking", "0,05"},
          std::vector<std::string>{"lines", "--window", "--calls", "1,205e2", "--holding", "1,8e2",
                                   "--blocking", "0,05"}}) {
        // Run under de_DE alone, since the test is about the comma as that locale's decimal
        // separator.
        const ChildResult result = RunChild(TRUNKWISE_CLI_PATH, arguments, "de_DE.UTF-8");
        // Checked without stopping, so the second command line is tried even if the first one is
        // refused.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // A whole number of lines has no separator, so the expected text needs no conversion.
        EXPECT_EQ(result.out, "10\n") << arguments[2];
    }
}

} // namespace
} // namespace trunkwise
