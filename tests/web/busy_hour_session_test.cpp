// The page's busy hour as the section's script drives it: options by number,
// files fed in whatever slices the browser gives, and the replies the page
// shows, with the browser's point or comma and whatever the process's
// locale. The words are the command line's (its tests hold the same
// figures for the same logs); a refusal names the option's number, and a
// log that cannot be read names its file, line and reason.
#include "web/busy_hour_session.h"

#include "calc/requests/busy_hour.h"
#include "tests/calc/calls/call_log_fixtures.h"
#include "tests/case_name.h"
#include "tests/in_locale.h"
#include "web/page_replies.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::InLocale;
using trunkwise::cases::PrintTo;

using namespace trunkwise;
using namespace trunkwise::page;
using fixtures::AsteriskRow;
using fixtures::LogText;

// One way a browser can write numbers: the locale the process runs under and the decimal separator
// handed to Begin. The two travel together so that each test sees both a point and a comma.
struct Browser {
    const char* name;
    const char* locale;
    char separator;
};

// Kept as a generator, not a list, because it is used twice over: combined with the case tables
// below, and alone for BusyHourAnswer.
const auto Browsers =
    ::testing::Values(Browser{"Point", "C", '.'}, Browser{"Comma", "de_DE.UTF-8", ','});

// Test names take this as their suffix, so a name may hold letters and digits but no spaces or
// punctuation.
std::string BrowserName(const ::testing::TestParamInfo<Browser>& info) {
    return info.param.name;
}

// "{.}" stands for the browser's decimal separator, "{,}" for its CSV
// field separator.
std::string Filled(std::string text, char separator) {
    // The search resumes after the inserted text, so a replacement is not itself scanned again.
    // "lines at 0{.}01" becomes "lines at 0,01" for a comma.
    const auto replace = [&](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replace("{.}", std::string(1, separator));
    // With a decimal comma the CSV fields must be parted by semicolons, or 1,000 would read as two
    // fields: "10:00;3600;1,000".
    replace("{,}", separator == ',' ? ";" : ",");
    return text;
}

::testing::AssertionResult Holds(const std::string& reply, const std::string& member) {
    // A plain substring search, so the member must match in key order, spacing and quoting. A
    // failure prints the whole reply, which shows the figure that came instead.
    if (reply.find(member) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << member << " not in " << reply;
}

// Compared byte for byte; a reply that differs from it at all ends the reading in Read.
const std::string Ok = R"({"ok":true})";

using Options = std::vector<std::pair<BusyHourOption, std::string>>;

// The section's calls for one reading: the options, the files each in
// slices of slice bytes (whole for 0), the end. The first reply that is not
// {"ok":true}, else the answer.
std::string Read(BusyHourSession& session, const Options& options,
                 const std::vector<LogText>& files, char separator, std::size_t slice = 0) {
    // Option's own reply is dropped here: a text that cannot be used is refused by Begin, whose
    // reply is looked at.
    for (const auto& [option, text] : options)
        session.Option(static_cast<int>(option), text);
    // Begin comes after the options and before the first file, and it is also where the separator
    // is given.
    if (std::string reply = session.Begin(separator); reply != Ok)
        return reply;
    // Each file is opened by File, fed, and closed by EndFile before the next one starts; a second
    // File without the EndFile is an error.
    for (const LogText& file : files) {
        if (std::string reply = session.File(file.name); reply != Ok)
            return reply;
        const std::string_view text = file.text;
        // For slice 0 the step is longer than the text, so a single Feed takes it all. Ten bytes
        // in slices of 7 give Feeds of 7 and 3 bytes, as substr stops at the end. An empty text
        // gets no Feed at all, just File and EndFile.
        const std::size_t step = slice ? slice : text.size() + 1;
        for (std::size_t at = 0; at < text.size(); at += step)
            if (std::string reply = session.Feed(text.substr(at, step)); reply != Ok)
                return reply;
        if (std::string reply = session.EndFile(); reply != Ok)
            return reply;
    }
    // The last reply goes back unchecked: it is the answer, or the reason there is none, such as
    // no record having been counted.
    return session.Finish();
}

const std::string Header = "start,duration,blocked\n";

// Monday to Saturday; blocked bids on Wednesday and Thursday, two calls at
// once on Thursday from 14:00.
const LogText Week{"week.csv", Header + "2024-03-04 10:00:00,3600,0\n2024-03-05 10:00:00,1800,0\n"
                                        "2024-03-06 10:00:00,900,0\n2024-03-06 10:05:00,0,1\n"
                                        "2024-03-07 14:00:00,3600,0\n2024-03-07 14:00:00,3600,0\n"
                                        "2024-03-07 14:10:00,0,1\n2024-03-08 09:00:00,600,0\n"
                                        "2024-03-09 11:00:00,3600,0\n"};

// The command line's weekday example: 2 E with a third of its bids blocked,
// half of them retried, is 2.5 E offered, on 8 lines.
const Options WeekdayOptions{{BusyHourOption::Days, "weekdays"},
                             {BusyHourOption::HighDays, "2"},
                             {BusyHourOption::NormalDays, "3"},
                             {BusyHourOption::Retry, "50%"},
                             {BusyHourOption::Blocking, "1 %"}};

// Empty on purpose: it ties the tests to a Browser parameter. They are instantiated at the end of
// the file.
class BusyHourAnswer : public ::testing::TestWithParam<Browser> {};

// Thursday's hour carries 2 E with one of three bids blocked: 3 E of attempts, 1 E blocked, half
// of it retried, so 2.5 E offered. The mean loads pool the bids of their days. The normal load is
// (2 + 1 + 0.5) / 3 = 1.167 E with one of five bids blocked, so 1.458 E of attempts, 0.292 E
// blocked and 1.3125 E offered. The time-consistent hour spreads Thursday's 2 E over the five
// weekdays, 0.4 E. Nine rows less two blocked ones are seven calls.
TEST_P(BusyHourAnswer, SaysWhatTheCommandLineSays) {
    // Held until the test ends, so the log is read and the figures are written under this locale.
    const InLocale locale(GetParam().locale);
    const char separator = GetParam().separator;
    BusyHourSession session;
    const std::string answer = Read(session, WeekdayOptions, {Week}, separator);
    // Adjacent literals join into one member, and a comma after a literal ends it. The members are
    // looked up separately, so what lies between them, such as the high load's entry, is not
    // checked here, nor is their order.
    for (
        const char* member : {
            R"({"answer":{"report":[["format","csv"],["files","week.csv"],)"
            R"(["period","2024-03-04 to 2024-03-09, 6 days, 6 with calls, 0 without"],)"
            R"(["days that count","5, weekdays"],)"
            R"(["rows","9 read: 9 counted, 0 filtered, 0 outside the period, 0 skipped"],)"
            R"(["calls","7"],["most at once","2, first at 2024-03-07 14:00:00"]],)",
            R"("table":{"header":["load","day","start","erlangs","offered","lines at 0{.}01"],)"
            R"("rows":[["busiest","2024-03-07","14:00","2{.}000","2{.}500","8"],)"
            R"(["high","","","1{.}500","1{.}750","6"],["normal","","","1{.}167","1{.}313","5"],)"
            R"(["time-consistent","","14:00","0{.}400","0{.}500","4"]]},)",
            R"("loads":[{"name":"busiest","offeredFill":"2{.}500000","lines":8,"note":null},)",
            R"({"name":"normal","offeredFill":"1{.}312500","lines":5,"note":null},)",
            R"("notes":["high: E.500's high load, the mean of the 2 busiest days",)",
            R"("with 0{.}5 of the blocked callers trying again, the blocking is per attempt"],)",
            R"("warnings":["the first day, 2024-03-04, is covered only from 2024-03-04 )"
            R"(10:00:00, where the log begins","the last day, 2024-03-09, is covered only )"
            R"(until 2024-03-09 12:00:00, where the log ends"],"target":"0{.}01","retry":"0{.}5",)",
        })
        EXPECT_TRUE(Holds(answer, Filled(member, separator)));
}

// An hour without traffic leaves nothing to size: no figure for the
// planner, and the note says why.
TEST_P(BusyHourAnswer, GivesThePlannerNothingWhereALoadHasNoLines) {
    const InLocale locale(GetParam().locale);
    BusyHourSession session;
    const std::string answer = Read(
        session, {}, {{"blocked.csv", Header + "2024-03-04 10:00:00,0,1\n"}}, GetParam().separator);
    // The planner gets null, not 0 or an empty text, for both figures; the note takes their place.
    EXPECT_TRUE(Holds(answer, R"({"name":"busiest","offeredFill":null,"lines":null,)"
                              R"("note":"its hours hold no traffic, so it needs no lines"})"));
    // The table says the same in words: an empty offered load and "none" for the lines. With every
    // hour at zero the hours tie, and the earliest, 00:00, is shown.
    EXPECT_TRUE(Holds(answer, Filled(R"(["busiest","2024-03-04","00:00","0{.}000","","none"])",
                                     GetParam().separator)));
}

// Cells hold seconds of traffic, and 900 s in a quarter are 1 erlang, so the legend's 1800 stands
// for 2.000. Days count from 0 at the start of the period and quarters from 0 at midnight: day 3
// is Thursday and quarter 56 is 14:00.
TEST_P(BusyHourAnswer, HeatMapHoldsEveryQuarterHourOfThePeriod) {
    const InLocale locale(GetParam().locale);
    const char separator = GetParam().separator;
    BusyHourSession session;
    const std::string answer = Read(session, WeekdayOptions, {Week}, separator);
    // Monday's hour from 10:00, 900 s in each of its quarters.
    std::string monday;
    // Quarter 40 is 10:00, as 10 × 4 = 40, so the 3600 s call fills quarters 40 to 43.
    for (int quarter = 0; quarter < 96; ++quarter)
        monday +=
            (quarter > 0 ? "," : "") + std::string(quarter >= 40 && quarter < 44 ? "900" : "0");
    // The closing "]}" is part of the match, so a day with more or fewer than 96 quarters fails.
    EXPECT_TRUE(Holds(answer, R"("heat":{"days":[{"date":"2024-03-04","weekday":"Monday",)"
                              R"("counted":true,"seconds":[)" +
                                  monday + "]}"));
    // Saturday is left out by the weekdays choice, yet it stays on the map, marked as not counted.
    EXPECT_TRUE(Holds(answer, R"({"date":"2024-03-09","weekday":"Saturday","counted":false,)"));
    // Thursday's two calls at once: 1,800 s in each quarter from 14:00.
    EXPECT_TRUE(Holds(answer, Filled(R"("most":1800,"legend":[[0,"0{.}000"],[450,"0{.}500"],)"
                                     R"([900,"1{.}000"],[1350,"1{.}500"],[1800,"2{.}000"]],)"
                                     R"("busiest":{"day":3,"start":56},)"
                                     R"("timeConsistent":{"start":56}}}})",
                                     separator)));
}

// A slice may end anywhere, even inside a quoted field or between two doubled quotes, so the
// session has to carry its parsing state from one Feed to the next.
TEST_P(BusyHourAnswer, SameWhateverTheSlices) {
    const InLocale locale(GetParam().locale);
    // A Dial fork under one channel, quoted fields with commas and doubled
    // quotes, over two days.
    const LogText master{
        "Master.csv",
        AsteriskRow("SIP/carrier-0001", "SIP/301-0002", "2024-03-04 09:10:00",
                    "2024-03-04 09:31:01", 1261, "ANSWERED", "1709543400.2", "1709543400.1") +
            AsteriskRow("SIP/carrier-0001", "SIP/200-0003", "2024-03-04 09:10:00",
                        "2024-03-04 09:10:30", 30, "NO ANSWER", "1709543400.3", "1709543400.1") +
            AsteriskRow("SIP/carrier-0002", "", "2024-03-05 11:00:00", "2024-03-05 11:00:00", 0,
                        "CONGESTION", "1709636400.4", "1709636400.4") +
            AsteriskRow("SIP/carrier-0003", "SIP/301-0005", "2024-03-05 11:00:05",
                        "2024-03-05 11:40:05", 2400, "ANSWERED", "1709636405.5", "1709636405.5")};
    // A new session for each slice size, so nothing from an earlier reading can make the answers
    // agree.
    const auto read = [&](std::size_t slice) {
        BusyHourSession session;
        return Read(session, {}, {master}, GetParam().separator, slice);
    };
    const std::string whole = read(0);
    // No Format option is given, so the layout has to be recognised from the rows themselves, also
    // when they arrive a byte at a time.
    EXPECT_TRUE(Holds(whole, R"(["format","asterisk"],["files","Master.csv"])"));
    // Four rows make two calls: the fork's two rows share one channel and count once, and the
    // CONGESTION row, with no seconds, is not a call.
    EXPECT_TRUE(Holds(whole, R"(["calls","2"])"));
    // Single bytes put a cut at every possible place; slices of 7 then mix cuts with runs of
    // several bytes.
    EXPECT_EQ(read(1), whole);
    EXPECT_EQ(read(7), whole);
}

// One cell of the heat map and the text expected for it.
struct CellCase {
    const char* name;
    Options options;
    // Counted from the first day of the period, not of the log: a From option moves day 0.
    std::size_t day;
    // From 0 at midnight to 95, which starts at 23:45.
    int quarter;
    // Holds the "{.}" marks, filled in for the browser when the test runs.
    const char* text;
};

// Crosses the cells with the browsers, so each cell is read out with a point and with a comma.
class BusyHourCells : public ::testing::TestWithParam<std::tuple<CellCase, Browser>> {};

// Two days busy from 10:00 and a third busier from 15:00: the hours tie
// over the days, so the time-consistent one is the earlier.
const LogText Spread{"spread.csv", Header + "2024-03-04 10:00:00,3600,0\n"
                                            "2024-03-05 10:00:00,3600,0\n"
                                            "2024-03-06 15:00:00,3600,0\n"
                                            "2024-03-06 15:00:00,3600,0\n"};

// Over the three days of Spread the hours from 10:00 and from 15:00 both hold 7200 s, which is the
// tie that makes 10:00 the time-consistent hour, while the busiest hour is Wednesday's 15:00.
TEST_P(BusyHourCells, ReadOutDayTimeErlangsAndMarks) {
    const auto& [cell, browser] = GetParam();
    const InLocale locale(browser.locale);
    BusyHourSession session;
    // The answer itself is not needed, but Cell reads from the session that made it, so the
    // reading has to finish first. If it failed, the comparison below would fail too.
    Read(session, cell.options, {Spread}, browser.separator);
    EXPECT_EQ(session.Cell(int(cell.day), cell.quarter),
              JsonObject({{"text", Json(Filled(cell.text, browser.separator))}}));
}

// Quarter 41 is 10:15, since 41 = 10 × 4 + 1. The time-consistent hour is marked on every day,
// even on Wednesday, where it is empty. In BothHours the period is Wednesday alone, so the two
// hours coincide and share one phrase. In the last case To adds a fourth day without calls, which
// with-calls does not count.
INSTANTIATE_TEST_SUITE_P(
    Cells, BusyHourCells,
    ::testing::Combine(
        ::testing::Values(
            CellCase{"Plain", {}, 0, 36, "Monday 2024-03-04, 09:00 to 09:15: 0{.}000 erlangs"},
            CellCase{"TimeConsistentOnEveryDay",
                     {},
                     2,
                     41,
                     "Wednesday 2024-03-06, 10:15 to 10:30: 0{.}000 erlangs, in the "
                     "time-consistent hour"},
            CellCase{"BusiestHour",
                     {},
                     2,
                     63,
                     "Wednesday 2024-03-06, 15:45 to 16:00: 2{.}000 erlangs, in the busiest hour"},
            CellCase{
                "BothHours",
                {{BusyHourOption::Days, "with-calls"}, {BusyHourOption::From, "2024-03-06"}},
                0,
                60,
                "Wednesday 2024-03-06, 15:00 to 15:15: 2{.}000 erlangs, in the busiest and the "
                "time-consistent hour"},
            CellCase{"LastQuarterOfADayThatDoesNotCount",
                     {{BusyHourOption::Days, "with-calls"}, {BusyHourOption::To, "2024-03-07"}},
                     3,
                     95,
                     "Thursday 2024-03-07, 23:45 to 24:00: 0{.}000 erlangs, on a day that does not "
                     "count"}),
        Browsers),
    [](const ::testing::TestParamInfo<BusyHourCells::ParamType>& info) {
        // Joins both names, as in "BusiestHour_Comma", to keep them unique over the product.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// An index from the page that is out of range has to come back as an error reply.
TEST_P(BusyHourAnswer, CellOutsideTheAnswerIsAnError) {
    BusyHourSession session;
    Read(session, {}, {Spread}, GetParam().separator);
    // Spread has days 0 to 2 and a day has quarters 0 to 95, so 3 and 96 are the first values past
    // the end, and -1 the last one before the start.
    for (const auto& [day, quarter] : {std::pair(3, 0), std::pair(-1, 0), std::pair(0, 96)})
        EXPECT_TRUE(Holds(session.Cell(day, quarter), R"({"error":{)")) << day << " " << quarter;
}

// The downloads are the command line's --daily and --quarter-hours bytes,
// with the browser's separator only where asked.
TEST_P(BusyHourAnswer, DownloadsAreTheCommandLinesBytes) {
    const InLocale locale(GetParam().locale);
    const char separator = GetParam().separator;
    BusyHourSession session;
    // To reaches one day past the log, so the downloads must also hold a day without calls.
    Read(session, {{BusyHourOption::To, "2024-03-10"}}, {Week}, separator);
    // Peak hours start on any quarter, and the earliest of equal ones is given. Tuesday's call
    // from 10:00 to 10:30 already fits whole in the hour from 09:30, and Friday's ten minutes from
    // 09:00 in the hour from 08:15. The empty last day falls back to 00:00.
    const std::string daily = "date{,}peak_start{,}seconds{,}erlangs\n"
                              "2024-03-04{,}10:00{,}3600{,}1{.}000\n"
                              "2024-03-05{,}09:30{,}1800{,}0{.}500\n"
                              "2024-03-06{,}09:15{,}900{,}0{.}250\n"
                              "2024-03-07{,}14:00{,}7200{,}2{.}000\n"
                              "2024-03-08{,}08:15{,}600{,}0{.}167\n"
                              "2024-03-09{,}11:00{,}3600{,}1{.}000\n"
                              "2024-03-10{,}00:00{,}0{,}0{.}000\n";
    // The true asks for the browser's separator, which changes the decimal mark and the field
    // separator together.
    EXPECT_EQ(
        session.Download(BusyHourDownload::DailyPeaks, true),
        JsonObject({{"csv", Json(Filled(daily, separator))}, {"name", Json("daily-peaks.csv")}}));
    // Without it the file has points and commas, even where the browser uses a decimal comma.
    EXPECT_EQ(session.Download(BusyHourDownload::DailyPeaks, false),
              JsonObject({{"csv", Json(Filled(daily, '.'))}, {"name", Json("daily-peaks.csv")}}));

    // The expected quarter hours are made by the calculation code from the same log and period,
    // not written out here, so the test ties the download to that writer's output.
    BusyHourTexts texts;
    texts.to = "2024-03-10";
    // The point has no effect on this request, as its one text is a date.
    const BusyHourRequest request(texts, '.');
    const BusyHourReport report = request.Report(fixtures::ReadLogs(request.LogOptions(), {Week}));
    std::string quarters;
    // The writer hands over lines without their ends, so the line feed is added here.
    WriteQuarterHours(report, separator, [&](const std::string& line) { quarters += line + '\n'; });
    EXPECT_EQ(session.Download(BusyHourDownload::QuarterHours, true),
              JsonObject({{"csv", Json(quarters)}, {"name", Json("quarter-hours.csv")}}));
}

// One option text that is refused, with the words the page is to show.
struct RefusedCase {
    const char* name;
    BusyHourOption option;
    const char* text;
    // May hold "{.}", since a limit quoted in a refusal is written in the browser's way.
    const char* reason;
};

// Crosses the refused texts with the browsers.
class BusyHourRefusals : public ::testing::TestWithParam<std::tuple<RefusedCase, Browser>> {};

// Option is given a text before the session knows the separator, which arrives with Begin, so
// Begin is where the refusal is expected. Its number lets the page find the field at fault.
TEST_P(BusyHourRefusals, NameTheOptionByItsNumber) {
    const auto& [refused, browser] = GetParam();
    const InLocale locale(browser.locale);
    BusyHourSession session;
    session.Option(static_cast<int>(refused.option), Filled(refused.text, browser.separator));
    EXPECT_EQ(session.Begin(browser.separator),
              JsonObject({{"refused", Json(Filled(refused.reason, browser.separator))},
                          {"option", Json(refused.option)}}));
}

// A blocking of "5" is above 0.999 and gets the hint 5%. The limit in that reason is the one place
// in these cases that changes with the browser: 0.999 or 0,999.
INSTANTIATE_TEST_SUITE_P(
    Options, BusyHourRefusals,
    ::testing::Combine(
        ::testing::Values(
            RefusedCase{"Choice", BusyHourOption::Days, "weekend",
                        "\"weekend\" is not one of the day choices: all, with-calls or weekdays"},
            RefusedCase{"TargetInTheBrowsersWay", BusyHourOption::Blocking, "5",
                        "\"5\" is outside the accepted blocking, 1e-30 to 0{.}999; did you mean "
                        "5%?"},
            RefusedCase{"RegexThatDoesNotCompile", BusyHourOption::Match, "start=(2024",
                        "\"start=(2024\" has a regular expression that does not compile"},
            RefusedCase{"Layout", BusyHourOption::Format, "cdr",
                        "\"cdr\" is not one of the formats: auto, asterisk, asterisk-custom, "
                        "freeswitch, csv or quarter-hours"}),
        Browsers),
    [](const ::testing::TestParamInfo<BusyHourRefusals::ParamType>& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A reading that cannot give an answer, with the whole reply it must end in.
struct FaultCase {
    const char* name;
    Options options;
    std::vector<LogText> files;
    // Compared in full, so it fixes the order of the keys as well.
    std::string reply;
};

class BusyHourFaults : public ::testing::TestWithParam<FaultCase> {};

// Read stops at the first reply that is not ok, so the test does not depend on whether Feed,
// EndFile or Finish reports the fault.
TEST_P(BusyHourFaults, NameTheFileLineAndReason) {
    BusyHourSession session;
    EXPECT_EQ(Read(session, GetParam().options, GetParam().files, '.'), GetParam().reply);
}

const std::string SpreadsheetDate = Header + "2024-03-04 09:10:00,1800,0\n2020/2/10 22:41,60,0\n";

// The line is null where the fault belongs to the file as a whole, and layoutUnknown is true just
// where no layout was named and none fits. NoDayCounts ends in a refusal, not an error, and comes
// only after the log is read, because the period's end, 2024-03-09, is the log's last day.
INSTANTIATE_TEST_SUITE_P(
    Logs, BusyHourFaults,
    ::testing::Values(
        FaultCase{"BadRow",
                  {{BusyHourOption::Format, "csv"}},
                  {{"bad.csv", SpreadsheetDate}},
                  R"({"error":{"message":"bad.csv:3: not a time: start \"2020/2/10 22:41\"",)"
                  R"("file":"bad.csv","line":3,"reason":"not a time: start \"2020/2/10 22:41\"",)"
                  R"("layoutUnknown":false}})"},
        FaultCase{"LayoutThatNoneFits",
                  {},
                  {{"bad.csv", SpreadsheetDate}},
                  R"({"error":{"message":"bad.csv: no layout fits its first rows; the layouts: )"
                  R"(asterisk, asterisk-custom, freeswitch, csv, quarter-hours","file":"bad.csv",)"
                  R"("line":null,"reason":"no layout fits its first rows; the layouts: asterisk, )"
                  R"(asterisk-custom, freeswitch, csv, quarter-hours","layoutUnknown":true}})"},
        FaultCase{"SecondFileEmpty",
                  {},
                  {Week, {"empty.csv", ""}},
                  R"({"error":{"message":"empty.csv: empty file","file":"empty.csv","line":null,)"
                  R"("reason":"empty file","layoutUnknown":false}})"},
        FaultCase{"NoRowCounted",
                  {{BusyHourOption::Match, "start=^1999"}},
                  {Week},
                  R"({"error":{"message":"week.csv: no call record was counted: 9 filtered, 0 )"
                  R"(skipped","file":"week.csv","line":null,"reason":"no call record was )"
                  R"(counted: 9 filtered, 0 skipped","layoutUnknown":false}})"},
        FaultCase{"NoDayCounts",
                  {{BusyHourOption::Days, "weekdays"}, {BusyHourOption::From, "2024-03-09"}},
                  {Week},
                  R"({"refused":"no day from 2024-03-09 to 2024-03-09 is a weekday","option":4})"}),
    CaseName());

// With SkipBad the row that stops the BadRow case is passed over and reported: two rows read, the
// header not among them, one counted and one skipped, with the place of the first.
TEST(BusyHourSession, SkippedRowsAreCountedWithTheirLines) {
    BusyHourSession session;
    // Set before Begin, like the options, though it has a call of its own.
    session.SkipBad(true);
    const std::string answer =
        Read(session, {{BusyHourOption::Format, "csv"}}, {{"bad.csv", SpreadsheetDate}}, '.');
    EXPECT_TRUE(Holds(answer, R"(["rows","2 read: 1 counted, 0 filtered, 0 outside the period, )"
                              R"(1 skipped"],["skipped","1 not a time, first at bad.csv:3"])"));
}

// The page can call in any order, so a call made too early has to give an error reply and leave
// the session usable.
TEST(BusyHourSession, CallsOutOfOrderAreErrors) {
    BusyHourSession session;
    EXPECT_TRUE(Holds(session.Feed("x"), R"({"error":{)"));
    EXPECT_TRUE(Holds(session.Finish(), R"({"error":{)"));
    EXPECT_TRUE(Holds(session.Download(BusyHourDownload::DailyPeaks, false), R"({"error":{)"));
    // The three errors above must not stop a reading from starting.
    ASSERT_EQ(session.Begin('.'), Ok);
    ASSERT_EQ(session.File("week.csv"), Ok);
    // The first file is still open here, as EndFile has not been called.
    EXPECT_TRUE(Holds(session.File("other.csv"), R"({"error":{)"));
}

// Both kinds of state must go: the answer that Cell and Download read from, and the option texts
// kept for the next Begin.
TEST(BusyHourSession, ResetDropsTheAnswerAndTheOptions) {
    BusyHourSession session;
    ASSERT_TRUE(Holds(Read(session, WeekdayOptions, {Week}, '.'), R"({"answer":)"));
    // A text that Begin refuses. If Reset left it in place, the reading below would end in a
    // refusal instead of an answer.
    session.Option(static_cast<int>(BusyHourOption::Days), "weekend");
    session.Reset();
    // The same cell exists in the answer just dropped, so the error comes from the reset and not
    // from the index.
    EXPECT_TRUE(Holds(session.Cell(0, 0), R"({"error":{)"));
    EXPECT_TRUE(Holds(session.Download(BusyHourDownload::QuarterHours, false), R"({"error":{)"));
    // The defaults again: all six days count, the target is 0.01.
    const std::string answer = Read(session, {}, {Week}, '.');
    EXPECT_TRUE(Holds(answer, R"("lines at 0.01")"));
    // The report has this row when a choice leaves days out, as in the weekday answer; its absence
    // shows that the Days option is gone.
    EXPECT_FALSE(Holds(answer, "days that count"));
}

// Runs the BusyHourAnswer tests once for each browser, with Point or Comma as the last part of the
// name.
INSTANTIATE_TEST_SUITE_P(Browsers, BusyHourAnswer, Browsers, BrowserName);

} // namespace
