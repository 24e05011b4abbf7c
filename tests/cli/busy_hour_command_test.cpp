// The busy hour from call logs end to end: small logs written by the test,
// read by the built program in the C locale and in de_DE.UTF-8, where the
// report writes decimal commas and --csv-locale semicolons, while the JSON
// and the plain CSV stay the same.

#include "child_process.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace trunkwise {
namespace {

using cases::PrintTo;
using testing::ChildResult;
using testing::RunChild;

// A folder of hand-made logs, written once.
const std::string& Logs() {
    // The lambda runs at the first call and the static keeps its path, so the tests of one process
    // share one folder, while another process running this program makes a folder of its own. A
    // test may add files under names not used here, as the quarter-hour sums do below.
    static const std::string folder = [] {
        // TempDir() ends in a path separator, so the name follows it directly. mkdtemp needs a
        // pattern that ends in six X and overwrites them in place, hence a writable string and not
        // a literal.
        std::string pattern = ::testing::TempDir() + "busy_hour_XXXXXX";
        // On success the pointer leads into pattern's own buffer, so the path is copied into dir
        // for keeping; on failure it is null.
        const char* made = mkdtemp(pattern.data());
        // A fatal GoogleTest assertion can stand only in a function that returns void, so a
        // missing folder ends the program here. Going on would turn one cause into the failure of
        // many rows.
        if (!made)
            std::abort();
        const std::string dir = made;
        // The stream is a temporary, closed and flushed at the end of the statement, so a log is
        // complete before a child opens it. Binary mode keeps the line ends as written.
        const auto write = [&](const char* name, const std::string& text) {
            std::ofstream(dir + "/" + name, std::ios::binary) << text;
        };
        // Durations are in seconds. A blocked bid is a row with duration 0 and a 1 in the last
        // column; it counts among the rows but not among the calls, so week.csv gives nine rows
        // and seven calls.
        const std::string header = "start,duration,blocked\n";
        // 300, 900 and 600 s from 09:00: the hours from 08:45 and 09:00 tie.
        write("one.csv", header + "2024-03-04 09:10:00,1800,0\n");
        // Monday to Saturday; blocked bids on Wednesday and Thursday.
        write("week.csv", header + "2024-03-04 10:00:00,3600,0\n2024-03-05 10:00:00,1800,0\n"
                                   "2024-03-06 10:00:00,900,0\n2024-03-06 10:05:00,0,1\n"
                                   "2024-03-07 14:00:00,3600,0\n2024-03-07 14:00:00,3600,0\n"
                                   "2024-03-07 14:10:00,0,1\n2024-03-08 09:00:00,600,0\n"
                                   "2024-03-09 11:00:00,3600,0\n");
        // A spreadsheet's date in the third line.
        write("bad.csv", header + "2024-03-04 09:10:00,1800,0\n2020/2/10 22:41,60,0\n");
        // The two dates are a Saturday and a Sunday, so --days weekdays leaves no day that counts.
        // With --from and --to both on the 9th, the second row falls outside the period: two rows
        // read, one counted.
        write("weekend.csv", header + "2024-03-09 10:00:00,900,0\n2024-03-10 10:00:00,900,0\n");
        // Not even a header, so the program must report an empty file here and not a layout it
        // cannot recognise.
        write("empty.csv", "");
        // Sums carry no times of calls, so no day is partly covered.
        write("sums.csv",
              "date,start,seconds,erlangs,bids,blocked\n2024-03-04,10:00,900,1.000,1,0\n");
        return dir;
    }();
    // The reference is to the static above and stays valid until the program ends.
    return folder;
}

// "{dir}" stands for the folder of logs, "{.}" for the locale's decimal
// separator and "{,}" for its CSV field separator.
std::string Filled(std::string text, char decimal) {
    // The search goes on behind the inserted text, so a replacement is not searched again and the
    // loop ends even if it held the placeholder itself. With a comma, "0{.}01" has its match at 1,
    // becomes "0,01", and the next search starts at 2.
    const auto replace = [&](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    // Logs() is evaluated whether or not the text holds "{dir}", so filling a text also makes sure
    // the folder exists. That happens inside a running test; the table of rows, built at program
    // start, carries the placeholder instead of a path.
    replace("{dir}", Logs());
    replace("{.}", std::string(1, decimal));
    // A decimal comma would split a number into two CSV fields, so the field separator changes
    // with it. Plain CSV and JSON keep their commas in both locales, and their rows therefore
    // write "," and not "{,}".
    replace("{,}", decimal == ',' ? ";" : ",");
    return text;
}

// One command line and what it must answer. Arguments, out and errStart may hold the placeholders
// of Filled, which lets the same row serve both locales.
struct BusyHourRun {
    // Becomes part of the test's name, so it is limited to letters, digits and underscores and
    // must differ from the names of the other rows.
    const char* name;
    // What follows "busy-hour" on the command line; the test puts the command in front.
    std::vector<std::string> arguments;
    // 0 for a report, 1 for input or a value that is refused, 2 for bad usage. Warnings alone
    // leave it at 0.
    int exitCode;
    // The whole of standard output, compared exactly; empty where the run is refused.
    std::string out;
    // Compared from its start; usage faults go on with the usage lines, and
    // a system's reason is in the locale's language.
    std::string errStart;
};

// A locale to run in, together with what the test needs to know of it: the separator here must be
// the one the locale writes, or each figure in the expected report is wrong.
struct Locale {
    // Stands in the test's name in place of the locale's own, since "de_DE.UTF-8" has a point and
    // a hyphen, which GoogleTest does not accept there.
    const char* name;
    const char* locale;
    char separator;
};

// The parameter is a pair of row and locale, as Combine makes it, so a failure tells which of the
// two locales went wrong.
class BusyHourRuns : public ::testing::TestWithParam<std::tuple<BusyHourRun, Locale>> {};

// Fills the row's placeholders for the locale, runs the program once and compares exit code,
// standard output and standard error. None of the checks is fatal, so one run shows everything
// that differs.
TEST_P(BusyHourRuns, WriteTheReportOrSayWhatIsWrong) {
    const auto& [run, locale] = GetParam();
    std::vector<std::string> arguments{"busy-hour"};
    // Arguments are filled as well as the expected text: "--blocking 0{.}05" is typed as "0,05"
    // under de_DE, while the JSON must still answer with 0.05.
    for (const std::string& argument : run.arguments)
        arguments.push_back(Filled(argument, locale.separator));
    const ChildResult result = RunChild(TRUNKWISE_CLI_PATH, arguments, locale.locale);
    // The child's own message is attached, as it usually tells why an exit code is not the
    // expected one.
    EXPECT_EQ(result.exitCode, run.exitCode) << result.err;
    EXPECT_EQ(result.out, Filled(run.out, locale.separator));
    const std::string err = Filled(run.errStart, locale.separator);
    // An empty errStart would match any standard error, so a new row has to name at least the
    // start of what it expects, as the rows below do.
    EXPECT_TRUE(result.err.starts_with(err)) << result.err;
    // Whole lines are the whole of standard error.
    if (run.exitCode != 2 && err.ends_with('\n')) {
        // Catches a warning too many, which the comparison of the start lets pass. Exit code 2 is
        // left out because usage lines follow the message, and a row such as NoSuchFile, which
        // stops at ": ", leaves the rest open.
        EXPECT_EQ(result.err, err);
    }
}

// The covered time runs from the first start to the last end: the call of one.csv begins at
// 09:10:00 and its 1800 s end at 09:40:00. Runs copies this text and the table below while it is
// initialised, so both must be defined before it.
const std::string OneCallWarnings =
    "trunkwise-cli: warning: the first day, 2024-03-04, is covered only from 2024-03-04 "
    "09:10:00, where the log begins\n"
    "trunkwise-cli: warning: the last day, 2024-03-04, is covered only until 2024-03-04 "
    "09:40:00, where the log ends\n";

// 1800 s in an hour are 0.5 E. Three lines would block about 0.0127 of it and four about 0.0016,
// so a target of 0.01 takes four. With a single day the means equal the busiest hour, and of the
// two hours that tie the earlier one, 08:45, is reported.
const std::string OneCallTable =
    "load             day         start  erlangs  offered  lines at 0{.}01\n"
    "busiest          2024-03-04  08:45    0{.}500                       4\n"
    "high                                  0{.}500                       4\n"
    "normal                                0{.}500                       4\n"
    "time-consistent              08:45    0{.}500                       4\n"
    "\n"
    "high: the mean over 1 day, fewer than 5\n"
    "normal: the mean over 1 day, fewer than 30\n"
    "time-consistent: the hour from 08:45 over 1 day\n"
    "the lines are for the exact offered traffic, not for its rounded figure\n"
    "no bid was blocked: blocked bids may not be logged (Asterisk logs them only with "
    "congestion=yes)\n";

// In week.csv the two busiest weekdays are Thursday with 2 E and Monday with 1 E, a mean of 1.5 E.
// One of their four bids is blocked, so with half retried 1.5 × (1 - 1/8) / (1 - 1/4) = 1.75 E are
// offered. Added up over the weekdays, 14:00 has 7200 s and 10:00 has 6300 s, so 14:00 is the
// time-consistent hour: 7200 s over five days are 0.4 E. Saturday's call is read and counted as a
// row but adds to none of these loads.
const std::vector<BusyHourRun> Runs{
    BusyHourRun{"OneCall",
                {"{dir}/one.csv"},
                0,
                "format: csv\n"
                "files: {dir}/one.csv\n"
                "period: 2024-03-04 to 2024-03-04, 1 day, 1 with calls, 0 without\n"
                "rows: 1 read: 1 counted, 0 filtered, 0 outside the period, 0 skipped\n"
                "calls: 1\n"
                "most at once: 1, first at 2024-03-04 09:10:00\n"
                "\n" +
                    OneCallTable,
                OneCallWarnings},
    // 2 E with a third of its bids blocked, half of them retried:
    // 2 × (1 - 1/6) / (1 - 1/3) = 2.5 E offered, on 8 lines.
    BusyHourRun{"OfferedTrafficOfTheWeekdays",
                {"{dir}/week.csv", "--days", "weekdays", "--high-days", "2", "--normal-days", "3",
                 "--retry", "50%", "--blocking", "1 %"},
                0,
                "format: csv\n"
                "files: {dir}/week.csv\n"
                "period: 2024-03-04 to 2024-03-09, 6 days, 6 with calls, 0 without\n"
                "days that count: 5, weekdays\n"
                "rows: 9 read: 9 counted, 0 filtered, 0 outside the period, 0 skipped\n"
                "calls: 7\n"
                "most at once: 2, first at 2024-03-07 14:00:00\n"
                "\n"
                "load             day         start  erlangs  offered  lines at 0{.}01\n"
                "busiest          2024-03-07  14:00    2{.}000    2{.}500              8\n"
                "high                                  1{.}500    1{.}750              6\n"
                "normal                                1{.}167    1{.}313              5\n"
                "time-consistent              14:00    0{.}400    0{.}500              4\n"
                "\n"
                "high: E.500's high load, the mean of the 2 busiest days\n"
                "normal: E.500's normal load, the mean of the 3 busiest days\n"
                "time-consistent: the hour from 14:00 over 5 days\n"
                "the lines are for the exact offered traffic, not for its rounded figure\n"
                "with 0{.}5 of the blocked callers trying again, the blocking is per attempt\n",
                "trunkwise-cli: warning: the first day, 2024-03-04, is covered only from "
                "2024-03-04 10:00:00, where the log begins\n"
                "trunkwise-cli: warning: the last day, 2024-03-09, is covered only until "
                "2024-03-09 12:00:00, where the log ends\n"},
    BusyHourRun{"SkippedRowsAreCountedWithTheirLines",
                {"{dir}/bad.csv", "--format", "csv", "--skip-bad"},
                0,
                "format: csv\n"
                "files: {dir}/bad.csv\n"
                "period: 2024-03-04 to 2024-03-04, 1 day, 1 with calls, 0 without\n"
                "rows: 2 read: 1 counted, 0 filtered, 0 outside the period, 1 skipped\n"
                "skipped: 1 not a time, first at {dir}/bad.csv:3\n"
                "calls: 1\n"
                "most at once: 1, first at 2024-03-04 09:10:00\n"
                "\n" +
                    OneCallTable,
                OneCallWarnings},
    BusyHourRun{"DailyPeaksForASpreadsheet",
                {"{dir}/week.csv", "--daily", "--csv-locale", "--to", "2024-03-10"},
                0,
                "date{,}peak_start{,}seconds{,}erlangs\n"
                "2024-03-04{,}10:00{,}3600{,}1{.}000\n"
                "2024-03-05{,}09:30{,}1800{,}0{.}500\n"
                "2024-03-06{,}09:15{,}900{,}0{.}250\n"
                "2024-03-07{,}14:00{,}7200{,}2{.}000\n"
                "2024-03-08{,}08:15{,}600{,}0{.}167\n"
                "2024-03-09{,}11:00{,}3600{,}1{.}000\n"
                "2024-03-10{,}00:00{,}0{,}0{.}000\n",
                "trunkwise-cli: warning: the first day, 2024-03-04, is covered only from "
                "2024-03-04 10:00:00, where the log begins\n"
                "trunkwise-cli: warning: the last day, 2024-03-10, is covered only until "
                "2024-03-09 12:00:00, where the log ends\n"},
    BusyHourRun{"DailyPeaksForPrograms",
                {"{dir}/one.csv", "--daily"},
                0,
                "date,peak_start,seconds,erlangs\n2024-03-04,08:45,1800,0.500\n",
                OneCallWarnings},
    // 09:10 five and a half hours back is 03:40: 300, 900 and 600 s from 03:30.
    BusyHourRun{"ShiftMovesEveryTimeBack",
                {"{dir}/one.csv", "--daily", "--shift", "-05:30"},
                0,
                "date,peak_start,seconds,erlangs\n2024-03-04,03:15,1800,0.500\n",
                "trunkwise-cli: warning: the first day, 2024-03-04, is covered only from "
                "2024-03-04 03:40:00, where the log begins\n"
                "trunkwise-cli: warning: the last day, 2024-03-04, is covered only until "
                "2024-03-04 04:10:00, where the log ends\n"},
    BusyHourRun{"JsonIsTheSameInEveryLocale",
                {"{dir}/weekend.csv", "--json", "--blocking", "0{.}05", "--from", "2024-03-09",
                 "--to", "2024-03-09"},
                0,
                R"({"format":"csv","files":[{"name":"{dir}/weekend.csv","format":"csv"}],)"
                R"("shift":"+00:00","blocking":0.05,"retry":0,"period":{"from":"2024-03-09",)"
                R"("to":"2024-03-09","days":1,"days_with_calls":1},"rows":{"read":2,)"
                R"("counted":1,"filtered":0,"outside":1,"skipped":0},"bad":[],"warnings":[)"
                R"({"kind":"first-day-partly-covered","count":1,"first":"2024-03-09 10:00:00"},)"
                R"({"kind":"last-day-partly-covered","count":1,"first":"2024-03-09 10:15:00"},)"
                R"({"kind":"no-blocked-bids","count":1,"first":null}],"calls":1,)"
                R"("most_at_once":{"count":1,"date":"2024-03-09","time":"10:00:00"},"loads":[)"
                R"({"load":"busiest","date":"2024-03-09","start":"09:15","days":1,)"
                R"("seconds":900,"erlangs":"0.250","offered":"0.250","offered_fill":"0.250000",)"
                R"("bids":1,"blocked":0,"lines":2,"note":null},)"
                R"({"load":"high","date":null,"start":null,"days":1,"seconds":900,)"
                R"("erlangs":"0.250","offered":"0.250","offered_fill":"0.250000","bids":1,)"
                R"("blocked":0,"lines":2,"note":null},)"
                R"({"load":"normal","date":null,"start":null,"days":1,"seconds":900,)"
                R"("erlangs":"0.250","offered":"0.250","offered_fill":"0.250000","bids":1,)"
                R"("blocked":0,"lines":2,"note":null},)"
                R"({"load":"time-consistent","date":null,"start":"09:15","days":1,)"
                R"("seconds":900,"erlangs":"0.250","offered":"0.250","offered_fill":"0.250000",)"
                R"("bids":1,"blocked":0,"lines":2,"note":null}]})"
                "\n",
                "trunkwise-cli: warning: the first day, 2024-03-09, is covered only from "
                "2024-03-09 10:00:00, where the log begins\n"
                "trunkwise-cli: warning: the last day, 2024-03-09, is covered only until "
                "2024-03-09 10:15:00, where the log ends\n"},
    BusyHourRun{"BadRowStopsTheRun",
                {"{dir}/bad.csv", "--format", "csv"},
                1,
                "",
                "trunkwise-cli: {dir}/bad.csv:3: not a time: start \"2020/2/10 22:41\"\n"},
    BusyHourRun{
        "LayoutThatNoneFits",
        {"{dir}/bad.csv"},
        1,
        "",
        "trunkwise-cli: {dir}/bad.csv: no layout fits its first rows; the layouts: asterisk, "
        "asterisk-custom, freeswitch, csv, quarter-hours; name one with --format\n"},
    BusyHourRun{
        "EmptyFile", {"{dir}/empty.csv"}, 1, "", "trunkwise-cli: {dir}/empty.csv: empty file\n"},
    BusyHourRun{
        "EmptyStandardInput", {"-"}, 1, "", "trunkwise-cli: (standard input): empty file\n"},
    BusyHourRun{"NoSuchFile", {"{dir}/none.csv"}, 1, "", "trunkwise-cli: {dir}/none.csv: "},
    BusyHourRun{"RefusedOption",
                {"{dir}/one.csv", "--days", "weekend"},
                1,
                "",
                "trunkwise-cli: --days: \"weekend\" is not one of the day choices: all, "
                "with-calls or weekdays\n"},
    BusyHourRun{"RefusedTargetInTheLocale",
                {"{dir}/one.csv", "--blocking", "5"},
                1,
                "",
                "trunkwise-cli: --blocking: \"5\" is outside the accepted blocking, 1e-30 to "
                "0{.}999; did you mean 5%?\n"},
    BusyHourRun{"RegexThatDoesNotCompile",
                {"{dir}/one.csv", "--match", "start=^2024", "--match", "start=(2024"},
                1,
                "",
                "trunkwise-cli: --match: \"start=(2024\" has a regular expression that does not "
                "compile\n"},
    BusyHourRun{"NoRowCounted",
                {"{dir}/week.csv", "--match", "start=^1999"},
                1,
                "",
                "trunkwise-cli: {dir}/week.csv: no call record was counted: 9 filtered, 0 "
                "skipped\n"},
    BusyHourRun{"NoDayCounts",
                {"{dir}/weekend.csv", "--days", "weekdays"},
                1,
                "",
                "trunkwise-cli: --days: no day from 2024-03-09 to 2024-03-10 is a weekday\n"},
    BusyHourRun{"NoFile", {"--json"}, 2, "", "trunkwise-cli: FILE is missing\nUsage: "},
    BusyHourRun{"TwoOutputs",
                {"{dir}/one.csv", "--json", "--daily"},
                2,
                "",
                "trunkwise-cli: one of --json, --quarter-hours and --daily at a time\n"},
    BusyHourRun{"LocaleCsvWithoutCsv",
                {"{dir}/one.csv", "--csv-locale"},
                2,
                "",
                "trunkwise-cli: --csv-locale needs --quarter-hours or --daily\n"},
    BusyHourRun{"SingleOptionTwice",
                {"{dir}/one.csv", "--days", "all", "--days", "all"},
                2,
                "",
                "trunkwise-cli: --days is given more than once\n"},
};

// Each locale comes with the separator that Filled puts into the expected text. Only the child is
// given the locale; the test compares plain bytes.
const auto BothLocales =
    ::testing::Values(Locale{"C", "C", '.'}, Locale{"de_DE", "de_DE.UTF-8", ','});

// Combine runs each row in each locale. The parameter is then a tuple, which has no name field of
// its own, so the names are put together here.
INSTANTIATE_TEST_SUITE_P(Runs, BusyHourRuns,
                         ::testing::Combine(::testing::ValuesIn(Runs), BothLocales),
                         [](const ::testing::TestParamInfo<BusyHourRuns::ParamType>& info) {
                             // Gives names such as OneCall_C and OneCall_de_DE. The locale's part
                             // keeps the two runs of one row apart, as names must not repeat
                             // within a suite.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// A log's quarter-hour sums, written and read back in either locale, give
// the same loads; several sums files add up.
class BusyHourSums : public ::testing::TestWithParam<Locale> {};

// Writes the sums of week.csv with --quarter-hours, feeds them back and compares the loads with
// those taken from the log itself. Seconds, bids and blocked bids must all survive the trip for
// the two to agree.
TEST_P(BusyHourSums, ReadBackGiveTheSameLoads) {
    const Locale& locale = GetParam();
    const std::string log = Logs() + "/week.csv";
    // The child runs in the row's locale although plain CSV is expected, so a decimal comma
    // slipping into the sums would show when they are read back.
    const ChildResult sums =
        RunChild(TRUNKWISE_CLI_PATH, {"busy-hour", log, "--quarter-hours"}, locale.locale);
    // Fatal, since without the sums there is nothing to write to the file or to compare.
    ASSERT_EQ(sums.exitCode, 0) << sums.err;
    // A header and 96 quarter hours for each of six days.
    EXPECT_EQ(std::count(sums.out.begin(), sums.out.end(), '\n'), 1 + 6 * 96);
    // The locale is part of the file's name, so neither run of this test can pick up sums that the
    // other one wrote.
    const std::string written = Logs() + "/sums-" + locale.name + ".csv";
    // Closed at the end of the statement, before a child is started on the file.
    std::ofstream(written, std::ios::binary) << sums.out;
    // Returns the JSON from its loads onwards for one or more files.
    const auto loads = [&](const std::vector<std::string>& files) {
        // A retry above 0 makes the offered traffic depend on the share of blocked bids, so a lost
        // or altered blocked count changes the result and not just the seconds.
        std::vector<std::string> arguments{"busy-hour", "--json", "--retry", "0.3"};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const ChildResult result = RunChild(TRUNKWISE_CLI_PATH, arguments, locale.locale);
        // Not fatal, as a fatal assertion cannot stand in a lambda that returns a value.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // What comes before the loads names the files and their format and so differs between the
        // log and its sums. Output without any loads makes substr throw, which fails the test.
        return result.out.substr(result.out.find(R"("loads":)"));
    };
    EXPECT_EQ(loads({written}), loads({log}));
    // Twice the sums are twice the seconds and bids: the same blocked share.
    const std::string twice = loads({written, written});
    // The busiest hour has 7200 s in one file and 14400 s, or 4 E, in two. A third of its bids is
    // blocked either way, so with 0.3 retried 4 × (1 - 0.1) / (1 - 1/3) = 5.4 E are offered.
    EXPECT_NE(twice.find(R"("seconds":14400,"erlangs":"4.000","offered":"5.400")"),
              std::string::npos)
        << twice;
}

// The locale's short name is the whole test name here, as there is no row to join it to.
INSTANTIATE_TEST_SUITE_P(Locales, BusyHourSums,
                         ::testing::Values(Locale{"C", "C", '.'},
                                           Locale{"de_DE", "de_DE.UTF-8", ','}),
                         [](const ::testing::TestParamInfo<Locale>& info) {
                             return std::string(info.param.name);
                         });

// Every quarter hour of the period goes out, or the run says why not.
TEST(BusyHourOutput, ThatCannotBeWrittenEndsWithFour) {
    // Each kind of output is tried, because a short one may still sit in a buffer when the program
    // has finished writing and fail only when it is flushed.
    for (const char* output : {"--quarter-hours", "--json", "--daily"}) {
        // The C locale keeps the system's reason in English. sums.csv is used because the warnings
        // about partly covered days would otherwise stand before the message, and standard error
        // is compared as a whole.
        const ChildResult result =
            RunChild(TRUNKWISE_CLI_PATH, {"busy-hour", Logs() + "/sums.csv", output}, "C",
                     testing::ChildStdout::Full);
        // A code of its own, so that a script can tell a full disk from refused input (1) and bad
        // usage (2).
        EXPECT_EQ(result.exitCode, 4) << output;
        EXPECT_EQ(result.err, "trunkwise-cli: cannot write the output: No space left on device\n")
            << output;
    }
}

} // namespace
} // namespace trunkwise
