/*
 * Runs the command line program as a child process and checks what a user would see: stdout,
 * stderr and the exit code. Rows of data feed parameterized tests, which start the program through
 * RunCli and compare streams, often once in the C locale and once in de_DE.UTF-8 with the decimal
 * separators swapped. Other tests take the help and the manual apart with small text helpers and
 * hold the stated limits against the program's behaviour and the core's constants. The exit codes
 * met here are 0 for an answer, 1 for a refused value, 2 for bad usage, 3 for an overflow and 4
 * for failed output.
 */
#include "child_process.h"

#include "build_config.h"
#include "calc/requests/busy_hour.h"
#include "calc/requests/calculation.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner.h"
#include "calc/requests/trunk_bandwidth.h"
#include "calc/tables/erlang_table.h"
#include "calc/tables/table_request.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace trunkwise {
namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using testing::ChildResult;
using testing::ChildStdout;
using testing::ReadFirstLines;
using testing::RunChild;

// These two constants also serve as identities: TableRefusals compares a loop variable with
// CommaLocale by pointer, which holds because the loop copies the pointer from this very constant.
// A second literal with the same text need not compare equal.
constexpr const char* PointLocale = "C";
constexpr const char* CommaLocale = "de_DE.UTF-8";

// Creating a locale object asks the system whether the locale exists without changing the locale
// of the test process. The callers use ASSERT_TRUE, so a machine without the locale fails the test
// with a clear message instead of comparing output written under some other one.
bool LocaleInstalled(const char* name) {
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        return false;
    }
    freelocale(locale);
    return true;
}

// Leaves stdout at RunChild's default, collected in the result; a test that needs another kind of
// stdout calls RunChild itself. The locale reaches the program as LC_ALL, so it decides for that
// run alone. Arguments go to the program as they are, with no shell between, so blanks, quotes and
// empty texts in them arrive unchanged.
ChildResult RunCli(const std::vector<std::string>& arguments, const char* locale = PointLocale) {
    return RunChild(TRUNKWISE_CLI_PATH, arguments, locale);
}

// A run whose every output is known to the character.
struct ExactRun {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
    // The cases fill the members by position, so one that names a locale must spell out each
    // member before it, even an empty err. A case that stops earlier runs in the C locale.
    const char* locale = PointLocale;
};

class ExactRuns : public ::testing::TestWithParam<ExactRun> {};

TEST_P(ExactRuns, WritesExpectedStreamsAndExitCode) {
    const ExactRun& run = GetParam();
    // Turning one side into a std::string compares the texts and not the pointers. The C locale is
    // part of each system, so the check is needed for the others alone.
    if (run.locale != std::string(PointLocale)) {
        ASSERT_TRUE(LocaleInstalled(run.locale))
            << run.locale << " is missing; tools/install-deps.sh generates it";
    }
    const ChildResult result = RunCli(run.arguments, run.locale);
    // All three expectations are EXPECT and not ASSERT, so that a failing run reports its exit
    // code, its answer and its message together: an unexpected code is best explained by what came
    // on stderr.
    EXPECT_EQ(result.exitCode, run.exitCode);
    EXPECT_EQ(result.out, run.out);
    EXPECT_EQ(result.err, run.err);
}

// The window's messages as the command line writes them, spelt out here
// rather than taken from the core, so that a slip in either shows.
const std::string InvalidNumber = "trunkwise-cli: You must enter a valid number!\n";
// Each of these constants is the whole of stderr, from the program's name to the newline, because
// the tests compare with EXPECT_EQ. A second message, a missing line end or an added usage text
// would fail the case. The numbers keep their points in both locales, which is why RequestRuns
// compares them unconverted.
const std::string TrafficRange = "trunkwise-cli: Busy Hour Traffic must be between 0.1 and 180.\n";
const std::string BlockingRange = "trunkwise-cli: Blocking rate must be between 0.001 and 0.999.\n";
const std::string LinesRange = "trunkwise-cli: Line count must be between 1 and 180.\n";
const std::string LinesWhole = "trunkwise-cli: Line count must be a whole number.\n";
const std::string Overflow = "trunkwise-cli: Floating point overflow\n";

// Runs whose separator is the point: the C locale reads a comma as no number.
INSTANTIATE_TEST_SUITE_P(
    Separators, ExactRuns,
    ::testing::Values(ExactRun{"CommaLocaleStillReadsPoint",
                               {"lines", "--window", "--traffic", "9", "--blocking", "0.05"},
                               0,
                               "14\n",
                               "",
                               CommaLocale},
                      ExactRun{"CommaLocaleWritesComma",
                               {"traffic", "--window", "--lines", "14", "--blocking", "0.05"},
                               0,
                               "9,700\n",
                               "",
                               CommaLocale},
                      ExactRun{"PointLocaleRefusesComma",
                               {"lines", "--window", "--traffic", "9", "--blocking", "0,05"},
                               1,
                               "",
                               InvalidNumber}),
    CaseName());

// A request written with points. It runs in the C locale as written, and in
// de_DE.UTF-8 with the comma in its values and its answer, as a German user
// types and reads them; the messages are the window's, the same in both.
struct RequestRun {
    // Becomes the first part of the test's name, before the locale's. gtest accepts letters,
    // digits and underscores there and wants the names within one instantiation to differ.
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    // Compared as written by RequestRuns, and with its points turned into the locale's separator
    // by PlannerRuns. The same struct therefore means slightly different things in the two suites:
    // a window message belongs to the first, a planner's refusal to the second.
    std::string err;
};

// Pairs a name fit for a test with the name the system knows. "de_DE.UTF-8" holds a point and a
// hyphen, which a gtest name may not, so the cases are labelled "de_DE" instead. The separator is
// stated here and not asked of the system, so a program that formats with the wrong one is caught.
struct Locale {
    const char* name;
    const char* locale;
    char separator;
};

// Replaces each point in the text, whatever it stands for. "0.05" becomes "0,05", but "G.711"
// would become "G,711" and the full stop of a sentence a comma. Texts passed through here may
// therefore hold points as decimal separators alone; that is why the bandwidth request with all
// its options spells its codec "G729A". With '.' as the separator the text comes back unchanged.
std::string WithSeparator(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

// The parameter is a pair of request and locale, so Combine can cross each request with both
// locales and a failure names the two that met.
class RequestRuns : public ::testing::TestWithParam<std::tuple<RequestRun, Locale>> {};

TEST_P(RequestRuns, WriteTheAnswerOrTheMessageInTheLocale) {
    const auto& [run, locale] = GetParam();
    ASSERT_TRUE(LocaleInstalled(locale.locale))
        << locale.locale << " is missing; tools/install-deps.sh generates it";
    // Each argument is converted, options included; option names hold no points, so only the
    // values change. A value joined by an equals sign works as well: "--blocking=0.05" becomes
    // "--blocking=0,05".
    std::vector<std::string> arguments;
    for (const std::string& argument : run.arguments)
        arguments.push_back(WithSeparator(argument, locale.separator));
    const ChildResult result = RunCli(arguments, locale.locale);
    EXPECT_EQ(result.exitCode, run.exitCode);
    // The expected answer goes through the same replacement as the arguments, so one row states
    // both locales: "9.700" is awaited as "9,700" in German. The message below is compared without
    // it, since "between 0.1 and 180." reads the same in both.
    EXPECT_EQ(result.out, WithSeparator(run.out, locale.separator));
    EXPECT_EQ(result.err, run.err);
}

// Joins the two names, as in "LinesUnknown_de_DE". Without the locale's part the two runs of one
// request would share a name, which gtest refuses within an instantiation.
std::string RequestRunName(const ::testing::TestParamInfo<RequestRuns::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// Crossed with the requests by Combine, this doubles each list: the seven rows under Answers
// become 14 tests. A further locale added here would reach each suite that names BothLocales, and
// needs a separator that WithSeparator can put in place of the point.
const auto BothLocales =
    ::testing::Values(Locale{"C", PointLocale, '.'}, Locale{"de_DE", CommaLocale, ','});

INSTANTIATE_TEST_SUITE_P(
    Answers, RequestRuns,
    ::testing::Combine(
        ::testing::Values(RequestRun{"LinesUnknown",
                                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05"},
                                     0,
                                     "14\n",
                                     ""},
                          RequestRun{"BlockingUnknown",
                                     {"blocking", "--window", "--traffic", "9", "--lines", "14"},
                                     0,
                                     "0.034\n",
                                     ""},
                          RequestRun{"TrafficUnknown",
                                     {"traffic", "--window", "--lines", "14", "--blocking", "0.05"},
                                     0,
                                     "9.700\n",
                                     ""},
                          RequestRun{"OptionsInAnyOrder",
                                     {"lines", "--window", "--blocking", "0.05", "--traffic", "9"},
                                     0,
                                     "14\n",
                                     ""},
                          RequestRun{"ValuesAfterEqualsSign",
                                     {"lines", "--window", "--traffic=9", "--blocking=0.05"},
                                     0,
                                     "14\n",
                                     ""},
                          RequestRun{
                              "BlanksAroundValues",
                              {"lines", "--window", "--traffic", " 9 ", "--blocking", "\t0.05\n"},
                              0,
                              "14\n",
                              ""},
                          // The window's step is the extended 0.05: as the double 0.05 the
                          // running sum falls behind, and the answer would be 0.100.
                          RequestRun{"ExtendedStepOfTheGrid",
                                     {"traffic", "--window", "--lines", "2", "--blocking",
                                      "0.0096878363832077520"},
                                     0,
                                     "0.150\n",
                                     ""}),
        BothLocales),
    RequestRunName);

// The order of the window's checks is part of what is tested. Conversion comes before ranges: 500
// lines with a blocking of "abc" is reported as an invalid number. Among ranges, the first failing
// one is reported alone: 500 lines with a blocking of 5 names the lines. A fraction within the
// range, 14.5, gets the message about whole numbers, while -.5 is caught by the range first.
// stdout stays empty in each case, so a script cannot take a message for an answer.
INSTANTIATE_TEST_SUITE_P(
    RequestMessages, RequestRuns,
    ::testing::Combine(
        ::testing::Values(
            RequestRun{"NotANumber",
                       {"lines", "--window", "--traffic", "abc", "--blocking", "0.05"},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"Percent",
                       {"lines", "--window", "--traffic", "9", "--blocking", "5%"},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"EmptyText",
                       {"blocking", "--window", "--traffic", "", "--lines", "14"},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"EmptyAfterEqualsSignIsTheEmptyText",
                       {"lines", "--window", "--traffic=", "--blocking", "0.05"},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"EmptyAfterEqualsSignLast",
                       {"traffic", "--window", "--lines", "14", "--blocking="},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"TrafficOutOfRange",
                       {"lines", "--window", "--traffic", "200", "--blocking", "0.05"},
                       1,
                       "",
                       TrafficRange},
            RequestRun{"NegativeValueAsSeparateArgument",
                       {"lines", "--window", "--traffic", "-5", "--blocking", "0.05"},
                       1,
                       "",
                       TrafficRange},
            RequestRun{"NegativeValueAfterEqualsSign",
                       {"lines", "--window", "--traffic=-5", "--blocking", "0.05"},
                       1,
                       "",
                       TrafficRange},
            RequestRun{"NegativeFractionWithoutLeadingDigit",
                       {"blocking", "--window", "--traffic", "9", "--lines", "-.5"},
                       1,
                       "",
                       LinesRange},
            RequestRun{"BlockingOutOfRange",
                       {"lines", "--window", "--traffic", "9", "--blocking", "5"},
                       1,
                       "",
                       BlockingRange},
            RequestRun{"OnlyFirstFailingCheckReported",
                       {"traffic", "--window", "--lines", "500", "--blocking", "5"},
                       1,
                       "",
                       LinesRange},
            RequestRun{"ConversionBeforeRange",
                       {"traffic", "--window", "--lines", "500", "--blocking", "abc"},
                       1,
                       "",
                       InvalidNumber},
            RequestRun{"FractionalLinesWithTrafficUnknown",
                       {"traffic", "--window", "--lines", "14.5", "--blocking", "0.05"},
                       1,
                       "",
                       LinesWhole}),
        BothLocales),
    RequestRunName);

// Numbers too large for the floating-point types end with 3 and not with the 1 of a refused value.
// 1e400 lies beyond a double, whose largest value is about 1.8e308, and 1e5000 beyond the 80-bit
// extended type, which ends near 1.2e4932. The exponent 4294967296 is 2^32: kept in 32 bits it
// would turn into 0, the traffic into 9, and the run would answer 14 as if nothing were wrong.
INSTANTIATE_TEST_SUITE_P(
    UncaughtErrors, RequestRuns,
    ::testing::Combine(
        ::testing::Values(
            RequestRun{"BeyondDoubleRange",
                       {"lines", "--window", "--traffic", "1e400", "--blocking", "0.05"},
                       3,
                       "",
                       Overflow},
            RequestRun{"BeyondExtendedRange",
                       {"traffic", "--window", "--lines", "14", "--blocking", "1e5000"},
                       3,
                       "",
                       Overflow},
            // An exponent beyond 32 bits must not wrap round to 9e0.
            RequestRun{"ExponentBeyondThirtyTwoBits",
                       {"lines", "--window", "--traffic", "9e4294967296", "--blocking", "0.05"},
                       3,
                       "",
                       Overflow}),
        BothLocales),
    RequestRunName);

// The explained figures fit together: 218 bytes × 8 bits × 50 packets a second are 87.2 kbit/s a
// call, and 14 calls make 1220.8. At 30 ms, 298 bytes × 8 × 33.333… are 79.4666…, printed as 79.5,
// though the total is taken from the unrounded rate. In the row with the most options, 528.0 over
// 30 lines is 17.6 a call, or 132 bytes in each of the 16.666… packets a second. The largest total
// must come without a thousands separator, which a German locale would otherwise offer.
INSTANTIATE_TEST_SUITE_P(
    Bandwidths, RequestRuns,
    ::testing::Combine(
        ::testing::Values(
            RequestRun{"BandwidthDefaults", {"bandwidth", "--lines", "14"}, 0, "1220.8\n", ""},
            // Rounded once: 14 × 79.4666…, not 14 × 79.5 = 1113.0.
            RequestRun{"BandwidthRoundedOnce",
                       {"bandwidth", "--lines", "14", "--ptime", "30"},
                       0,
                       "1112.5\n",
                       ""},
            RequestRun{"BandwidthExplained",
                       {"bandwidth", "--lines", "14", "--explain"},
                       0,
                       "1220.8\nper call in kbit/s: 87.2\npackets per second: 50\n"
                       "bytes per packet: 218\n",
                       ""},
            RequestRun{"BandwidthExplainedPacketRateWithDecimal",
                       {"bandwidth", "--lines", "14", "--ptime", "30", "--explain"},
                       0,
                       "1112.5\nper call in kbit/s: 79.5\npackets per second: 33.3\n"
                       "bytes per packet: 298\n",
                       ""},
            RequestRun{"BandwidthEveryChoice",
                       {"bandwidth", "--lines=30", "--codec", "G729A", "--ptime", "60", "--link",
                        "VLAN", "--srtp"},
                       0,
                       "528.0\n",
                       ""},
            RequestRun{"BandwidthMostLinesNoGrouping",
                       {"bandwidth", "--lines", "10000", "--link", "wire"},
                       0,
                       "952000.0\n",
                       ""}),
        BothLocales),
    RequestRunName);

// The planner's answers and refusals, which write the program's own numbers
// with the locale's separator in the refusals too; quoted text stays as typed.
class PlannerRuns : public RequestRuns {};

// A fixture of its own is needed because a TEST_P belongs to its class: rows instantiated for
// PlannerRuns meet this comparison and not the one for RequestRuns, which leaves stderr
// unconverted.
TEST_P(PlannerRuns, AnswerOrRefuseInTheLocale) {
    const auto& [run, locale] = GetParam();
    ASSERT_TRUE(LocaleInstalled(locale.locale));
    std::vector<std::string> arguments;
    for (const std::string& argument : run.arguments)
        arguments.push_back(WithSeparator(argument, locale.separator));
    const ChildResult result = RunCli(arguments, locale.locale);
    EXPECT_EQ(result.exitCode, run.exitCode);
    EXPECT_EQ(result.out, WithSeparator(run.out, locale.separator));
    // One replacement covers both kinds of number in a refusal. The value quoted was typed with
    // the comma, so "5.5" must come back as "5,5", and the program's own limit 0.999 must read
    // 0,999. A planner message in these rows may therefore hold no point that is not a decimal
    // one.
    EXPECT_EQ(result.err, WithSeparator(run.err, locale.separator));
}

// Some figures can be checked by hand. One line blocks A / (1 + A), so 1.56 erlangs give 1.56 /
// 2.56 = 0.609375, printed as 0.60938, and 10000 erlangs give 0.99990, which is refused. 50000
// calls with a holding of 1 are 50000 / 3600 = 13.888889 erlangs, and 324 CCS are 324 / 36 = 9. On
// 19 lines the lost traffic is 13.888889 × 0.042286 = 0.58731, the carried traffic the rest,
// 13.302, and the occupancy 13.302 / 19 = 0.70008.
INSTANTIATE_TEST_SUITE_P(
    Planner, PlannerRuns,
    ::testing::Combine(
        ::testing::Values(
            RequestRun{"LinesBeyondTheWindow",
                       {"lines", "--traffic", "200", "--blocking", "0.01"},
                       0,
                       "221\n",
                       ""},
            RequestRun{"BlockingWithFiveDigits",
                       {"blocking", "--traffic", "9", "--lines", "14"},
                       0,
                       "0.033785\n",
                       ""},
            RequestRun{"BlockingBelowTheWindowsZero",
                       {"blocking", "--traffic", "5", "--lines", "14"},
                       0,
                       "0.00047184\n",
                       ""},
            RequestRun{"BlockingMidpointRoundsUp",
                       {"blocking", "--traffic", "1.56", "--lines", "1"},
                       0,
                       "0.60938\n",
                       ""},
            // The most lines are an answer; one more is refused.
            RequestRun{"AnswerOfTheMostLines",
                       {"lines", "--traffic", "9831.867", "--blocking", "0.001"},
                       0,
                       "10000\n",
                       ""},
            RequestRun{"AnswerOneLineBeyondTheMost",
                       {"lines", "--traffic", "9831.868", "--blocking", "0.001"},
                       1,
                       "",
                       "trunkwise-cli: the answer, 10001 lines, is outside the accepted line "
                       "counts, whole numbers from 1 to 10000\n"},
            // An exponent of two digits keeps both, and no third.
            RequestRun{"FigureWithExponentTen",
                       {"blocking", "--traffic", "1", "--lines", "11", "--explain"},
                       0,
                       "9.2162e-09\n"
                       "blocking with 10 lines: 1.0138e-07\n"
                       "blocking with 11 lines: 9.2162e-09\n"
                       "blocking with 12 lines: 7.6801e-10\n"
                       "carried traffic in erlangs: 1.0000\n"
                       "lost traffic in erlangs: 9.2162e-09\n"
                       "mean occupancy per line: 0.090909\n",
                       ""},
            RequestRun{"TrafficIsTheTablesCell",
                       {"traffic", "--lines", "14", "--blocking", "0.05"},
                       0,
                       "9.729\n",
                       ""},
            RequestRun{"TrafficOnAStep",
                       {"traffic", "--lines", "14", "--blocking", "0.05", "--step", "0.5"},
                       0,
                       "9.500\n",
                       ""},
            RequestRun{
                "PercentBlocking", {"lines", "--traffic", "9", "--blocking", "5 %"}, 0, "14\n", ""},
            RequestRun{
                "ExplainFromCalls",
                {"lines", "--calls", "50000", "--holding", "1", "--blocking", "0.05", "--explain"},
                0,
                "19\ntraffic from calls in erlangs: 13.888889 (rounded to 6 decimals)\n"
                "blocking with 18 lines: 0.060402\nblocking with 19 lines: 0.042286\n"
                "blocking with 20 lines: 0.028528\ncarried traffic in erlangs: 13.302\n"
                "lost traffic in erlangs: 0.58731\nmean occupancy per line: 0.70008\n",
                ""},
            RequestRun{"ExplainFromCallsExact",
                       {"lines", "--ccs", "324", "--blocking", "0.05", "--window", "--explain"},
                       0,
                       "14\ntraffic from calls in erlangs: 9\n"
                       "blocking with 13 lines: 0.054393\nblocking with 14 lines: 0.033785\n"
                       "blocking with 15 lines: 0.019868\ncarried traffic in erlangs: 8.6959\n"
                       "lost traffic in erlangs: 0.30407\nmean occupancy per line: 0.62114\n",
                       ""},
            RequestRun{"NotANumber",
                       {"lines", "--traffic", "nine", "--blocking", "0.05"},
                       1,
                       "",
                       "trunkwise-cli: --traffic: \"nine\" is not a number\n"},
            RequestRun{"TrafficOutOfRange",
                       {"lines", "--traffic", "200000", "--blocking", "0.05"},
                       1,
                       "",
                       "trunkwise-cli: --traffic: \"200000\" is outside the accepted traffic, "
                       "0.000001 to 10000 erlangs\n"},
            RequestRun{"BlockingMeantAsPercentage",
                       {"lines", "--traffic", "9", "--blocking", "5.5"},
                       1,
                       "",
                       "trunkwise-cli: --blocking: \"5.5\" is outside the accepted blocking, "
                       "1e-30 to 0.999; did you mean 5.5%?\n"},
            RequestRun{"PercentOutOfRange",
                       {"lines", "--traffic", "9", "--blocking", "150%"},
                       1,
                       "",
                       "trunkwise-cli: --blocking: \"150%\" is outside the accepted blocking, "
                       "1e-30 to 0.999\n"},
            // The step chosen for the reach is none the user asked for: the
            // answer is not quoted as its multiple.
            RequestRun{"TrafficAnswerAboveTheRange",
                       {"traffic", "--lines", "10000", "--blocking", "0.999"},
                       1,
                       "",
                       "trunkwise-cli: the answer, above 10000 erlangs, is outside the accepted "
                       "traffic, 0.000001 to 10000 erlangs\n"},
            RequestRun{"TrafficAnswerOnATypedStep",
                       {"traffic", "--lines", "10000", "--blocking", "0.999", "--step", "0.5"},
                       1,
                       "",
                       "trunkwise-cli: the answer, 9999998.500 erlangs, is outside the accepted "
                       "traffic, 0.000001 to 10000 erlangs\n"},
            RequestRun{"EmptyStepAndRetryAreTheDefaults",
                       {"traffic", "--lines", "14", "--blocking", "0.05", "--step=", "--retry="},
                       0,
                       "9.729\n",
                       ""},
            RequestRun{"PercentageOfTooManyPlaces",
                       {"lines", "--traffic", "9", "--blocking", "1.23456789012345678901234e-7%"},
                       1,
                       "",
                       "trunkwise-cli: --blocking: \"1.23456789012345678901234e-7%\" has more "
                       "than 28 decimal places as a percentage\n"},
            RequestRun{"FractionOfTooManyPlaces",
                       {"lines", "--traffic", "9", "--blocking", "1.23456789012345678901234e-9"},
                       1,
                       "",
                       "trunkwise-cli: --blocking: \"1.23456789012345678901234e-9\" has more "
                       "than 30 decimal places\n"},
            // A table's targets as percentages: the header joins the number
            // and the sign, whichever space was typed.
            RequestRun{"TablePercentages",
                       {"table", "--lines", "13-14", "--blocking", "5%", "1 %", "0.1\u00A0%",
                        "2.5\u202F%"},
                       0,
                       "lines     5%     1%   0.1%   2.5%\n"
                       "   13  8.834  6.607  4.830  7.701\n"
                       "   14  9.729  7.351  5.446  8.520\n",
                       ""},
            RequestRun{"TableLinesForPercentages",
                       {"table", "--lines-for", "9", "--blocking", "5 %", "0.1%"},
                       0,
                       "erlangs  5%  0.1%\n"
                       "      9  14    20\n",
                       ""},
            // A blocking below the lowest target is answered however small;
            // one above the highest could not be typed back in.
            RequestRun{"BlockingBelowTheLowestTarget",
                       {"blocking", "--traffic", "5", "--lines", "30"},
                       0,
                       "2.3657e-14\n",
                       ""},
            RequestRun{"BlockingBelowTheLowestTargetWithRetries",
                       {"blocking", "--traffic", "5", "--lines", "30", "--retry", "0.5"},
                       0,
                       "2.3657e-14\n",
                       ""},
            RequestRun{"BlockingBeyondEveryFloatingRange",
                       {"blocking", "--traffic", "1", "--lines", "10000"},
                       0,
                       "1.2925e-35660\n",
                       ""},
            RequestRun{"AnswerOutOfRange",
                       {"blocking", "--traffic", "10000", "--lines", "1"},
                       1,
                       "",
                       "trunkwise-cli: the answer, a blocking of 0.99990, is outside the "
                       "accepted blocking, 1e-30 to 0.999\n"}),
        BothLocales),
    RequestRunName);

// Callers who retry. The expected figures come from a fixed point solved
// apart from the program: E = A + R E B(E, n) by bisection on E in 80-digit
// decimals (python3's decimal), then each figure rounded half up to five
// significant digits; a lines or traffic answer is the first count, or the
// last multiple of 0.001, whose blocking per attempt B(E, n) is within the
// target. R = 0.4 keeps the retried and the lost traffic apart, and the
// retries counted from E rather than from A.
const std::string ExplainedWithRetries = "118\n"
                                         "blocking with 117 lines: 0.010556\n"
                                         "blocking with 118 lines: 0.0087877\n"
                                         "blocking with 119 lines: 0.0072697\n"
                                         "carried traffic in erlangs: 99.471\n"
                                         "lost traffic in erlangs: 0.52912\n"
                                         "mean occupancy per line: 0.84297\n"
                                         "offered traffic with retries in erlangs: 100.35\n"
                                         "retried traffic in erlangs: 0.35275\n"
                                         "share of callers finally lost: 0.0052912\n";

// The explained figures for 118 lines follow from one another. The offered traffic is 100 +
// 0.35275 = 100.35275 erlangs, of which 0.0087877 is blocked, 0.88187. Of that, 0.4 is tried
// again, 0.35275, and 0.6 is lost, 0.52912. The share finally lost is 0.52912 / 100, counted from
// the fresh traffic, and the carried traffic is 100 - 0.52912 = 99.471. A retry share of 0 must
// give the same 117 lines as leaving the option out, and 50% the same 118 as 0.5.
INSTANTIATE_TEST_SUITE_P(
    Retries, PlannerRuns,
    ::testing::Combine(
        ::testing::Values(
            RequestRun{"LinesWithoutRetries",
                       {"lines", "--traffic", "100", "--blocking", "0.01"},
                       0,
                       "117\n",
                       ""},
            RequestRun{"LinesWhenHalfRetry",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "0.5"},
                       0,
                       "118\n",
                       ""},
            RequestRun{"RetryZeroIsPlainErlangB",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "0"},
                       0,
                       "117\n",
                       ""},
            RequestRun{"RetryAsPercentage",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "50%"},
                       0,
                       "118\n",
                       ""},
            RequestRun{"RetryAsPercentageWithSpace",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "50 %"},
                       0,
                       "118\n",
                       ""},
            RequestRun{"BlockingPerAttempt",
                       {"blocking", "--traffic", "100", "--lines", "118", "--retry", "0.4"},
                       0,
                       "0.0087877\n",
                       ""},
            // Without retries 9.729.
            RequestRun{"TrafficIsTheFreshTraffic",
                       {"traffic", "--lines", "14", "--blocking", "0.05", "--retry", "0.4"},
                       0,
                       "9.534\n",
                       ""},
            // Every blocked call tried again: 10 erlangs settle on 11 lines,
            // never on 10, so a lines request is still answered.
            RequestRun{"EveryoneRetriesLines",
                       {"lines", "--traffic", "10", "--blocking", "0.5", "--retry", "1"},
                       0,
                       "11\n",
                       ""},
            RequestRun{"EveryoneRetriesBlockingWithASteadyState",
                       {"blocking", "--traffic", "10", "--lines", "11", "--retry", "1"},
                       0,
                       "0.45919\n",
                       ""},
            RequestRun{
                "ExplainWithRetries",
                {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "0.4", "--explain"},
                0,
                ExplainedWithRetries,
                ""},
            RequestRun{
                "ExplainTrafficWithRetries",
                {"traffic", "--lines", "14", "--blocking", "0.05", "--retry", "0.4", "--explain"},
                0,
                "9.534\n"
                "step in erlangs: 0.001\n"
                "blocking at 9.534 erlangs: 0.049975\n"
                "blocking at 9.535 erlangs: 0.050002\n"
                "carried traffic in erlangs: 9.2423\n"
                "lost traffic in erlangs: 0.29171\n"
                "mean occupancy per line: 0.66016\n"
                "offered traffic with retries in erlangs: 9.7285\n"
                "retried traffic in erlangs: 0.19447\n"
                "share of callers finally lost: 0.030596\n",
                ""},
            // With R = 1 nobody is lost for good, and 10 erlangs on 10 lines
            // never settle.
            RequestRun{
                "ExplainWithoutASteadyStateBelow",
                {"lines", "--traffic", "10", "--blocking", "0.5", "--retry", "1", "--explain"},
                0,
                "11\n"
                "blocking with 10 lines: none: no steady state\n"
                "blocking with 11 lines: 0.45919\n"
                "blocking with 12 lines: 0.24999\n"
                "carried traffic in erlangs: 10.000\n"
                "lost traffic in erlangs: 0\n"
                "mean occupancy per line: 0.90909\n"
                "offered traffic with retries in erlangs: 18.491\n"
                "retried traffic in erlangs: 8.4907\n"
                "share of callers finally lost: 0\n",
                ""},
            RequestRun{"BlockingWithoutASteadyState",
                       {"blocking", "--traffic", "10", "--lines", "10", "--retry", "1"},
                       1,
                       "",
                       "trunkwise-cli: there is no steady state: when every blocked caller "
                       "retries, 10 erlangs on 10 lines are blocked ever more often; a blocking "
                       "needs more lines than erlangs\n"},
            RequestRun{"RetryAboveOne",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "1.5"},
                       1,
                       "",
                       "trunkwise-cli: --retry: \"1.5\" is outside the accepted retry shares, "
                       "0 to 1\n"},
            RequestRun{"RetryNegative",
                       {"blocking", "--traffic", "100", "--lines", "118", "--retry", "-0.1"},
                       1,
                       "",
                       "trunkwise-cli: --retry: \"-0.1\" is outside the accepted retry shares, "
                       "0 to 1\n"},
            RequestRun{"RetryPercentageAboveAHundred",
                       {"traffic", "--lines", "14", "--blocking", "0.05", "--retry", "150%"},
                       1,
                       "",
                       "trunkwise-cli: --retry: \"150%\" is outside the accepted retry shares, "
                       "0 to 1\n"},
            RequestRun{"RetryNotANumber",
                       {"lines", "--traffic", "100", "--blocking", "0.01", "--retry", "x"},
                       1,
                       "",
                       "trunkwise-cli: --retry: \"x\" is not a number\n"},
            // Aligned tables: the header's key names the share as typed, a
            // percentage joined as the targets' are; the cells are the
            // fresh traffic, or the lines for it.
            RequestRun{"TableHeaderNamesTheRetry",
                       {"table", "--lines", "13-14", "--blocking", "0.05", "--retry", "0.4"},
                       0,
                       "lines (retry 0.4)   0.05\n"
                       "               13  8.658\n"
                       "               14  9.534\n",
                       ""},
            RequestRun{"TableHeaderNamesTheRetryPercentage",
                       {"table", "--lines", "13-14", "--blocking", "0.05", "--retry", "40 %"},
                       0,
                       "lines (retry 40%)   0.05\n"
                       "               13  8.658\n"
                       "               14  9.534\n",
                       ""},
            RequestRun{"ReverseTableHeaderNamesTheRetry",
                       {"table", "--lines-for", "100", "--blocking", "0.01", "--retry", "0.5"},
                       0,
                       "erlangs (retry 0.5)  0.01\n"
                       "                100   118\n",
                       ""}),
        BothLocales),
    RequestRunName);

// Per-call rates, one call each way, as published tables give them:
//  - "Media bandwidth" of a traffic-engineering guide, Ethernet at 18 bytes:
//    documentation.avaya.com/en-us/home/bundle/avaya-aura/
//    avayaauracoresolutiondesciptionr102x/traffic-engineering/IPPacketStructure.html
//  - a "per call bandwidth" table, Ethernet at 18 bytes:
//    ferhatcicek.com/voip-per-call-bandwidth/
//  - an IP telephony implementation guide's IP rates:
//    manuzoid.com/manuals/rE1dB-Avaya%20IP%20Telephony%20User%20manual
//  - a gateway's engineering guidelines, WAN IP rates:
//    kitchen.manualsonline.com/manuals/mfg/321_studios_lg_software_innovations/itg_trunk_20.html?p=80
//    Its 30 ms rates are cut, not rounded: 74.6 for 74.666…, 18.6 for 18.666….
struct PublishedRate {
    // The members are texts and not numbers because they are handed to the program as arguments or
    // compared with what it prints, digit for digit.
    const char* name;
    const char* codec;
    const char* packetTime;
    const char* link;
    // Written with a point and one decimal, whatever the locale of the run. The test converts it
    // for an exact match, or reads it with '.' when a slack is allowed.
    const char* published;
    // Tenths the published figure may be off by.
    int slack;
};

// Each rate runs in both locales. The codec names and packet times stay the same in the two, and
// only the printed figure changes its separator.
class PublishedRates : public ::testing::TestWithParam<std::tuple<PublishedRate, Locale>> {};

// Turns a figure with one decimal into a whole number of tenths, "87.2" into 872, so that figures
// can be compared without floating-point rounding. Any other shape gives -1: no separator, or not
// exactly one character after it. That is far from a real rate, so the difference then exceeds the
// slack and the test fails; -1 against 746 is 747 tenths off.
long Tenths(std::string text, char separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos || at + 2 != text.size())
        return -1;
    text.erase(at, 1);
    return std::stol(text);
}

// Asks for a single line, so that the total the program prints is the rate of one call. A
// published table can then be compared directly.
TEST_P(PublishedRates, MatchThePerCallFigure) {
    const auto& [rate, locale] = GetParam();
    ASSERT_TRUE(LocaleInstalled(locale.locale))
        << locale.locale << " is missing; tools/install-deps.sh generates it";
    // The codec is passed as it stands and not through WithSeparator: the point in "G.711" belongs
    // to the name and must survive in the German run too.
    const ChildResult result = RunCli({"bandwidth", "--lines", "1", "--codec", rate.codec,
                                       "--ptime", rate.packetTime, "--link", rate.link},
                                      locale.locale);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Has to come before the next line, where size() - 1 would wrap round on an empty text. ASSERT
    // ends the test here; EXPECT would go on into the substr.
    ASSERT_FALSE(result.out.empty());
    const std::string printed = result.out.substr(0, result.out.size() - 1);
    // An exact figure is compared as text, which also checks the separator and the number of
    // decimals. A cut figure allows a difference in tenths: the program prints 74.7 for 74.666…,
    // the table says 74.6, so 747 - 746 = 1 is just within a slack of 1.
    if (rate.slack == 0)
        EXPECT_EQ(printed, WithSeparator(rate.published, locale.separator));
    else
        EXPECT_LE(std::abs(Tenths(printed, locale.separator) - Tenths(rate.published, '.')),
                  rate.slack)
            << printed;
}

// Adds the locale to the rate's name, as RequestRunName does for requests, since each rate occurs
// twice in the instantiation.
std::string PublishedRateName(const ::testing::TestParamInfo<PublishedRates::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

// The rates can be retraced from the packet: voice, 40 bytes of IP, UDP and RTP headers, and 18
// bytes on Ethernet. G.729 at 10 ms carries 10 bytes of voice, so 68 bytes × 8 × 100 packets a
// second make 54.4 kbit/s. G.711 at 60 ms carries 480 bytes, so 538 × 8 × 16.666… make 71.7. On
// the "ip" link the 18 bytes fall away: G.711 at 20 ms is 200 × 8 × 50 = 80.0. The two rows marked
// as cut are the ones with a slack.
INSTANTIATE_TEST_SUITE_P(
    Tables, PublishedRates,
    ::testing::Combine(
        ::testing::Values(
            PublishedRate{"EngineeringG711At10", "G.711", "10", "ethernet", "110.4", 0},
            PublishedRate{"EngineeringG711At20", "G.711", "20", "ethernet", "87.2", 0},
            PublishedRate{"EngineeringG711At30", "G.711", "30", "ethernet", "79.5", 0},
            PublishedRate{"EngineeringG711At60", "G.711", "60", "ethernet", "71.7", 0},
            PublishedRate{"EngineeringG729At10", "G.729", "10", "ethernet", "54.4", 0},
            PublishedRate{"EngineeringG729At20", "G.729", "20", "ethernet", "31.2", 0},
            PublishedRate{"EngineeringG729At30", "G.729", "30", "ethernet", "23.5", 0},
            PublishedRate{"EngineeringG729At60", "G.729", "60", "ethernet", "15.7", 0},
            PublishedRate{"PerCallG726At20", "G.726", "20", "ethernet", "55.2", 0},
            PublishedRate{"PerCallG722At20", "G.722", "20", "ethernet", "87.2", 0},
            PublishedRate{"ImplementationG711Ip", "G.711", "20", "ip", "80.0", 0},
            PublishedRate{"ImplementationG726Ip", "G.726", "20", "ip", "48.0", 0},
            PublishedRate{"ImplementationG729Ip", "G.729", "20", "ip", "24.0", 0},
            PublishedRate{"GatewayG711IpAt10", "G.711", "10", "ip", "96.0", 0},
            PublishedRate{"GatewayG711IpAt30Cut", "G.711", "30", "ip", "74.6", 1},
            PublishedRate{"GatewayG729IpAt10", "G.729", "10", "ip", "40.0", 0},
            PublishedRate{"GatewayG729IpAt30Cut", "G.729", "30", "ip", "18.6", 1}),
        BothLocales),
    PublishedRateName);

// Whole tables are compared, blanks included. The first column is as wide as the longest of its
// header and labels; each further column is its widest text with two blanks before it. In the
// first table "10.600" makes the last column 6 + 2 = 8 wide, so its header "0.05" has four blanks
// before it. Cells are rounded down to a multiple of the step: 14 lines at 0.05 carry 9.700 on a
// step of 0.05 and 9.729 on the default of 0.001. CSV rows have no padding at all.
INSTANTIATE_TEST_SUITE_P(
    Tables, ExactRuns,
    ::testing::Values(
        ExactRun{"TrafficTable",
                 {"table", "--lines", "14-15", "--blocking", "0.01", "0.05", "--step", "0.05"},
                 0,
                 "lines   0.01    0.05\n"
                 "   14  7.350   9.700\n"
                 "   15  8.100  10.600\n",
                 ""},
        // Published tables: 15 lines carry 8.1080 erlangs at 1 %, 17 lines 9.6516
        // at 1 % and 12.4613 at 5 %, rounded down to the 0.001 step, the default.
        ExactRun{"DefaultStep",
                 {"table", "--lines", "15-17", "--blocking", "0.01", "0.05"},
                 0,
                 "lines   0.01    0.05\n"
                 "   15  8.108  10.632\n"
                 "   16  8.875  11.543\n"
                 "   17  9.651  12.461\n",
                 ""},
        ExactRun{"LineSteps",
                 {"table", "--lines", "10-40/10", "--blocking", "0.01", "0.05"},
                 0,
                 "lines    0.01    0.05\n"
                 "   10   4.461   6.215\n"
                 "   20  12.030  15.249\n"
                 "   30  20.337  24.801\n"
                 "   40  29.007  34.595\n",
                 ""},
        ExactRun{"LineStepsUnderAComma",
                 {"table", "--lines", "10-40/10", "--blocking", "0,01;0,05"},
                 0,
                 "lines    0,01    0,05\n"
                 "   10   4,461   6,215\n"
                 "   20  12,030  15,249\n"
                 "   30  20,337  24,801\n"
                 "   40  29,007  34,595\n",
                 "",
                 CommaLocale},
        ExactRun{"TargetsSeparatedByCommas",
                 {"table", "--lines", "14", "--blocking", "0.01,0.05"},
                 0,
                 "lines   0.01   0.05\n"
                 "   14  7.351  9.729\n",
                 ""},
        ExactRun{"EmptyStepIsTheDefault",
                 {"table", "--lines", "14", "--blocking", "0.05", "--step="},
                 0,
                 "lines   0.05\n"
                 "   14  9.729\n",
                 ""},
        // The default excludes no option: the reverse table has no step.
        ExactRun{"EmptyStepBesideTrafficValues",
                 {"table", "--lines-for", "9", "--blocking", "0.05", "--step= "},
                 0,
                 "erlangs  0.05\n"
                 "      9    14\n",
                 ""},
        ExactRun{
            "EmptyStepAndRetryBesideTheWindow",
            {"traffic", "--window", "--lines", "14", "--blocking", "0.05", "--step=", "--retry="},
            0,
            "9.700\n",
            ""},
        ExactRun{"RangesOfTrafficValues",
                 {"table", "--lines-for", "10-30/10", "13.5", "--blocking", "0.01"},
                 0,
                 "erlangs  0.01\n"
                 "     10    18\n"
                 "     20    30\n"
                 "     30    42\n"
                 "   13.5    22\n",
                 ""},
        ExactRun{"RangeOfTrafficValuesUnderAComma",
                 {"table", "--lines-for", "0,5-2/0,5", "--blocking", "0,01", "--csv"},
                 0,
                 "erlangs,0.01\n0.5,4\n1,5\n1.5,6\n2,7\n",
                 "",
                 CommaLocale},
        ExactRun{"LinesFor",
                 {"table", "--lines-for", "10", "13.5", "--blocking", "0.01", "0.02"},
                 0,
                 "erlangs  0.01  0.02\n"
                 "     10    18    17\n"
                 "   13.5    22    21\n",
                 ""},
        ExactRun{
            "CsvShape",
            {"table", "--lines", "1-2", "--blocking", "0.05", "0.1", "--csv", "--step", "0.05"},
            0,
            "lines,0.05,0.1\n1,0.050,0.100\n2,0.350,0.550\n",
            ""},
        ExactRun{"CommaLocaleAligned",
                 {"table", "--lines", "14", "--blocking", "0,05", "--step", "0,05"},
                 0,
                 "lines   0,05\n"
                 "   14  9,700\n",
                 "",
                 CommaLocale},
        ExactRun{"CommaLocaleCsvKeepsPoint",
                 {"table", "--lines-for", "13,5", "--blocking", "0,01", "--csv"},
                 0,
                 "erlangs,0.01\n13.5,22\n",
                 "",
                 CommaLocale},
        ExactRun{"PercentagesInTheCsvHeader",
                 {"table", "--lines", "13-14", "--blocking", "5.5 %", "1%", "--csv"},
                 0,
                 "lines,5.5%,1%\n13,9.022,6.607\n14,9.929,7.351\n",
                 ""},
        ExactRun{"CommaLocalePercentagesCsvKeepsPoint",
                 {"table", "--lines", "13-14", "--blocking", "5,5 %", "1%", "--csv"},
                 0,
                 "lines,5.5%,1%\n13,9.022,6.607\n14,9.929,7.351\n",
                 "",
                 CommaLocale},
        ExactRun{"PercentageOutOfRange",
                 {"table", "--lines", "100", "--blocking", "99.95%"},
                 1,
                 "",
                 "trunkwise-cli: --blocking: \"99.95%\" is outside the accepted targets, "
                 "1e-30 to 0.999\n"},
        // Below 0.0001 every target once gave the answers of 0.0001.
        ExactRun{"SmallTargetsExactAndPlainInTheHeader",
                 {"table", "--lines", "10-12", "--blocking", "0.00001", "0.000001", "--step",
                  "0.001", "--csv"},
                 0,
                 "lines,0.00001,0.000001\n10,1.696,1.294\n11,2.083,1.620\n"
                 "12,2.494,1.971\n",
                 ""},
        ExactRun{"SmallTrafficPlainInTheRowLabel",
                 {"table", "--lines-for", "0.0000001", "--blocking", "0.001"},
                 0,
                 "  erlangs  0.001\n"
                 "0.0000001      1\n",
                 ""},
        ExactRun{"SmallTargetNeedsMoreLines",
                 {"table", "--lines-for", "10", "50", "--blocking", "0.00001"},
                 0,
                 "erlangs  0.00001\n"
                 "     10       27\n"
                 "     50       82\n",
                 ""},
        ExactRun{"LargeGroupOneInAMillion",
                 {"table", "--lines", "2510", "--blocking", "0.000001", "--step", "0.001"},
                 0,
                 "lines  0.000001\n"
                 " 2510  2303.596\n",
                 ""},
        // Even 0.3 erlangs block more than 0.001 on three lines: no traffic,
        // printed as 0, never as "-0.000".
        ExactRun{"NoMultipleWithinTheTargetPrintsZero",
                 {"table", "--lines", "3", "--blocking", "0.001", "0.05", "--step", "0.3"},
                 0,
                 "lines  0.001   0.05\n"
                 "    3  0.000  0.600\n",
                 ""},
        // Every grid value of this step needs four decimals; three rounded
        // the cell up to 1000.000.
        ExactRun{"EveryDecimalOfTheStepShown",
                 {"table", "--lines", "1000", "--blocking", "0.5", "--step", "999.9999"},
                 0,
                 "lines       0.5\n"
                 " 1000  999.9999\n",
                 ""},
        ExactRun{"WindowLimitOnOneLine",
                 {"table", "--lines", "1", "--blocking", "0.999"},
                 0,
                 "lines    0.999\n"
                 "    1  999.000\n",
                 ""},
        // An exponent inside a range is read as one, in either case.
        ExactRun{"UpperCaseExponentInARange",
                 {"table", "--lines", "100E-1-12", "--blocking", "0.05", "--step", "0.05", "--csv"},
                 0,
                 "lines,0.05\n10,6.200\n11,7.050\n12,7.950\n",
                 ""},
        // For a spreadsheet set to the locale: under a comma, semicolons
        // between fields and every decimal, typed ones too, with the comma;
        // under a point, the bytes of --csv.
        ExactRun{"LocaleCsvUnderAComma",
                 {"table", "--lines", "5-6", "--blocking", "0,5", "0.01", "--step", "0,05",
                  "--csv-locale"},
                 0,
                 "lines;0,5;0,01\n5;8,400;1,350\n6;10,350;1,900\n",
                 "",
                 CommaLocale},
        ExactRun{"LocaleCsvOfTheReverseTable",
                 {"table", "--lines-for", "2,5", "10", "--blocking", "0,01", "--csv-locale"},
                 0,
                 "erlangs;0,01\n2,5;7\n10;18\n",
                 "",
                 CommaLocale},
        ExactRun{"LocaleCsvUnderAPoint",
                 {"table", "--lines", "5-6", "--blocking", "0.5", "0.01", "--step", "0.05",
                  "--csv-locale"},
                 0,
                 "lines,0.5,0.01\n5,8.400,1.350\n6,10.350,1.900\n",
                 ""},
        ExactRun{
            "CsvUnderACommaKeepsThePoint",
            {"table", "--lines", "5-6", "--blocking", "0,5", "0.01", "--step", "0,05", "--csv"},
            0,
            "lines,0.5,0.01\n5,8.400,1.350\n6,10.350,1.900\n",
            "",
            CommaLocale},
        // A refusal is read by the user: its own numbers take the locale's
        // comma even where the cells would have had the point.
        ExactRun{"CsvRefusalUnderAComma",
                 {"table", "--lines", "10000", "--blocking", "0,999", "--step", "0,0001", "--csv"},
                 1,
                 "",
                 "trunkwise-cli: --step: \"0,0001\" is too fine for targets up to 0,999 on up to "
                 "10000 lines; there the accepted steps start at 0,001735\n",
                 CommaLocale},
        // Widths are fixed from the last row before the first is written.
        ExactRun{"AlignedFromTheLastRow",
                 {"table", "--lines", "5-6", "--blocking", "0.5", "0.01", "--step", "0.05"},
                 0,
                 "lines     0.5   0.01\n"
                 "    5   8.400  1.350\n"
                 "    6  10.350  1.900\n",
                 ""},
        // The retry share in the header's key, as its targets are: with the
        // point for programs, with the locale's separator for a spreadsheet.
        // The cells are the fresh traffic at R = 0.4 (see ExplainedWithRetries).
        ExactRun{"RetryInTheCsvHeader",
                 {"table", "--lines", "13-14", "--blocking", "0.05", "--retry", "0.4", "--csv"},
                 0,
                 "lines (retry 0.4),0.05\n13,8.658\n14,9.534\n",
                 ""},
        ExactRun{"CommaLocaleRetryInTheCsvHeaderKeepsPoint",
                 {"table", "--lines", "13-14", "--blocking", "0,05", "--retry", "0,4", "--csv"},
                 0,
                 "lines (retry 0.4),0.05\n13,8.658\n14,9.534\n",
                 "",
                 CommaLocale},
        ExactRun{
            "RetryInTheLocaleCsvHeaderUnderAComma",
            {"table", "--lines", "13-14", "--blocking", "0,05", "--retry", "0,4", "--csv-locale"},
            0,
            "lines (retry 0,4);0,05\n13;8,658\n14;9,534\n",
            "",
            CommaLocale},
        ExactRun{
            "RetryPercentageInTheLocaleCsvOfTheReverseTable",
            {"table", "--lines-for", "100", "--blocking", "1 %", "--retry", "50 %", "--csv-locale"},
            0,
            "erlangs (retry 50%);1%\n100;118\n",
            "",
            CommaLocale}),
    CaseName());

// Checks the table without options by its outline instead of its whole text: the number of rows,
// the header, the first and last rows, and the number of fields in each row.
TEST(TableShape, DefaultTableHasEveryLineCountAndClassicTargets) {
    const ChildResult result = RunCli({"table", "--csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> rows;
    // Collects what stands before each newline. Text after the last newline would not become a
    // row, so the last row is found only if the program ended it properly.
    for (std::size_t start = 0, end; (end = result.out.find('\n', start)) != std::string::npos;
         start = end + 1)
        rows.push_back(result.out.substr(start, end - start));
    // One header and a row for each count from 1 to 180. ASSERT is needed, as the lines below
    // index into rows and take its last element.
    ASSERT_EQ(rows.size(), 181U);
    // The row for one line, checked below, can be worked out by hand: one line blocks A / (1 + A),
    // so a target B allows B / (1 - B) erlangs. 0.1 gives 0.1 / 0.9 = 0.111, and 0.05 gives 0.05 /
    // 0.95 = 0.0526…, which is rounded down to 0.052 and not up to 0.053.
    EXPECT_EQ(rows.front(), "lines,0.001,0.002,0.005,0.01,0.02,0.05,0.1");
    // Three real decimals, as printed tables give them: one line carries a
    // thousandth of an erlang at 0.001, not the 0.000 of the window's 0.05 grid.
    EXPECT_EQ(rows[1], "1,0.001,0.002,0.005,0.010,0.020,0.052,0.111");
    EXPECT_EQ(rows.back(), "180,147.262,150.558,155.677,160.415,166.370,177.758,192.227");
    // Seven commas separate a row's label from its seven cells. In the C locale no cell holds a
    // comma of its own, so a different number means a missing or an extra field.
    for (const std::string& row : rows)
        EXPECT_EQ(std::count(row.begin(), row.end(), ','), 7) << row;
}

// One decimal number, split over adjacent literals that the compiler joins without anything
// between them. It reaches the program as a single argument and must be refused for its length, so
// no blocking is worked out for it. The refusal quotes its first 40 characters and an ellipsis, as
// other long texts are quoted.
const std::string ThousandDigitTraffic =
    "1980.410946685234703970117608650309529359594591727972228583911160949495154847834219173582916"
    "27006602303087150673014783743118828834162075629613846648980410258632158813877405602630276164"
    "79882884413076079645654452606784841634285197149700413970614359291286954199201202924749009915"
    "02512336593896583847256407653823566005672965350472659708969273617066400665422919878116724190"
    "89383544467884503982121441911070844896031223702409609960022059886071754902341222919683288993"
    "14919218651386513256732883509912218500702453754167168660291005215626428488999986294652054817"
    "75061421099356391844332827565583960659110212164252155497939699480207860270573823049314790447"
    "87296631360614243330483612633083100250908659713402010311321784778008205897096359905888275134"
    "59443630015696639182336181790741618305286084235228257260038639352709897338787117586513524530"
    "59749331290051318136815359135529372441573296894839296969642607191910492062756495645362656321"
    "625066812074139029945193741736770375711362158014081939537985523590346078320188787";

// One refused command with the message it must give. The arguments are typed with points and used
// unchanged in both locales, since the program reads a point under a comma locale too.
struct TableRefusal {
    const char* name;
    std::vector<std::string> arguments;
    // Without the program's name in front and the newline at the end; the test adds both, so a row
    // holds just what differs between refusals.
    std::string message;
    // Under a comma locale, where the program's own numbers take the comma.
    std::string commaMessage = {};
};

// Shared by the table and the bandwidth rows. The locale is no parameter here, because the two
// locales may expect different texts that one replacement of points could not produce: the quoted
// value keeps its point while the limits beside it take the comma.
class TableRefusals : public ::testing::TestWithParam<TableRefusal> {};

// A refused value ends with 1, as a request's message does, before any
// output, and the one line names the option, quotes the text whole and says
// what would be accepted. In a comma locale the program's own numbers take
// the comma, and the text quoted stays as typed.
TEST_P(TableRefusals, NamesTheOptionAndExitsWithOneBeforeAnyOutput) {
    const TableRefusal& c = GetParam();
    // Both locales are run within one test, so the locale is added to each failure message to tell
    // which of the two runs went wrong.
    for (const char* locale : {PointLocale, CommaLocale}) {
        const ChildResult result = RunCli(c.arguments, locale);
        EXPECT_EQ(result.exitCode, 1) << locale;
        EXPECT_EQ(result.out, "") << locale;
        // An empty commaMessage means that the refusal reads the same in both locales, as it does
        // where the program states no decimal number of its own. It does not mean that an empty
        // message is expected.
        const bool comma = locale == CommaLocale && !c.commaMessage.empty();
        // The expected text is one line from start to end, so a refusal followed by the usage, as
        // bad usage gets, would fail here.
        EXPECT_EQ(result.err, "trunkwise-cli: " + (comma ? c.commaMessage : c.message) + "\n")
            << locale;
    }
}

// Several suggestions can be worked out. A step that is no whole number of millionths is rounded
// up: 0.0000761 is 76.1 millionths, so 77 are proposed, and 0.05000000001 leads to 0.050001. A
// target of 1 gets the question about 1%, but 100 does not, since 100% is 1 and still outside.
// "1e-29%" stands for 1e-31, and the limit of 28 places for a percentage matches the 30 for a
// fraction. The reach of a step is judged before its millionths: 0.0000015 breaks both rules and
// is told of the first.
INSTANTIATE_TEST_SUITE_P(
    BadTables, TableRefusals,
    ::testing::Values(
        // A number that was a percentage without its sign is said to be one.
        TableRefusal{
            "TargetOne",
            {"table", "--blocking", "1"},
            R"(--blocking: "1" is outside the accepted targets, 1e-30 to 0.999; did you mean 1%?)",
            R"(--blocking: "1" is outside the accepted targets, 1e-30 to 0,999; did you mean 1%?)"},
        TableRefusal{"TargetAHundred",
                     {"table", "--blocking", "0.01", "100"},
                     R"(--blocking: "100" is outside the accepted targets, 1e-30 to 0.999)",
                     R"(--blocking: "100" is outside the accepted targets, 1e-30 to 0,999)"},
        TableRefusal{"TargetZero",
                     {"table", "--blocking", "0.01", "0"},
                     R"(--blocking: "0" is outside the accepted targets, 1e-30 to 0.999)",
                     R"(--blocking: "0" is outside the accepted targets, 1e-30 to 0,999)"},
        TableRefusal{"TargetNotANumber",
                     {"table", "--blocking", "abc"},
                     R"(--blocking: "abc" is not a number)"},
        TableRefusal{"TargetOverflowIsOutOfRange",
                     {"table", "--blocking", "1e400"},
                     R"(--blocking: "1e400" is outside the accepted targets, 1e-30 to 0.999)",
                     R"(--blocking: "1e400" is outside the accepted targets, 1e-30 to 0,999)"},
        TableRefusal{"TinyTargetIsTooLong",
                     {"table", "--blocking", "1e-99999"},
                     R"(--blocking: "1e-99999" has more than 30 decimal places)"},
        TableRefusal{
            "TargetNearOne",
            {"table", "--lines", "1", "--blocking", "0.999999999"},
            R"(--blocking: "0.999999999" is outside the accepted targets, 1e-30 to 0.999)",
            R"(--blocking: "0.999999999" is outside the accepted targets, 1e-30 to 0,999)"},
        TableRefusal{"StepZero",
                     {"table", "--step", "0"},
                     R"(--step: "0" is outside the accepted steps, 0.000001 to 1000 erlangs)",
                     R"(--step: "0" is outside the accepted steps, 0,000001 to 1000 erlangs)"},
        TableRefusal{"StepNegative",
                     {"table", "--step", "-0.05"},
                     R"(--step: "-0.05" is outside the accepted steps, 0.000001 to 1000 erlangs)",
                     R"(--step: "-0.05" is outside the accepted steps, 0,000001 to 1000 erlangs)"},
        TableRefusal{"StepTooFine",
                     {"table", "--step", "1e-30"},
                     R"(--step: "1e-30" is outside the accepted steps, 0.000001 to 1000 erlangs)",
                     R"(--step: "1e-30" is outside the accepted steps, 0,000001 to 1000 erlangs)"},
        TableRefusal{"StepOfAFarExponent",
                     {"table", "--step", "1e-300"},
                     R"(--step: "1e-300" has more than 30 decimal places)"},
        TableRefusal{
            "StepTooCoarse",
            {"table", "--step", "1000.000001"},
            R"(--step: "1000.000001" is outside the accepted steps, 0.000001 to 1000 erlangs)",
            R"(--step: "1000.000001" is outside the accepted steps, 0,000001 to 1000 erlangs)"},
        TableRefusal{
            "StepBeyondSixDecimals",
            {"table", "--lines", "202", "--blocking", "0.00000941", "--step", "0.0000761"},
            R"(--step: "0.0000761" is not a whole number of millionths of an erlang; the next coarser step is 0.000077)",
            R"(--step: "0.0000761" is not a whole number of millionths of an erlang; the next coarser step is 0,000077)"},
        TableRefusal{
            "StepOfSevenDecimalsThatLooksWhole",
            {"table", "--step", "0.3333333"},
            R"(--step: "0.3333333" is not a whole number of millionths of an erlang; the next coarser step is 0.333334)",
            R"(--step: "0.3333333" is not a whole number of millionths of an erlang; the next coarser step is 0,333334)"},
        TableRefusal{
            "StepJustBelowAMillionth",
            {"table", "--step", "0.0000019999999"},
            R"(--step: "0.0000019999999" is not a whole number of millionths of an erlang; the next coarser step is 0.000002)",
            R"(--step: "0.0000019999999" is not a whole number of millionths of an erlang; the next coarser step is 0,000002)"},
        TableRefusal{
            "StepJustAboveAMillionth",
            {"table", "--step", "0.05000000001"},
            R"(--step: "0.05000000001" is not a whole number of millionths of an erlang; the next coarser step is 0.050001)",
            R"(--step: "0.05000000001" is not a whole number of millionths of an erlang; the next coarser step is 0,050001)"},
        TableRefusal{
            "StepTooFineForTheReach",
            {"table", "--lines", "10000", "--blocking", "0.999", "--step", "0.001"},
            R"(--step: "0.001" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            R"(--step: "0.001" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0,001735)"},
        TableRefusal{
            "StepTooFineForTheReachNamesAMillionth",
            {"table", "--lines", "10000", "--blocking", "0.96", "--step", "0.000001"},
            R"(--step: "0.000001" is too fine for targets up to 0.96 on up to 10000 lines; there the accepted steps start at 0.000002)",
            R"(--step: "0.000001" is too fine for targets up to 0.96 on up to 10000 lines; there the accepted steps start at 0,000002)"},
        TableRefusal{
            "ReachBeforeMillionths",
            {"table", "--lines", "10000", "--blocking", "0.999", "--step", "0.0000015"},
            R"(--step: "0.0000015" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            R"(--step: "0.0000015" is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0,001735)"},
        // Left out, the step is the default, and no text of the user's is at fault.
        TableRefusal{
            "DefaultStepTooFineForTheReach",
            {"table", "--lines", "9999-10000", "--blocking", "0.999", "0.1"},
            R"(--step: the default step, 0.001 erlangs, is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            R"(--step: the default step, 0,001 erlangs, is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0,001735)"},
        TableRefusal{
            "EmptyStepIsTheDefault",
            {"table", "--lines", "10000", "--blocking", "0.999", "--step="},
            R"(--step: the default step, 0.001 erlangs, is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0.001735)",
            R"(--step: the default step, 0,001 erlangs, is too fine for targets up to 0.999 on up to 10000 lines; there the accepted steps start at 0,001735)"},
        TableRefusal{
            "TrafficRangeNeedsItsStep",
            {"table", "--lines-for", "10-200"},
            R"(--lines-for: "10-200" has no step: write 10-200/10 for a row every 10 erlangs)"},
        TableRefusal{
            "TrafficRangeStepNamedInTheLocale",
            {"table", "--lines-for", "5", "0.5-5"},
            R"(--lines-for: "0.5-5" has no step: write 0.5-5/0.1 for a row every 0.1 erlangs)",
            R"(--lines-for: "0.5-5" has no step: write 0.5-5/0,1 for a row every 0,1 erlangs)"},
        TableRefusal{
            "TrafficRangePastTheTraffic",
            {"table", "--lines-for", "10-20000/10"},
            R"(--lines-for: "10-20000/10" is outside the accepted traffic, above 0 and up to 10000 erlangs)"},
        TableRefusal{
            "TrafficRangeOfTooManyValues",
            {"table", "--lines-for", "1-10000/0.5"},
            R"(--lines-for: "1-10000/0.5" makes more than the 10000 traffic values a range may make)"},
        TableRefusal{
            "LineStepWithoutRange",
            {"table", "--lines", "10/2"},
            R"(--lines: "10/2" has a step but no range: write FIRST-LAST/STEP, such as 10-200/10)"},
        TableRefusal{
            "LineStepNotWhole",
            {"table", "--lines", "1-100/2.5"},
            R"(--lines: "1-100/2.5" has a step outside the accepted line steps, whole numbers from 1 to 10000)"},
        // A comma is a decimal separator under de_DE, so no list separator.
        TableRefusal{
            "TargetsSeparatedByACommaUnderItsLocale",
            {"table", "--lines", "14", "--blocking", "0.01,1"},
            R"(--blocking: "1" is outside the accepted targets, 1e-30 to 0.999; did you mean 1%?)",
            R"(--blocking: "0.01,1" is not a number)"},
        TableRefusal{"PercentageOfTooManyPlaces",
                     {"table", "--blocking", "1e-29%"},
                     R"(--blocking: "1e-29%" has more than 28 decimal places as a percentage)"},
        TableRefusal{"EmptyRange",
                     {"table", "--lines", "5-3"},
                     R"(--lines: "5-3" is empty: its first count is above its last)"},
        TableRefusal{
            "FractionalLines",
            {"table", "--lines", "1-2.5"},
            R"(--lines: "1-2.5" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        TableRefusal{
            "TooManyLines",
            {"table", "--lines", "1-10001"},
            R"(--lines: "1-10001" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        TableRefusal{
            "ExponentIsNoRange",
            {"table", "--lines", "1e-5"},
            R"(--lines: "1e-5" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        TableRefusal{
            "HugeLineCount",
            {"table", "--lines", "1e99999"},
            R"(--lines: "1e99999" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        TableRefusal{
            "CountZero",
            {"table", "--lines", "0-2"},
            R"(--lines: "0-2" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        // 2^64 + 1: a count must not wrap round to 1.
        TableRefusal{
            "TwentyDigitCount",
            {"table", "--lines", "18446744073709551617"},
            R"(--lines: "18446744073709551617" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        // A traffic of 1,000 digits whose blocking on 2,008 lines lies within
        // 1e-37 of the target: settling it took some forty seconds.
        TableRefusal{
            "ThousandDigitNearTie",
            {"table", "--lines-for", ThousandDigitTraffic, "--blocking",
             "0.009979293114648773688084367979641207", "--csv"},
            R"(--lines-for: "1980.41094668523470397011760865030952935…" has more than 30 significant digits)"},
        TableRefusal{"RangeQuotedWhole",
                     {"table", "--lines", "5-abc"},
                     R"(--lines: "5-abc" is not a number)"},
        TableRefusal{"NoCountBeforeTheDash",
                     {"table", "--lines", "-5"},
                     R"(--lines: "-5" has no line count before the "-")"},
        TableRefusal{"NoCountAfterTheDash",
                     {"table", "--lines", "5-"},
                     R"(--lines: "5-" has no line count after the "-")"},
        TableRefusal{
            "TrafficNotPositive",
            {"table", "--lines-for", "0"},
            R"(--lines-for: "0" is outside the accepted traffic, above 0 and up to 10000 erlangs)"},
        TableRefusal{
            "TrafficTooLarge",
            {"table", "--lines-for", "1e99999"},
            R"(--lines-for: "1e99999" is outside the accepted traffic, above 0 and up to 10000 erlangs)"},
        TableRefusal{"RetryAboveOne",
                     {"table", "--lines", "14", "--retry", "1.01"},
                     R"(--retry: "1.01" is outside the accepted retry shares, 0 to 1)"},
        TableRefusal{"RetryNotANumber",
                     {"table", "--lines-for", "10", "--retry", "half"},
                     R"(--retry: "half" is not a number)"},
        TableRefusal{"ControlBytesEscaped",
                     {"table", "--blocking", "a\x1b[31mred\xff"},
                     R"(--blocking: "a\x1B[31mred\xFF" is not a number)"}),
    CaseName());

// A bandwidth option refused, as a table option is.
INSTANTIATE_TEST_SUITE_P(
    BadBandwidths, TableRefusals,
    ::testing::Values(
        TableRefusal{
            "LinesAboveTheMost",
            {"bandwidth", "--lines", "10001"},
            R"(--lines: "10001" is outside the accepted line counts, whole numbers from 1 to 10000)"},
        TableRefusal{"LinesNotANumber",
                     {"bandwidth", "--lines", "lots"},
                     R"(--lines: "lots" is not a number)"},
        TableRefusal{
            "CodecUnknown",
            {"bandwidth", "--lines", "14", "--codec", "g723"},
            R"(--codec: "g723" is not one of the codecs: G.711 (also PCMU, PCMA), G.722, G.726 or G.729 (also G.729a))"},
        // The help's spellings only: the name's dots or none.
        TableRefusal{
            "CodecDottedThroughout",
            {"bandwidth", "--lines", "14", "--codec", "p.c.m.u"},
            R"(--codec: "p.c.m.u" is not one of the codecs: G.711 (also PCMU, PCMA), G.722, G.726 or G.729 (also G.729a))"},
        TableRefusal{"PacketTimeUnknown",
                     {"bandwidth", "--lines", "14", "--ptime", "25"},
                     R"(--ptime: "25" is not one of the packet times: 10, 20, 30, 40 or 60 ms)"},
        TableRefusal{"LinkUnknown",
                     {"bandwidth", "--lines", "14", "--link=wifi"},
                     R"(--link: "wifi" is not one of the links: ip, ethernet, vlan or wire)"}),
    CaseName());

// Writes an argument list as it would be typed, to show in failure messages which command was run.
// It quotes nothing, so an argument with a blank in it would look like two.
std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : " ") + word;
    return joined;
}

// Splits at newlines. Empty lines within the text are kept as empty strings, which Section needs
// to find the end of a section, while the newline that ends the text adds no further line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Splits at any run of blanks, tabs or newlines and gives no empty words. Text wrapped or aligned
// in columns thus compares equal to the same words set with single spaces; an empty or blank text
// gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The lines of a help section, from its title to the blank line after it.
std::vector<std::string> Section(const std::string& help, const std::string& title) {
    const std::vector<std::string> lines = Lines(help);
    // The title must fill its line, colon included and without indentation, so "Options" is not
    // found in the middle of a sentence.
    auto start = std::find(lines.begin(), lines.end(), title + ":");
    // A section that is not there gives an empty list and no failure of its own. The callers
    // notice by themselves: an expected name is not found, or a count comes out wrong.
    if (start == lines.end())
        return {};
    // The search can start at the title, since that line is not empty. If no blank line follows,
    // find returns the end of the list and the section runs to the end of the help. The title
    // itself is left out of the result by start + 1.
    const auto end = std::find(start, lines.end(), "");
    return {start + 1, end};
}

// The option names a subcommand's help lists, "-h, --help" as "-h" and "--help".
std::vector<std::string> ListedOptions(const std::string& help) {
    std::vector<std::string> names;
    // An entry starts with two blanks and a dash. Lines of wrapped description are indented
    // further and are passed over, so an option mentioned in one is not taken for an entry.
    for (const std::string& line : Section(help, "Options"))
        if (line.starts_with("  -"))
            for (std::string word : Words(line)) {
                // The names stand at the start of the entry. The first word without a dash, a
                // value's name or the description, ends them, so an option named later in the same
                // line is not counted.
                if (!word.starts_with("-"))
                    break;
                // In "-h, --help" the comma belongs to the first word; without it both names read
                // as they would be typed.
                if (word.ends_with(","))
                    word.pop_back();
                names.push_back(word);
            }
    return names;
}

// The order matters as well as the names: HelpShowsWhatToType walks the usage lines of the help
// and expects these subcommands one after the other.
const std::vector<std::string> Subcommands{"lines", "blocking", "traffic", "table", "bandwidth"};

TEST(CommandLineInformation, HelpListsEverySubcommandOnStdout) {
    const ChildResult result = RunCli({"--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> listed = Section(result.out, "Subcommands");
    for (const std::string& subcommand : Subcommands) {
        // The blanks on both sides are part of the match. The two before show that the name starts
        // an entry, and the one after keeps a longer name with the same beginning from passing for
        // it.
        EXPECT_TRUE(std::any_of(
            listed.begin(), listed.end(),
            [&](const std::string& line) { return line.starts_with("  " + subcommand + " "); }))
            << subcommand << " is not listed:\n"
            << result.out;
    }
}

// What to type comes first: one usage line for each subcommand, then
// examples, and where to read more.
TEST(CommandLineInformation, HelpShowsWhatToType) {
    const std::vector<std::string> lines = Lines(RunCli({"--help"}).out);
    // The walk starts at index 2 and needs at least one line for each of the five subcommands, so
    // seven lines are the least that could do.
    ASSERT_GT(lines.size(), 6u);
    // The first usage line starts with "Usage: " and the others with seven blanks, the same width,
    // so that the program's name stands in one column. The loop switches to the blanks after its
    // first round.
    const char* lead = "Usage: ";
    // The usage starts on the third line of the help; the two lines before it are not looked at
    // here.
    std::size_t line = 2;
    for (const std::string& subcommand : Subcommands) {
        // A wrapped line is indented by at least eight blanks, one more than the seven before a
        // new usage line, and that one blank is how the two are told apart. The bound is checked
        // first, as the help may end while wrapped lines are being skipped.
        while (line < lines.size() && lines[line].starts_with("        "))
            ++line; // a usage line wrapped at 80 columns
        // ASSERT and not EXPECT, as the next statement indexes with line: a help with too few
        // usage lines ends the test here.
        ASSERT_LT(line, lines.size());
        EXPECT_TRUE(lines[line].starts_with(std::string(lead) + "trunkwise-cli " + subcommand))
            << lines[line];
        lead = "       ";
        ++line;
    }
    const std::string help = RunCli({"--help"}).out;
    EXPECT_FALSE(Section(help, "Examples").empty()) << help;
    EXPECT_NE(help.find("trunkwise-cli SUBCOMMAND --help"), std::string::npos) << help;
    EXPECT_NE(help.find("man trunkwise-cli"), std::string::npos) << help;
}

// Each example in the help runs as printed; one that says what it prints
// ("prints 14: ...") prints that.
TEST(CommandLineInformation, HelpExamplesRunAsPrinted) {
    // An example is a line with the command, followed by a line that may say what it prints. Both
    // come from the same section, so a note is found at the index after its command.
    const std::vector<std::string> examples = Section(RunCli({"--help"}).out, "Examples");
    int run = 0;
    for (std::size_t index = 0; index < examples.size(); ++index) {
        // Lines that do not start with the program's name are notes; they are read together with
        // the example above them and are no run of their own.
        if (!examples[index].starts_with("  trunkwise-cli "))
            continue;
        // The words are taken as they stand, without a shell. An example that relied on quotes or
        // wildcards would not run here as it would at a prompt.
        std::vector<std::string> arguments = Words(examples[index]);
        // RunCli supplies the path of the program, so the name printed in the example has to go;
        // left in, it would be taken for the subcommand.
        arguments.erase(arguments.begin());
        for (const char* locale : {PointLocale, CommaLocale}) {
            const ChildResult result = RunCli(arguments, locale);
            EXPECT_EQ(result.exitCode, 0) << examples[index] << "\n" << result.err;
            EXPECT_NE(result.out, "") << examples[index];
            // The last example has no line after it, and the index is checked before that line is
            // read. at(0) finds a word because Section stops before the first empty line.
            const std::string note =
                index + 1 < examples.size() ? Words(examples[index + 1]).at(0) : "";
            // Only an answer of one line is held against its note; an example that prints a table,
            // or whose note starts with another word, needs just to succeed. The comparison is
            // made in both locales, so the answer named in a note must read the same in the two,
            // as 14 does and 9.7 would not.
            if (note == "prints" && Lines(result.out).size() == 1) {
                EXPECT_TRUE(examples[index + 1].find("prints " + Lines(result.out)[0] + ":") !=
                            std::string::npos)
                    << examples[index + 1] << " but " << examples[index] << " prints "
                    << result.out;
            }
        }
        ++run;
    }
    // Guards the loop itself: if the help changed its layout and no line were recognised as an
    // example, the checks above would all be skipped and the test would pass. Adding an example to
    // the help means raising this number.
    EXPECT_EQ(run, 4);
}

// The help subcommand prints what --help prints, for the program and for
// each subcommand.
struct HelpAlias {
    const char* name;
    std::vector<std::string> arguments;
    // The command whose help must come out the same. It is run as well and not kept as text here,
    // so the wording of the help can change without touching these rows.
    std::vector<std::string> same;
};

// Compares two runs of the program with each other, so these rows prove that the spellings agree
// and leave the content of the help to the other tests.
class HelpAliases : public ::testing::TestWithParam<HelpAlias> {};

TEST_P(HelpAliases, PrintTheSameHelp) {
    const ChildResult alias = RunCli(GetParam().arguments);
    const ChildResult help = RunCli(GetParam().same);
    EXPECT_EQ(alias.exitCode, 0);
    EXPECT_EQ(alias.err, "");
    // Checked for the second run too: two commands that fail in the same way would both leave
    // stdout empty, and the comparison below would then hold for nothing.
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(alias.out, help.out);
}

// "help" asked about itself or about "version" gives the help of the whole program, as neither has
// one of its own. The table row uses "-h", so the short flag is also tried after a subcommand.
INSTANTIATE_TEST_SUITE_P(
    Help, HelpAliases,
    ::testing::Values(HelpAlias{"Program", {"help"}, {"--help"}},
                      HelpAlias{"ShortFlag", {"-h"}, {"--help"}},
                      HelpAlias{"HelpOnHelp", {"help", "help"}, {"--help"}},
                      HelpAlias{"HelpWithFlag", {"help", "--help"}, {"--help"}},
                      HelpAlias{"HelpOnVersion", {"help", "version"}, {"--help"}},
                      HelpAlias{"Lines", {"help", "lines"}, {"lines", "--help"}},
                      HelpAlias{"Blocking", {"help", "blocking"}, {"blocking", "--help"}},
                      HelpAlias{"Traffic", {"help", "traffic"}, {"traffic", "--help"}},
                      HelpAlias{"Table", {"help", "table"}, {"table", "-h"}},
                      HelpAlias{"Bandwidth", {"help", "bandwidth"}, {"bandwidth", "--help"}}),
    CaseName());

// Every help screen fits a terminal of 80 columns, and names in its usage
// line every option it lists, so a new option cannot be left out of either.
TEST(CommandLineInformation, HelpFitsEightyColumnsAndShowsEveryOption) {
    for (const std::string& command : std::vector<std::string>{
             "help", "lines", "blocking", "traffic", "table", "bandwidth", "busy-hour"}) {
        // "help help" gives the program's own help, so the first round of the loop measures that
        // screen and the others the subcommands'.
        const std::string help = RunCli({"help", command}).out;
        for (const std::string& line : Lines(help))
            EXPECT_LE(line.size(), 80u) << command << ": " << line;
        // The width applies to the program's help too, but its usage lists subcommands and not the
        // options of one of them, so the comparison below is left to the subcommands.
        if (command == "help")
            continue;
        const std::size_t usage = help.find("Usage: ");
        // The synopsis runs from "Usage: " to the first blank line, wrapped lines included. Were
        // there no "Usage: " at all, substr would throw for the position npos, which gtest reports
        // as a failure.
        const std::string synopsis = help.substr(usage, help.find("\n\n", usage) - usage);
        for (const std::string& option : ListedOptions(help))
            if (option != "-h" && option != "--help") {
                // Searches the synopsis as one text, so it does not matter on which of its wrapped
                // lines an option stands.
                EXPECT_NE(synopsis.find(option), std::string::npos)
                    << command << ": " << option << " is not in " << synopsis;
            }
    }
    // A message on stderr is held to the same width. The misspelt "line" is chosen because its
    // answer consists of a message with a guess and the pointer to the help.
    for (const std::string& line : Lines(RunCli({"line"}).err))
        EXPECT_LE(line.size(), 80u) << line;
}

// An option's description as its help lists it: the text beside the option
// and the lines below it, up to the next option, joined by single spaces.
// Every description starts in the same column, beside its own option or,
// for a long one, right below it.
std::string OptionDescription(const std::string& help, const std::string& option) {
    const std::vector<std::string> lines = Section(help, "Options");
    // Taken from the lines that hold description alone, where the first character that is no blank
    // stands in the column of the text. Section holds no empty line, so find_first_not_of meets a
    // real character.
    std::size_t column = 0;
    for (const std::string& line : lines)
        if (!line.starts_with("  -"))
            column = line.find_first_not_of(' ');
    // Stays 0 if no entry of the help is wrapped, and then the column is unknown. As EXPECT does
    // not return, the loop still runs and takes the lines from their start.
    EXPECT_NE(column, 0u) << help;
    std::string description;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::vector<std::string> words = Words(lines[index]);
        // Compares the first word of an entry, so an option is found by the name it is listed
        // under first. For an entry "-h, --help" the first word is "-h," and neither name matches;
        // the result is then empty.
        if (!lines[index].starts_with("  -") || words.empty() || words[0] != option)
            continue;
        // Starts with the option's own line, so next == index stands for that line and the greater
        // values for the wrapped ones. The next entry ends the description.
        for (std::size_t next = index; next < lines.size(); ++next) {
            if (next > index && lines[next].starts_with("  -"))
                break;
            EXPECT_GE(lines[next].size(), column) << lines[next];
            // A wrapped line must start exactly in the shared column. The option's own line is
            // exempt, as it starts with the option's name.
            EXPECT_TRUE(next == index || lines[next].find_first_not_of(' ') == column)
                << lines[next];
            // Cuts off the option's name or the indentation. The min keeps substr within the line
            // when the expectation above has just failed, since EXPECT lets the function go on;
            // substr past the end would throw and hide the real message.
            const std::string text = lines[next].substr(std::min(column, lines[next].size()));
            if (!text.empty())
                description += (description.empty() ? "" : " ") + text;
        }
    }
    return description;
}

// A limit the help states beside its option, with a value at the limit that
// the program takes and one just beyond that it refuses.
struct StatedLimit {
    // The members make two command lines: command, option, value and then rest. For the first row
    // these are "lines --traffic 0.1 --window --blocking 0.01", which must end with 0, and the
    // same with 0.09, which must end with 1.
    std::string command;
    std::string option;
    // Looked for in the option's description after its lines are joined, so it may be wrapped in
    // the help. It is a part of the text and not the whole, and one description may state two
    // ranges, the window's and the planner's.
    std::string stated;
    std::string atTheLimit;
    // Must fail for being out of range and for no other reason that ends with 1, since the test
    // looks at the exit code and not at the message. A value that is valid in all other respects
    // keeps the case meaningful.
    std::string beyond;
    // The rest of a run that the value completes.
    std::vector<std::string> rest;
};

// What the help says of the limits, the defaults and the required options
// is what the program applies: at each stated limit the request runs, just
// beyond it the value is refused.
TEST(CommandLineInformation, HelpStatesTheLimitsAndDefaultsThatApply) {
    // The window's lists are named after the value they complete: windowTraffic lacks the traffic
    // and supplies a blocking. windowLines supplies a traffic of 9 and serves both the requests
    // that look for a blocking limit and those that look for a line count.
    const std::vector<std::string> windowTraffic{"--window", "--blocking", "0.01"};
    const std::vector<std::string> windowLines{"--window", "--traffic", "9"};
    // Completes a request for lines with a retry share. With a share of 1 a lines request is still
    // answered, as the program may choose more lines than erlangs.
    const std::vector<std::string> oneErlang{"--traffic", "1", "--blocking", "0.01"};
    // The rest of a row must let the value at the limit through. A blocking request with a retry
    // share of 1 has a steady state only with more lines than erlangs, so it gets 2 lines for 1
    // erlang. The finest step is tried on a single line, because on many lines at a high target
    // the program refuses fine steps as out of reach. The 10000 lines of a table are asked with a
    // step of 1.
    const std::vector<StatedLimit> limits{
        {"lines", "--traffic", "0.1 to 180", "0.1", "0.09", windowTraffic},
        {"lines", "--traffic", "0.1 to 180", "180", "180.1", windowTraffic},
        {"lines", "--blocking", "0.001 to 0.999", "0.001", "0.0009", windowLines},
        {"lines", "--blocking", "0.001 to 0.999", "0.999", "0.9991", windowLines},
        {"blocking", "--lines", "1 to 180", "180", "180.1", windowLines},
        {"blocking", "--lines", "1 to 180", "1", "0.9", windowLines},
        {"lines",
         "--traffic",
         "0.000001 to 10000 erlangs",
         "0.000001",
         "0.0000009",
         {"--blocking", "0.5"}},
        {"lines",
         "--traffic",
         "0.000001 to 10000 erlangs",
         "10000",
         "10000.1",
         {"--blocking", "0.5"}},
        {"traffic", "--blocking", "1e-30 to 0.999", "0.999", "0.9991", {"--lines", "1"}},
        {"lines", "--blocking", "1e-30 to 0.999", "1e-30", "1e-309", {"--traffic", "1"}},
        {"traffic",
         "--lines",
         "whole numbers from 1 to 10000",
         "10000",
         "10000.1",
         {"--blocking", "0.001"}},
        {"traffic", "--lines", "whole numbers from 1 to 10000", "1", "0.9", {"--blocking", "0.5"}},
        {"table",
         "--lines",
         "1 to 10000",
         "10000",
         "10001",
         {"--blocking", "0.01", "--step", "1", "--csv"}},
        {"table", "--lines-for", "up to 10000", "10000", "10000.1", {"--blocking", "0.01"}},
        {"table", "--blocking", "1e-30 to 0.999", "1e-30", "1e-309", {"--lines", "1"}},
        {"table", "--blocking", "1e-30 to 0.999", "0.999", "0.9991", {"--lines", "1"}},
        {"lines", "--retry", "0 to 1", "1", "1.1", oneErlang},
        {"lines", "--retry", "0 to 1", "0", "-0.1", oneErlang},
        {"blocking", "--retry", "0 to 1", "1", "1.1", {"--traffic", "1", "--lines", "2"}},
        {"traffic", "--retry", "0 to 1", "1", "1.1", {"--lines", "2", "--blocking", "0.01"}},
        {"table", "--retry", "0 to 1", "1", "1.1", {"--lines", "1-2", "--blocking", "0.01"}},
        {"table", "--retry", "0 to 1", "0", "-0.1", {"--lines-for", "1", "--blocking", "0.01"}},
        {"table", "--step", "0.000001 to 1000", "0.000001", "0.0000009", {"--lines", "1"}},
        {"table", "--step", "0.000001 to 1000", "1000", "1000.1", {"--lines", "1"}}};
    for (const StatedLimit& limit : limits) {
        // Read for each row anew, so that the description belongs to the same subcommand as the
        // run: "--blocking" has its own text in "lines", "traffic" and "table".
        const std::string help = RunCli({limit.command, "--help"}).out;
        EXPECT_NE(OptionDescription(help, limit.option).find(limit.stated), std::string::npos)
            << limit.command << " " << limit.option << " does not state " << limit.stated;
        // The second member of each pair is the exit code awaited: 0 at the limit and 1 just
        // beyond. Bad usage would end with 2, so a row with a misspelt option fails in both
        // rounds.
        for (const auto& [value, code] : {std::pair{limit.atTheLimit, 0}, {limit.beyond, 1}}) {
            std::vector<std::string> arguments{limit.command, limit.option, value};
            arguments.insert(arguments.end(), limit.rest.begin(), limit.rest.end());
            EXPECT_EQ(RunCli(arguments).exitCode, code) << Joined(arguments);
        }
    }
    // Each default as the help states it, given as the option, makes the
    // table that leaving the option out makes.
    const std::string tableHelp = RunCli({"table", "--help"}).out;
    // The reference for the three defaults below: a table of eleven rows made without any of these
    // options. As CSV it holds the cells and targets without padding.
    const std::string defaultTable = RunCli({"table", "--lines", "170-180", "--csv"}).out;
    // No retries unless given: the least share.
    for (const auto& [option, stated] :
         {std::pair{std::string("--step"), std::string("0.001")},
          {std::string("--blocking"), std::string("0.001 0.002 0.005 0.01 0.02 0.05 0.1")},
          {std::string("--retry"), std::string("0")}}) {
        // The parentheses are part of the search, so "0.001" is not satisfied by "0.0015" or by a
        // limit that happens to contain the same digits.
        EXPECT_NE(OptionDescription(tableHelp, option).find("(default: " + stated + ")"),
                  std::string::npos)
            << option;
        std::vector<std::string> arguments{"table", "--lines", "170-180", "--csv", option};
        // The seven targets stand in the help as one text but reach the program as seven arguments
        // after a single "--blocking". For the step and the retry share the loop adds one word.
        for (const std::string& word : Words(stated))
            arguments.push_back(word);
        // Equal output shows that the stated value is the one applied. A stated step of 0.002,
        // say, would change cells, and a different list of targets would change the header as
        // well.
        EXPECT_EQ(RunCli(arguments).out, defaultTable) << Joined(arguments);
    }
    EXPECT_NE(OptionDescription(tableHelp, "--lines").find("(default: 1-180)"), std::string::npos);
    // The default of the line range cannot be tried in the loop above, as its runs name their own
    // lines. The two whole tables are compared here instead.
    EXPECT_EQ(RunCli({"table", "--csv"}).out, RunCli({"table", "--lines", "1-180", "--csv"}).out);
    // A request without --retry answers as with the share the help says it takes.
    for (const auto& [command, known] :
         {std::pair{"lines", std::vector<std::string>{"--traffic", "100", "--blocking", "0.01"}},
          {"blocking", {"--traffic", "100", "--lines", "118"}},
          {"traffic", {"--lines", "14", "--blocking", "0.05", "--explain"}}}) {
        // The three requests word this default differently from the table, so it is looked for
        // under its own phrase.
        EXPECT_NE(
            OptionDescription(RunCli({command, "--help"}).out, "--retry").find("0 unless given"),
            std::string::npos)
            << command;
        std::vector<std::string> arguments{command};
        arguments.insert(arguments.end(), known.begin(), known.end());
        const ChildResult without = RunCli(arguments);
        // Appends the option to the very arguments that were run without it, so the two commands
        // differ in the retry share alone. With --explain in the traffic request the additional
        // figures are compared too.
        arguments.insert(arguments.end(), {"--retry", "0"});
        EXPECT_EQ(RunCli(arguments).out, without.out) << Joined(arguments);
    }
    // 36 CCS, which the help says are 1 erlang, carry 1 erlang's traffic.
    EXPECT_NE(
        OptionDescription(RunCli({"lines", "--help"}).out, "--ccs").find("36 CCS are 1 erlang"),
        std::string::npos);
    // A CCS is a hundred call-seconds, so 36 of them are 3600 seconds of calls in an hour, which
    // is one line busy throughout: 1 erlang. Both spellings must lead to the same number of lines.
    EXPECT_EQ(RunCli({"lines", "--ccs", "36", "--blocking", "0.01"}).out,
              RunCli({"lines", "--traffic", "1", "--blocking", "0.01"}).out);
    // An option marked required may not be left out; one not marked may.
    for (const char* command : {"lines", "blocking", "traffic"}) {
        const std::string help = RunCli({command, "--help"}).out;
        // The closing parenthesis is left out of the search, so a longer remark that begins with
        // "(required" counts as well. The help flags come back with an empty description and so
        // count as not required.
        const auto required = [&](const std::string& option) {
            return OptionDescription(help, option).find("(required") != std::string::npos;
        };
        for (const std::string& option : ListedOptions(help)) {
            if (!required(option))
                continue;
            // Builds a command in which the option under test is the one required option left out.
            // The others get "9", a value that need not be accepted: the missing option must be
            // reported before any value is judged.
            std::vector<std::string> arguments{command};
            for (const std::string& other : ListedOptions(help))
                if (other != option && required(other))
                    arguments.insert(arguments.end(), {other, "9"});
            const std::string err = RunCli(arguments).err;
            // Bad usage adds the usage lines after the message, so only the text before the first
            // newline is compared.
            EXPECT_EQ(err.substr(0, err.find('\n')), "trunkwise-cli: " + option + " is missing")
                << Joined(arguments);
            // With every required option given, the request runs.
            arguments.insert(arguments.end(), {option, "0.5"});
            // With 0.5 for a line count the run may still end with 1, as a refused value; what it
            // may not do is end with 2, the code for a command that is put together wrongly.
            EXPECT_NE(RunCli(arguments).exitCode, 2) << Joined(arguments);
        }
    }
}
// An option's entry in a help's option list, its wrapped lines joined.
std::string OptionEntry(const std::string& help, const std::string& option) {
    // Keeps the whole entry, the option's name and the name of its value included, and does not
    // look at columns. OptionDescription, by contrast, cuts the text at the column and checks the
    // layout on the way.
    std::string entry;
    bool inside = false;
    for (const std::string& line : Section(help, "Options")) {
        // Each line that starts an entry sets inside anew, so the entry ends where the next one
        // starts. The form with a comma finds "-h" in "-h, --help". A wrapped line leaves inside
        // as it was and is added to the entry it belongs to.
        if (line.starts_with("  -"))
            inside = Words(line).at(0) == option || Words(line).at(0) == option + ",";
        if (inside)
            for (const std::string& word : Words(line))
                entry += (entry.empty() ? "" : " ") + word;
    }
    return entry;
}

// Each limit and default an option's help states, as its user reads it in
// either locale.
struct HelpStatement {
    const char* name;
    const char* subcommand;
    const char* option;
    // Each text must occur somewhere in the entry, in any order. The entry's words are joined by
    // single blanks, so a statement that the help wraps over two lines is still found, provided
    // the text here uses single blanks too.
    std::vector<std::string> says;
};

// Runs in both locales with the same expected texts: the numbers in the help keep their points
// under de_DE, unlike the answers of the program.
class HelpStatements : public ::testing::TestWithParam<std::tuple<HelpStatement, Locale>> {};

TEST_P(HelpStatements, AreTheCoresOwn) {
    const auto& [c, locale] = GetParam();
    ASSERT_TRUE(LocaleInstalled(locale.locale))
        << locale.locale << " is missing; tools/install-deps.sh generates it";
    const ChildResult result = RunCli({c.subcommand, "--help"}, locale.locale);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string entry = OptionEntry(result.out, c.option);
    // An option that the help does not list gives an empty entry. Stopping here shows the whole
    // help once, instead of one failure for each statement.
    ASSERT_NE(entry, "") << result.out;
    for (const std::string& text : c.says)
        EXPECT_NE(entry.find(text), std::string::npos) << "no \"" << text << "\" in " << entry;
}

// The texts are spelt out here and not taken from the core, so a changed limit has to be changed
// here on purpose. HelpAndManual below goes the other way and builds its texts from the core's
// constants. "--lines" of the blocking request appears with two statements, one for the window's
// limit and one for the planner's.
INSTANTIATE_TEST_SUITE_P(
    Help, HelpStatements,
    ::testing::Combine(
        ::testing::Values(
            HelpStatement{"Traffic", "lines", "--traffic", {"0.1 to 180"}},
            HelpStatement{"Blocking", "traffic", "--blocking", {"0.001 to 0.999"}},
            HelpStatement{
                "Lines", "blocking", "--lines", {"from 1 to 180", "whole numbers from 1 to 10000"}},
            HelpStatement{"TableLines", "table", "--lines", {"1 to 10000", "(default: 1-180)"}},
            HelpStatement{"TableTraffic", "table", "--lines-for", {"above 0 and up to 10000"}},
            HelpStatement{"TableTargets",
                          "table",
                          "--blocking",
                          {"1e-30 to 0.999", "(default: 0.001 0.002 0.005 0.01 0.02 0.05 0.1)"}},
            HelpStatement{"Retry", "lines", "--retry", {"0 to 1"}},
            HelpStatement{"TableRetry", "table", "--retry", {"0 to 1"}},
            HelpStatement{
                "TableStep", "table", "--step", {"0.000001 to 1000", "(default: 0.001)"}}),
        BothLocales),
    [](const ::testing::TestParamInfo<HelpStatements::ParamType>& info) {
        // Adds the locale to the statement's name, since Combine lists each statement once for
        // each locale.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// The manual's entry whose term starts with term, within the section (".SH"
// or ".SS") of that title, as plain text: the font macros and quotes
// dropped, "\-" as "-", its words single-spaced.
std::string ManualEntry(const std::string& title, const std::string& term) {
    // A file that cannot be opened makes the first getline fail, so the function returns an empty
    // entry, and the ASSERT_NE of its caller reports that the term was not found.
    std::ifstream manual(TRUNKWISE_MANUAL_PATH);
    std::string section;
    std::string entry;
    // True for the one line after a .TP in the wanted section, as that line holds the term of a
    // tagged paragraph. inside tells that the term matched and that the text is being collected.
    bool termNext = false;
    bool inside = false;
    for (std::string line; std::getline(manual, line);) {
        const bool request = line.starts_with(".");
        // The macro is the text from the point to the first blank, or the whole line if it has
        // none: ".TP" for ".TP" and ".B" for ".B text". A line of plain text has an empty macro
        // and so passes the test below.
        std::string macro = request ? line.substr(0, line.find(' ')) : "";
        // Each of these macros ends a paragraph. If the wanted entry is being collected, it is
        // complete and is returned; the same term further on in the manual is then not looked at.
        if (macro == ".SH" || macro == ".SS" || macro == ".TP" || macro == ".PP") {
            if (inside)
                return entry;
            // The title is the rest of the line after the macro and one blank, taken as it is
            // written, and must equal the title asked for. A subsection replaces its section here,
            // so an entry under ".SS" is found by the title of the subsection alone.
            if (macro == ".SH" || macro == ".SS")
                section = line.substr(macro.size() + 1);
            termNext = macro == ".TP" && section == title;
            continue;
        }
        // A font macro and the blank after it are dropped and its argument is kept. The min covers
        // a macro without an argument, where macro.size() + 1 would lie beyond the end of the line
        // and substr would throw.
        std::string text = request ? line.substr(std::min(line.size(), macro.size() + 1)) : line;
        std::erase(text, '"');
        // Erases the backslash and leaves the dash, then searches on from the same place:
        // "\-\-lines" first becomes "-\-lines" and then "--lines".
        for (std::size_t at = text.find("\\-"); at != std::string::npos; at = text.find("\\-", at))
            text.erase(at, 1);
        // The blank after the term keeps "--lines" from matching the entry of "--lines-for", while
        // "--lines" followed by the name of its value still counts.
        if (termNext)
            inside = text == term || text.starts_with(term + " ");
        // Cleared after one line, so a word in the body of some other entry is not mistaken for a
        // term. The term's own line is added below, which makes it the start of the returned
        // entry.
        termNext = false;
        if (inside)
            for (const std::string& word : Words(text))
                entry += (entry.empty() ? "" : " ") + word;
    }
    // Reached when the manual ends inside the wanted entry, or when the term was not found and the
    // entry is empty.
    return entry;
}

// Uses the texts the core keeps for its limits and formats no number itself, so the result is
// spelt as the core spells it.
std::string Range(const FieldRange& range) {
    return std::string(range.lowestText) + " to " + range.highestText;
}

std::string Spaced(const std::vector<std::string>& texts) {
    std::string spaced;
    for (const std::string& text : texts)
        spaced += (spaced.empty() ? "" : " ") + text;
    return spaced;
}

// A limit or default of the core that an option's help and the manual both
// state, each in its own words around the core's value ("%" stands for it).
struct AgreedStatement {
    const char* name;
    const char* subcommand;
    const char* option;
    const char* manualSection;
    const char* manualTerm;
    // Comes from the core at run time, so a limit changed there makes this test look for the new
    // number in the help and in the manual. If either still states the old one, the case fails.
    std::string value;
    // The words around the value tie it to the right statement. A bare "%" accepts the value
    // anywhere in the option's entry, while "(with --window %)" finds it only as the window's
    // limit.
    std::string helpSays;
    std::string manualSays;
};

// Puts the value in place of the first percent sign: "% CCS are 1 erlang" with 36 becomes "36 CCS
// are 1 erlang". The words must hold such a sign; without one, find returns npos and replace
// throws. Any further sign would stay as it is, so a statement cannot ask for a literal percent
// sign before its value.
std::string Stated(const std::string& words, const std::string& value) {
    std::string stated = words;
    stated.replace(stated.find('%'), 1, value);
    return stated;
}

// Crosses each statement with both locales. The locale changes the run of the help alone; the
// manual is read from its file and is the same each time.
class HelpAndManual : public ::testing::TestWithParam<std::tuple<AgreedStatement, Locale>> {};

TEST_P(HelpAndManual, StateTheCoresLimitsAndDefaults) {
    const auto& [c, locale] = GetParam();
    ASSERT_TRUE(LocaleInstalled(locale.locale))
        << locale.locale << " is missing; tools/install-deps.sh generates it";
    const ChildResult result = RunCli({c.subcommand, "--help"}, locale.locale);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string help = OptionEntry(result.out, c.option);
    // Only an expectation, so that the manual is still checked when the help disagrees. A single
    // run then shows whether one of the two has fallen behind or both.
    EXPECT_NE(help.find(Stated(c.helpSays, c.value)), std::string::npos)
        << "no \"" << Stated(c.helpSays, c.value) << "\" in " << help;
    const std::string manual = ManualEntry(c.manualSection, c.manualTerm);
    // Tells a missing entry from a wrong statement: a renamed section or term in the manual is
    // reported by its name and not as a missing number.
    ASSERT_NE(manual, "") << "no entry " << c.manualTerm << " under " << c.manualSection;
    EXPECT_NE(manual.find(Stated(c.manualSays, c.value)), std::string::npos)
        << "no \"" << Stated(c.manualSays, c.value) << "\" in " << manual;
}

// The section and the term must be written as they stand in the manual. The limits of the three
// requests are stated there under the planner's and the window's rule, so one entry answers for
// several options, and the words around the value, such as "traffic from %" and "blocking from %",
// tell them apart. The defaults of the table, the bandwidth and the busy hour come from the
// default-built request objects or from named constants, so they are the values used when an
// option is left out.
INSTANTIATE_TEST_SUITE_P(
    Help, HelpAndManual,
    ::testing::Combine(
        ::testing::Values(
            AgreedStatement{"PlannerTraffic", "lines", "--traffic", "DESCRIPTION",
                            "the planner's rule", PlannerRangeText(PlannerField::Traffic, '.'), "%",
                            "traffic from %"},
            AgreedStatement{"WindowTraffic", "lines", "--traffic", "DESCRIPTION",
                            "the window's rule", Range(field_ranges::Traffic), "(with --window %)",
                            "traffic % erlangs"},
            AgreedStatement{"PlannerBlocking", "lines", "--blocking", "DESCRIPTION",
                            "the planner's rule", PlannerRangeText(PlannerField::Blocking, '.'),
                            "%", "blocking from %"},
            AgreedStatement{"WindowBlocking", "traffic", "--blocking", "DESCRIPTION",
                            "the window's rule", Range(field_ranges::Blocking), "(with --window %)",
                            "blocking %"},
            AgreedStatement{"PlannerLines", "blocking", "--lines", "DESCRIPTION",
                            "the planner's rule", PlannerRangeText(PlannerField::Lines, '.'), "%",
                            "lines, %"},
            AgreedStatement{"WindowLines", "traffic", "--lines", "DESCRIPTION", "the window's rule",
                            Range(field_ranges::Lines), "(with --window from %)", "% lines"},
            AgreedStatement{"RequestStepDefault", "traffic", "--step", "DESCRIPTION", "traffic",
                            StepText(planner_limits::DefaultStepUnits), "; % unless given",
                            "(% unless given)"},
            AgreedStatement{"RequestRetry", "blocking", "--retry", "Callers who retry", "--retry",
                            PlannerRangeText(PlannerField::Retry, '.'), "%",
                            "from % or as a percentage"},
            AgreedStatement{"Ccs", "lines", "--ccs", "Traffic from calls", "--ccs",
                            std::to_string(CcsPerErlang), "% CCS are 1 erlang",
                            "% CCS are 1 erlang"},
            AgreedStatement{"TableLines", "table", "--lines", "Table limits", "--lines",
                            std::to_string(table_limits::MostLines), "1 to %", "from 1 to %"},
            AgreedStatement{"TableLinesDefault", "table", "--lines", "Table limits", "--lines",
                            TableOptions().lines, "(default: %)", "Default %."},
            AgreedStatement{"TableTargets", "table", "--blocking", "Table limits", "--blocking",
                            std::string(table_limits::LowestTarget) + " to " +
                                table_limits::HighestTarget,
                            "each from %", "Each from %"},
            AgreedStatement{"TableTargetsDefault", "table", "--blocking", "Table limits",
                            "--blocking", Spaced(TableOptions().blocking), "(default: %)",
                            "Default %."},
            AgreedStatement{"TableStep", "table", "--step", "Table limits", "--step",
                            StepText(table_limits::FinestStepUnits) + " to " +
                                StepText(table_limits::CoarsestStepUnits),
                            "erlangs, %;", "From %,"},
            AgreedStatement{"TableStepDefault", "table", "--step", "Table limits", "--step",
                            StepText(table_limits::DefaultStepUnits), "(default: %)", "Default %;"},
            AgreedStatement{"TableRetry", "table", "--retry", "Table limits", "--retry",
                            PlannerRangeText(PlannerField::Retry, '.'), "%", "From %, or a"},
            AgreedStatement{"TableRetryDefault", "table", "--retry", "Table limits", "--retry",
                            table_limits::LeastRetry, "(default: %)", "Default %."},
            AgreedStatement{"TableTraffic", "table", "--lines-for", "Table limits", "--lines-for",
                            table_limits::MostTraffic, "above 0 and up to %",
                            "above 0 and up to %"},
            AgreedStatement{"BandwidthLines", "bandwidth", "--lines", "SIP trunk bandwidth",
                            "--lines", std::to_string(BandwidthMostLines),
                            "whole number from 1 to %", "whole number from 1 to %"},
            AgreedStatement{"BandwidthCodecDefault", "bandwidth", "--codec", "SIP trunk bandwidth",
                            "--codec", BandwidthRequest().codec, "(default: %)", "Default %."},
            AgreedStatement{"BandwidthPacketTimes", "bandwidth", "--ptime", "SIP trunk bandwidth",
                            "--ptime", AcceptedPacketTimes(), "milliseconds, %",
                            "time, % milliseconds"},
            AgreedStatement{"BandwidthPacketTimeDefault", "bandwidth", "--ptime",
                            "SIP trunk bandwidth", "--ptime", BandwidthRequest().packetTime,
                            "(default: %)", "Default %."},
            AgreedStatement{"BandwidthLinkDefault", "bandwidth", "--link", "SIP trunk bandwidth",
                            "--link", BandwidthRequest().link, "(default: %)", "Default %"},
            AgreedStatement{"BusyHourBlocking", "busy-hour", "--blocking",
                            "Busy hour from call logs", "--blocking",
                            PlannerRangeText(PlannerField::Blocking, '.'), "%", "From %,"},
            AgreedStatement{"BusyHourBlockingDefault", "busy-hour", "--blocking",
                            "Busy hour from call logs", "--blocking",
                            busy_hour_limits::DefaultBlocking, "(default: %)", "Default %."},
            AgreedStatement{"BusyHourHighDays", "busy-hour", "--high-days",
                            "Busy hour from call logs", "--high-days",
                            std::to_string(busy_hour_limits::MostDays), "1 to %", "from 1 to %."},
            AgreedStatement{"BusyHourHighDaysDefault", "busy-hour", "--high-days",
                            "Busy hour from call logs", "--high-days",
                            std::to_string(busy_hour_limits::DefaultHighDays), "(default: %)",
                            "Default %."},
            AgreedStatement{"BusyHourNormalDays", "busy-hour", "--normal-days",
                            "Busy hour from call logs", "--normal-days",
                            std::to_string(busy_hour_limits::MostDays), "1 to %", "from 1 to %."},
            AgreedStatement{"BusyHourNormalDaysDefault", "busy-hour", "--normal-days",
                            "Busy hour from call logs", "--normal-days",
                            std::to_string(busy_hour_limits::DefaultNormalDays), "(default: %)",
                            "Default %."},
            AgreedStatement{"BusyHourDays", "busy-hour", "--days", "Busy hour from call logs",
                            "--days", AcceptedCountedDays(), "count: %", "count: %."}),
        BothLocales),
    [](const ::testing::TestParamInfo<HelpAndManual::ParamType>& info) {
        // Marks the two runs of a statement with their locale, as the other suites crossed with
        // BothLocales do.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A traffic request looks for the traffic, so "--traffic" must not occur in its help, not even in
// a sentence: the last search covers the whole text and not just the list of options.
TEST(CommandLineInformation, SubcommandHelpListsItsOptions) {
    const ChildResult result = RunCli({"traffic", "--help"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("--lines"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("--blocking"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("--traffic"), std::string::npos) << result.out;
}

TEST(CommandLineInformation, VersionNamesProgramAndRelease) {
    // The flag, its short form and the subcommand must give the same line. The spelling is added
    // to each failure, since the loop does not stop at the first.
    for (const char* spelling : {"--version", "-V", "version"}) {
        const ChildResult result = RunCli({spelling});
        EXPECT_EQ(result.exitCode, 0) << spelling;
        // TRUNKWISE_VERSION is a string literal joined to its neighbours by the compiler, so the
        // program must report the version this test was built with.
        EXPECT_EQ(result.out, "trunkwise-cli " TRUNKWISE_VERSION "\n") << spelling;
        EXPECT_EQ(result.err, "") << spelling;
    }
}

// Each help ends with the exit status, once.
TEST(CommandLineInformation, EveryHelpStatesTheExitStatusOnce) {
    for (const std::string& command : std::vector<std::string>{
             "help", "lines", "blocking", "traffic", "table", "bandwidth", "busy-hour"}) {
        const std::string help = RunCli({"help", command}).out;
        // Starts with a blank line, so the note is found as a paragraph of its own. The search for
        // a second one begins after the whole note and leaves out the newlines, so that a
        // repetition within a paragraph is caught as well.
        const std::string note = "\n\nExit status: ";
        const std::size_t at = help.find(note);
        ASSERT_NE(at, std::string::npos) << command << ":\n" << help;
        EXPECT_EQ(help.find("Exit status", at + note.size()), std::string::npos) << command << ":\n"
                                                                                 << help;
        // The last of the codes, with its full stop and one newline, must be the end of the help:
        // neither a blank line nor further text may follow it.
        EXPECT_TRUE(help.ends_with("4 the output could not be written.\n")) << command;
    }
}

// Every command that writes to stdout reports a write that fails, instead of
// ending with 0 as if the answer had been given.
struct WriteFailure {
    const char* name;
    std::vector<std::string> arguments;
    ChildStdout stdoutKind;
    // The system's own text for the error, which the program adds after its message. A device that
    // is full and a descriptor that is closed give different ones, so the test also shows that the
    // real cause is reported.
    const char* cause;
};

// All cases run in the C locale, where the system's error texts are the English ones given below.
class WriteFailures : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(WriteFailures, SaysWhyOnStderrAndExitsWithFour) {
    const WriteFailure& failure = GetParam();
    // Calls RunChild directly, as RunCli offers no choice of stdout. Nothing the program writes to
    // stdout is collected in these runs, so result.out is not looked at.
    const ChildResult result =
        RunChild(TRUNKWISE_CLI_PATH, failure.arguments, PointLocale, failure.stdoutKind);
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err,
              std::string("trunkwise-cli: cannot write the output: ") + failure.cause + "\n");
}

constexpr const char* NoSpace = "No space left on device";
constexpr const char* BadDescriptor = "Bad file descriptor";

// The rows cover the different kinds of output: an answer, a table, a reverse table, the help, the
// version and the bandwidth. /dev/full refuses a write with ENOSPC, and a closed descriptor with
// EBADF. Each of these commands would end with 0 if its output could be written, so the 4 comes
// from the failed write alone.
INSTANTIATE_TEST_SUITE_P(
    Outputs, WriteFailures,
    ::testing::Values(
        WriteFailure{"RequestToFullDevice",
                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05"},
                     ChildStdout::Full,
                     NoSpace},
        WriteFailure{"RequestToClosedStdout",
                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05"},
                     ChildStdout::Closed,
                     BadDescriptor},
        WriteFailure{"TableToFullDevice", {"table"}, ChildStdout::Full, NoSpace},
        WriteFailure{
            "LongTableToFullDevice", {"table", "--lines", "1-10000"}, ChildStdout::Full, NoSpace},
        WriteFailure{"ReverseTableToClosedStdout",
                     {"table", "--lines-for", "10", "--csv"},
                     ChildStdout::Closed,
                     BadDescriptor},
        WriteFailure{"HelpToFullDevice", {"--help"}, ChildStdout::Full, NoSpace},
        WriteFailure{"SubcommandHelpToClosedStdout",
                     {"table", "--help"},
                     ChildStdout::Closed,
                     BadDescriptor},
        WriteFailure{"BandwidthToFullDevice",
                     {"bandwidth", "--lines", "14", "--explain"},
                     ChildStdout::Full,
                     NoSpace},
        WriteFailure{"VersionToFullDevice", {"--version"}, ChildStdout::Full, NoSpace},
        WriteFailure{"VersionToClosedStdout", {"--version"}, ChildStdout::Closed, BadDescriptor}),
    CaseName());

// A reader that stops after the first row, as "| head -2" does, gets it
// while the program is still at work on the rest: the pipe could take the
// whole table, so nothing but the work keeps the program running. A table
// written only at its end would have been done before its first row came.
// The program then ends quietly by the broken pipe at its next row.
TEST(TableStreaming, FirstRowComesBeforeTheTableIsDone) {
    // Two lines are wanted: the header and the row for one line. The second shows that a computed
    // row has come through and not just a header, which could be written before any work is done.
    const auto result =
        ReadFirstLines(TRUNKWISE_CLI_PATH, {"table", "--lines", "1-10000", "--csv"}, 2);
    EXPECT_EQ(result.lines,
              (std::vector<std::string>{"lines,0.001,0.002,0.005,0.01,0.02,0.05,0.1",
                                        "1,0.001,0.002,0.005,0.010,0.020,0.052,0.111"}));
    EXPECT_TRUE(result.stillRunning);
    // The negative number says that the signal itself ended the program. Had it ignored SIGPIPE
    // and reported the failed write instead, it would have ended with 4 and a message on stderr,
    // which must be empty here.
    EXPECT_EQ(result.exitCode, -SIGPIPE);
    EXPECT_EQ(result.err, "");
}

// Bad usage shows the usage of the subcommand given; without one, the
// message points to the help alone.
const std::string LinesUsage =
    "Usage: trunkwise-cli lines (--traffic TEXT | --calls N --holding TIME | --ccs N)\n"
    "                           --blocking TEXT [--retry SHARE] [--window]\n"
    "                           [--explain]\n"
    "Run 'trunkwise-cli lines --help' for more information.\n";
// The line breaks and the indentation are part of the expected text. Wrapped lines start under the
// first option, so a longer subcommand name moves them to the right, and a new option may shift
// where the lines break.
const std::string BlockingUsage =
    "Usage: trunkwise-cli blocking (--traffic TEXT | --calls N --holding TIME |\n"
    "                              --ccs N) --lines TEXT [--retry SHARE] [--window]\n"
    "                              [--explain]\n"
    "Run 'trunkwise-cli blocking --help' for more information.\n";
const std::string TableUsage =
    "Usage: trunkwise-cli table [--lines RANGE | --lines-for ERLANGS...]\n"
    "                           [--blocking TARGET...] [--step ERLANGS]\n"
    "                           [--retry SHARE] [--csv | --csv-locale]\n"
    "Run 'trunkwise-cli table --help' for more information.\n";
const std::string BandwidthUsage =
    "Usage: trunkwise-cli bandwidth --lines N [--codec CODEC] [--ptime MS]\n"
    "                               [--link LINK] [--srtp] [--explain]\n"
    "Run 'trunkwise-cli bandwidth --help' for more information.\n";
// Used where no subcommand is known whose usage could be shown: an unknown one, none at all, two
// at once, or "help" and "version" with a word too many.
const std::string Usage = "Run 'trunkwise-cli --help' for more information.\n";

// Each message names what is wrong, in the user's own words. Bad usage (2)
// adds the usage; a refused value (1) is the one line.
struct UsageMessage {
    const char* name;
    std::vector<std::string> arguments;
    int exitCode;
    // Without the newline, which the test adds. It is the whole message for a refused value and
    // the first of several lines for bad usage.
    std::string firstLine;
    // A reference, so a row must name one of the constants above, which live as long as the
    // program. A text built within the row would be gone by the time the test reads it. Rows that
    // leave the member out point to the general hint.
    const std::string& usage = Usage;
};

// Runs in the C locale alone, since the messages are about names and order and not about numbers
// written with a separator.
class UsageMessages : public ::testing::TestWithParam<UsageMessage> {};

TEST_P(UsageMessages, NamesWhatIsWrong) {
    const UsageMessage& message = GetParam();
    const ChildResult result = RunCli(message.arguments);
    EXPECT_EQ(result.exitCode, message.exitCode);
    EXPECT_EQ(result.out, "");
    // The conditional needs its parentheses, as + binds more tightly than ?:. For an exit code of
    // 1 nothing may follow the line, whatever usage the row refers to.
    EXPECT_EQ(result.err, message.firstLine + "\n" + (message.exitCode == 2 ? message.usage : ""));
}

// The rows mark out when a name is guessed. "--traf" and "--blo" are beginnings of a name,
// "--trafic" and "tabel" are near one, and "--lines-f" is near two, which are both offered. "--li"
// has two letters and "-x" one, so they get no guess. The usage shown follows the subcommand
// found, even when a word before it is at fault. In the last row 40 characters of the option are
// quoted, "--bogus" and 33 times "x", before the ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Messages, UsageMessages,
    ::testing::Values(
        UsageMessage{"ShortenedOption",
                     {"lines", "--traf", "9", "--blocking", "0.05"},
                     2,
                     R"(trunkwise-cli: lines: unknown option "--traf"; did you mean "--traffic"?)",
                     LinesUsage},
        UsageMessage{"SubcommandOneLetterShort",
                     {"line", "--traffic", "9", "--blocking", "0.05"},
                     2,
                     R"(trunkwise-cli: unknown subcommand "line"; did you mean "lines"?)"},
        UsageMessage{"SubcommandLettersSwapped",
                     {"tabel"},
                     2,
                     R"(trunkwise-cli: unknown subcommand "tabel"; did you mean "table"?)"},
        UsageMessage{
            "OptionMisspelt",
            {"lines", "--trafic", "9", "--blocking", "0.05"},
            2,
            R"(trunkwise-cli: lines: unknown option "--trafic"; did you mean "--traffic"?)",
            LinesUsage},
        UsageMessage{
            "OptionMisspeltWithValue",
            {"blocking", "--window", "--traffic", "9", "--line=14"},
            2,
            R"(trunkwise-cli: blocking: unknown option "--line=14"; did you mean "--lines"?)",
            BlockingUsage},
        UsageMessage{
            "OptionNearTwo",
            {"table", "--lines-f", "5"},
            2,
            R"(trunkwise-cli: table: unknown option "--lines-f"; did you mean "--lines" or "--lines-for"?)",
            TableUsage},
        // A name cut short is guessed from three letters on.
        UsageMessage{"TwoLettersGetNoGuess",
                     {"table", "--li"},
                     2,
                     R"(trunkwise-cli: table: unknown option "--li")",
                     TableUsage},
        UsageMessage{"ThreeLettersGuessByPrefix",
                     {"table", "--blo"},
                     2,
                     R"(trunkwise-cli: table: unknown option "--blo"; did you mean "--blocking"?)",
                     TableUsage},
        UsageMessage{"OneLetterOptionGetsNoGuess",
                     {"lines", "-x"},
                     2,
                     R"(trunkwise-cli: lines: unknown option "-x")",
                     LinesUsage},
        // The program's own options are guessed as a subcommand's are.
        UsageMessage{"TopLevelOptionMisspelt",
                     {"--verison"},
                     2,
                     R"(trunkwise-cli: unknown option "--verison"; did you mean "--version"?)"},
        UsageMessage{"TopLevelOptionMisspeltBeforeASubcommand",
                     {"--hlep", "table"},
                     2,
                     R"(trunkwise-cli: unknown option "--hlep"; did you mean "--help"?)",
                     TableUsage},
        UsageMessage{"TopLevelOptionCutShort",
                     {"--vers"},
                     2,
                     R"(trunkwise-cli: unknown option "--vers"; did you mean "--version"?)"},
        UsageMessage{"HelpForUnknownSubcommand",
                     {"help", "line"},
                     2,
                     R"(trunkwise-cli: unknown subcommand "line"; did you mean "lines"?)"},
        UsageMessage{"VersionMisspelt",
                     {"verison"},
                     2,
                     R"(trunkwise-cli: unknown subcommand "verison"; did you mean "version"?)"},
        UsageMessage{"VersionWithAnArgument",
                     {"version", "lines"},
                     2,
                     R"(trunkwise-cli: version: unexpected argument "lines")"},
        UsageMessage{"HelpForTwoSubcommands",
                     {"help", "lines", "table"},
                     2,
                     R"(trunkwise-cli: help: unexpected argument "table")"},
        UsageMessage{"UnknownSubcommand",
                     {"erlang", "--traffic", "9"},
                     2,
                     R"(trunkwise-cli: unknown subcommand "erlang")"},
        UsageMessage{"NoSubcommand", {}, 2, "trunkwise-cli: a subcommand is required"},
        UsageMessage{"UnknownSubcommandBeforeAnother",
                     {"extra", "lines", "--traffic", "9", "--blocking", "0.05"},
                     2,
                     R"(trunkwise-cli: unexpected argument "extra")",
                     LinesUsage},
        UsageMessage{"StrayArgument",
                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05", "extra"},
                     2,
                     R"(trunkwise-cli: lines: unexpected argument "extra")",
                     LinesUsage},
        // "-.5" is a value, as "-5" is, so it is a stray word, not an option.
        UsageMessage{"StrayNegativeFraction",
                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05", "-.5"},
                     2,
                     R"(trunkwise-cli: lines: unexpected argument "-.5")",
                     LinesUsage},
        UsageMessage{"TableStrayWord",
                     {"table", "extra"},
                     2,
                     R"(trunkwise-cli: table: unexpected argument "extra")",
                     TableUsage},
        UsageMessage{"AnotherSubcommandsOption",
                     {"lines", "--window", "--traffic", "9", "--blocking", "0.05", "--lines", "3"},
                     2,
                     R"(trunkwise-cli: lines: unknown option "--lines")",
                     LinesUsage},
        UsageMessage{"StrayWordAfterEmptyValue",
                     {"lines", "--window", "--traffic=", "9", "--blocking", "0.05"},
                     2,
                     R"(trunkwise-cli: lines: unexpected argument "9")",
                     LinesUsage},
        UsageMessage{"MissingOption",
                     {"lines", "--window", "--traffic", "9"},
                     2,
                     "trunkwise-cli: --blocking is missing",
                     LinesUsage},
        UsageMessage{"BandwidthWithoutLines",
                     {"bandwidth", "--codec", "g711"},
                     2,
                     "trunkwise-cli: --lines is missing",
                     BandwidthUsage},
        UsageMessage{"BandwidthFlagGivenTwice",
                     {"bandwidth", "--lines", "14", "--srtp", "--srtp"},
                     2,
                     "trunkwise-cli: --srtp is given more than once",
                     BandwidthUsage},
        UsageMessage{"MissingValue",
                     {"lines", "--window", "--blocking", "0.05", "--traffic"},
                     2,
                     "trunkwise-cli: --traffic needs a value",
                     LinesUsage},
        UsageMessage{"GivenTwice",
                     {"table", "--step", "1", "--step", "2"},
                     2,
                     "trunkwise-cli: --step is given more than once",
                     TableUsage},
        UsageMessage{"RequestOptionGivenTwice",
                     {"lines", "--window", "--traffic", "9", "--traffic=10", "--blocking", "0.05"},
                     2,
                     "trunkwise-cli: --traffic is given more than once",
                     LinesUsage},
        UsageMessage{"FlagGivenTwice",
                     {"table", "--csv", "--lines", "3", "--csv"},
                     2,
                     "trunkwise-cli: --csv is given more than once",
                     TableUsage},
        // A list takes several values after one option, never a second option.
        UsageMessage{"ListGivenTwice",
                     {"table", "--blocking", "0.01", "--blocking", "0.02"},
                     2,
                     "trunkwise-cli: --blocking is given more than once",
                     TableUsage},
        UsageMessage{"ReverseListGivenTwice",
                     {"table", "--lines-for", "5", "--lines-for", "6"},
                     2,
                     "trunkwise-cli: --lines-for is given more than once",
                     TableUsage},
        // The parser's own message holds the value as typed: escaped, as
        // every quoted argument is.
        UsageMessage{"FlagGivenAControlByte",
                     {"table", "--csv=c8\x01\x05\t+"},
                     2,
                     R"(trunkwise-cli: Could not convert: --csv = c8\x01\x05\x09+)",
                     TableUsage},
        UsageMessage{"OptionBeforeSubcommand",
                     {"--traffic", "9", "lines", "--blocking", "0.05"},
                     2,
                     R"(trunkwise-cli: "--traffic" must come after the subcommand "lines")",
                     LinesUsage},
        UsageMessage{"TwoSubcommands",
                     {"lines", "blocking"},
                     2,
                     R"(trunkwise-cli: one subcommand at a time: "lines" and "blocking")"},
        UsageMessage{"ExcludedOptions",
                     {"table", "--lines-for", "5", "--step", "1"},
                     2,
                     "trunkwise-cli: --lines-for cannot be used with --step",
                     TableUsage},
        UsageMessage{
            "RetryWithTheWindow",
            {"lines", "--window", "--traffic", "9", "--blocking", "0.05", "--retry", "0.5"},
            2,
            "trunkwise-cli: --retry cannot be used with --window: the window knows no "
            "retries",
            LinesUsage},
        UsageMessage{"BothKindsOfCsv",
                     {"table", "--csv-locale", "--csv"},
                     2,
                     "trunkwise-cli: --csv-locale cannot be used with --csv",
                     TableUsage},
        UsageMessage{"ExcludedLines",
                     {"table", "--lines-for", "5", "--lines", "3"},
                     2,
                     "trunkwise-cli: --lines-for cannot be used with --lines",
                     TableUsage},
        // Long texts come back cut, as control bytes come back escaped.
        UsageMessage{"LongTextCut",
                     {"table", "--bogus" + std::string(130000, 'x')},
                     2,
                     "trunkwise-cli: table: unknown option \"--bogus" + std::string(33, 'x') +
                         "\u2026\"",
                     TableUsage}),
    CaseName());

// An option followed by another option lacks its value, whatever the parser
// would take for one; given with "=", the text is the value and is read.
INSTANTIATE_TEST_SUITE_P(
    MissingValues, UsageMessages,
    ::testing::Values(UsageMessage{"BeforeAFlag",
                                   {"lines", "--traffic", "--explain", "--blocking", "0.05"},
                                   2,
                                   "trunkwise-cli: --traffic needs a value",
                                   LinesUsage},
                      UsageMessage{"BeforeAnOptionWithItsValue",
                                   {"lines", "--calls", "--holding", "3", "--blocking", "0.1"},
                                   2,
                                   "trunkwise-cli: --calls needs a value",
                                   LinesUsage},
                      UsageMessage{
                          "RetryBeforeAFlag",
                          {"blocking", "--traffic", "9", "--lines", "14", "--retry", "--window"},
                          2,
                          "trunkwise-cli: --retry needs a value",
                          BlockingUsage},
                      UsageMessage{"ListBeforeAFlag",
                                   {"table", "--blocking", "--csv"},
                                   2,
                                   "trunkwise-cli: --blocking needs a value",
                                   TableUsage},
                      UsageMessage{"TrafficValuesBeforeAnOption",
                                   {"table", "--lines-for", "--blocking", "0.01"},
                                   2,
                                   "trunkwise-cli: --lines-for needs a value",
                                   TableUsage},
                      UsageMessage{"BandwidthLinesBeforeAFlag",
                                   {"bandwidth", "--lines", "--srtp"},
                                   2,
                                   "trunkwise-cli: --lines needs a value",
                                   BandwidthUsage},
                      UsageMessage{"GivenWithEquals",
                                   {"lines", "--traffic=--explain", "--blocking", "0.05"},
                                   1,
                                   "trunkwise-cli: --traffic: \"--explain\" is not a number"}),
    CaseName());

// The limits themselves, as written, are accepted.
TEST(TableLimits, BoundsAsWrittenAreAccepted) {
    // Passes the core's own texts for the lowest and the highest target, so a limit that its own
    // check refused would show. The finest step goes with one and two lines, few enough for the
    // step to be in reach even at the highest target.
    const ChildResult result =
        RunCli({"table", "--lines", "1-2", "--blocking", table_limits::LowestTarget,
                table_limits::HighestTarget, "--step", "0.000001", "--csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The other end of the reach: 10000 lines at 0.999, where the refusals above say that the
    // accepted steps start at 0.001735. 0.0018 is just coarser and a whole number of millionths,
    // 1800, so it must pass.
    const ChildResult coarse =
        RunCli({"table", "--lines", "10000", "--blocking", "0.999", "--step", "0.0018"});
    EXPECT_EQ(coarse.exitCode, 0) << coarse.err;
    // The greatest traffic at the lowest target needs more lines than any other cell of a reverse
    // table, so it shows that such a count is still found and printed.
    const ChildResult widest = RunCli({"table", "--lines-for", table_limits::MostTraffic,
                                       "--blocking", table_limits::LowestTarget});
    EXPECT_EQ(widest.exitCode, 0) << widest.err;
}

} // namespace
} // namespace trunkwise
