/*
 * Checks the busy-hour report from its option texts to its written forms. A request is built from
 * texts and a separator, its log options steer the reading of an in-memory log, and the request
 * then turns the sums read into four loads: busiest, high, normal and time-consistent. The tests
 * follow that path: loads and ties, the period, offered traffic and lines, refusals, then JSON and
 * CSV. The last test feeds written quarter hours back through the reader and expects the same
 * loads. Bad options are refused while the request is built, before a log is read, whereas a
 * period without a day that counts is refused only afterwards.
 */
#include "calc/requests/busy_hour.h"

#include "calc/numbers/refusal.h"
#include "tests/calc/calls/call_log_fixtures.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;
using fixtures::AsteriskRow;
using fixtures::ReadLogs;

// The log is read under the name log.csv, which the error text and the JSON expected below repeat.
BusyHourReport ReportOf(const std::string& log, const BusyHourTexts& texts = {},
                        char separator = '.') {
    // The request comes first because reading needs its options: filters, dates and layout have to
    // be known before a row is counted. A refusal can therefore come from this line or from
    // Report, and a log error from the line after.
    const BusyHourRequest request(texts, separator);
    return request.Report(ReadLogs(request.LogOptions(), {{"log.csv", log}}));
}

// Sets the two texts that decide which days count and how many the high load averages; the rest
// keep their defaults, among them the 30 days asked for the normal load.
BusyHourTexts Texts(std::string days, std::string highDays = "5") {
    BusyHourTexts texts;
    texts.days = std::move(days);
    texts.highDays = std::move(highDays);
    return texts;
}

// A load on one line, every figure in it, "-" where there is none.
std::string Summary(const BusyHourLoad& load) {
    // Both arguments are evaluated before the call, so the flag alone would not keep an empty
    // optional from being dereferenced. That is why each caller also tests the optional inside its
    // text argument.
    const auto or_ = [](bool some, const std::string& text) {
        return some ? text : "-";
    };
    // Seconds, bids and blocked bids are sums over the days of the load, while erlangs are the
    // mean per day: 5400 s over 2 days is 5400 / 3600 / 2 = 0.750 E. The pair after \"days\" is
    // the days used and the days asked for.
    return std::string(BusyHourLoadName(load.load)) + " " +
           or_(load.day.has_value(), load.day ? DateText(*load.day) : "") + " " +
           or_(load.start.has_value(), load.start ? QuarterHourText(*load.start) : "") + " days " +
           std::to_string(load.days) + "/" + std::to_string(load.asked) + " s " +
           std::to_string(load.seconds) + " E " + ThousandthsText(load.erlangs, '.') + " bids " +
           std::to_string(load.bids) + "/" + std::to_string(load.blocked) + " lines " +
           or_(load.lines.has_value(), load.lines ? std::to_string(*load.lines) : "");
}

// Defined ahead of the logs that begin with it, since constants in one source file are initialized
// from top to bottom and OneCall copies its text.
const std::string CsvHeader = "start,duration,blocked\n";

// The worked example: 300, 900 and 600 s in the quarter hours from 09:00;
// the hours from 08:45 and 09:00 tie at 1,800 s.
const std::string OneCall = CsvHeader + "2024-03-04 09:10:00,1800,0\n";

// One expected line for each load in the order of the report: busiest, high, normal,
// time-consistent.
struct LoadCase {
    const char* name;
    std::string log;
    BusyHourTexts texts;
    std::vector<std::string> loads;
};

class BusyHourLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(BusyHourLoads, AreThePeakHoursOfTheDaysThatCount) {
    const LoadCase& row = GetParam();
    const BusyHourReport report = ReportOf(row.log, row.texts);
    std::vector<std::string> loads;
    // Comparing the summaries as one vector also fails on a load too many, one too few or two
    // swapped.
    for (const BusyHourLoad& load : report.loads)
        loads.push_back(Summary(load));
    EXPECT_EQ(loads, row.loads);
}

// Lines are the fewest that keep blocking within the default 0.01: 1 E gets 5, since 4 lines would
// block 1.5 % and 5 block 0.3 %. A peak starts at the earliest quarter hour whose hour holds the
// most seconds. On the Monday the call runs from 10:00 to 10:30, so the hour from 09:30 already
// holds all 1800 s, while the one from 09:15 holds 900.
INSTANTIATE_TEST_SUITE_P(
    Definition, BusyHourLoads,
    testing::Values(
        // 0.5 E: B(0.5, 3) = 1.27 %, B(0.5, 4) = 0.16 %.
        LoadCase{"OneCallPeaksAtTheEarlierOfTwoTiedHours",
                 OneCall,
                 {},
                 {"busiest 2024-03-04 08:45 days 1/1 s 1800 E 0.500 bids 1/0 lines 4",
                  "high - - days 1/5 s 1800 E 0.500 bids 1/0 lines 4",
                  "normal - - days 1/30 s 1800 E 0.500 bids 1/0 lines 4",
                  "time-consistent - 08:45 days 1/1 s 1800 E 0.500 bids 1/0 lines 4"}},
        // Two days peak alike: the busiest and the one busiest day are the
        // first, whose hour holds no blocked bid; the mean of both holds the
        // second's, and the time-consistent hour is the earlier start.
        // 1 E offered 1.5 needs 6 lines; 1 E alone 5, 0.5 E 4.
        LoadCase{"TiesGoToTheEarliestDayAndTheEarliestStart",
                 CsvHeader + "2024-03-04 10:00:00,3600,0\n2024-03-05 14:00:00,3600,0\n"
                             "2024-03-05 14:20:00,0,1\n",
                 Texts("all", "1"),
                 {"busiest 2024-03-04 10:00 days 1/1 s 3600 E 1.000 bids 1/0 lines 5",
                  "high - - days 1/1 s 3600 E 1.000 bids 1/0 lines 5",
                  "normal - - days 2/30 s 7200 E 1.000 bids 3/1 lines 6",
                  "time-consistent - 10:00 days 2/2 s 3600 E 0.500 bids 1/0 lines 4"}},
        // Peaks of 1,800, 3,600 and 900 s: the two highest make 5,400 s over
        // two days; fewer days than thirty, all three, 6,300 s over three.
        // 0.75 E needs 4 lines (0.62 %), 1/3 E 3 (0.44 %).
        LoadCase{"MeansOfTheBusiestDaysAndOfAllWhereFewer",
                 CsvHeader + "2024-03-04 09:00:00,1800,0\n2024-03-05 10:00:00,3600,0\n"
                             "2024-03-06 11:00:00,900,0\n",
                 Texts("all", "2"),
                 {"busiest 2024-03-05 10:00 days 1/1 s 3600 E 1.000 bids 1/0 lines 5",
                  "high - - days 2/2 s 5400 E 0.750 bids 2/0 lines 4",
                  "normal - - days 3/30 s 6300 E 0.583 bids 3/0 lines 4",
                  "time-consistent - 10:00 days 3/3 s 3600 E 0.333 bids 1/0 lines 3"}},
        // Friday 900 s, Saturday 3,600, Sunday nothing, Monday 1,800.
        // 0.375 E and 0.4375 E need 3 lines (0.60 %, 0.90 %).
        LoadCase{"WeekdaysLeaveTheWeekendOut",
                 CsvHeader + "2024-03-08 10:00:00,900,0\n2024-03-09 10:00:00,3600,0\n"
                             "2024-03-11 10:00:00,1800,0\n",
                 Texts("weekdays"),
                 {"busiest 2024-03-11 09:30 days 1/1 s 1800 E 0.500 bids 1/0 lines 4",
                  "high - - days 2/5 s 2700 E 0.375 bids 2/0 lines 3",
                  "normal - - days 2/30 s 2700 E 0.375 bids 2/0 lines 3",
                  "time-consistent - 09:30 days 2/2 s 2700 E 0.375 bids 2/0 lines 3"}},
        LoadCase{"DaysWithCallsLeaveTheQuietSundayOut",
                 CsvHeader + "2024-03-08 10:00:00,900,0\n2024-03-09 10:00:00,3600,0\n"
                             "2024-03-11 10:00:00,1800,0\n",
                 Texts("with-calls"),
                 {"busiest 2024-03-09 10:00 days 1/1 s 3600 E 1.000 bids 1/0 lines 5",
                  "high - - days 3/5 s 6300 E 0.583 bids 3/0 lines 4",
                  "normal - - days 3/30 s 6300 E 0.583 bids 3/0 lines 4",
                  "time-consistent - 10:00 days 3/3 s 6300 E 0.583 bids 3/0 lines 4"}},
        // 6,300 s over four days is 0.4375 E exactly: half up, 0.438.
        LoadCase{"AllDaysCountTheQuietSundayAndRoundHalfUp",
                 CsvHeader + "2024-03-08 10:00:00,900,0\n2024-03-09 10:00:00,3600,0\n"
                             "2024-03-11 10:00:00,1800,0\n",
                 Texts("all"),
                 {"busiest 2024-03-09 10:00 days 1/1 s 3600 E 1.000 bids 1/0 lines 5",
                  "high - - days 4/5 s 6300 E 0.438 bids 3/0 lines 3",
                  "normal - - days 4/30 s 6300 E 0.438 bids 3/0 lines 3",
                  "time-consistent - 10:00 days 4/4 s 6300 E 0.438 bids 3/0 lines 3"}}),
    CaseName());

// The rows fall on a Friday and a Monday, so the period has four days and two with calls. All four
// count under the default choice of days, as the quiet weekend lies inside the period.
TEST(BusyHourPeriod, CountsDaysWithCallsAndTheDaysTheLogCoversInPart) {
    const BusyHourReport report =
        ReportOf(CsvHeader + "2024-03-08 10:00:00,900,0\n2024-03-11 23:00:00,3600,0\n");
    EXPECT_EQ(DateText(report.period.first), "2024-03-08");
    EXPECT_EQ(DateText(report.period.last), "2024-03-11");
    EXPECT_EQ(report.period.days, 4);
    EXPECT_EQ(report.period.daysWithCalls, 2);
    EXPECT_EQ(report.period.daysCounted, 4);
    ASSERT_TRUE(report.period.firstCovered);
    // The value is a moment in seconds, so the remainder by a day leaves the time of day: 10:00,
    // where the first call starts.
    EXPECT_EQ(*report.period.firstCovered % SecondsPerDay, 10 * 3600);
    // The last call ends at midnight: the last day is covered to its end.
    EXPECT_FALSE(report.period.lastCovered);
    EXPECT_TRUE(report.noBlockedBids);
}

// The rule asks for a start in 1999, which filters out the one row of the log. With no day left to
// report on, the error has to name the file and say where the rows went.
TEST(BusyHourPeriod, NoRowCountedNamesTheFiles) {
    BusyHourTexts texts;
    texts.match = {"start=^1999"};
    try {
        ReportOf(OneCall, texts);
        // FAIL returns from the test instead of throwing, so the handler below does not see it.
        FAIL() << "a period of no days";
    } catch (const CallLogError& error) {
        EXPECT_STREQ(error.what(), "log.csv: no call record was counted: 1 filtered, 0 skipped");
    }
}

// 9 and 10 March 2024 are a Saturday and a Sunday. The option text is valid in itself, so the
// refusal can arise only once the log has given the period.
TEST(BusyHourPeriod, NoDayThatCountsIsRefusedAsTheAnswer) {
    try {
        ReportOf(CsvHeader + "2024-03-09 10:00:00,900,0\n2024-03-10 10:00:00,900,0\n",
                 Texts("weekdays"));
        FAIL() << "a weekend has no weekdays";
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<BusyHourOption>(), BusyHourOption::Days);
        // Answer() separates a refusal that depended on the log from one of the option text alone;
        // the refusal cases further down expect false.
        EXPECT_TRUE(refused.Answer());
        EXPECT_EQ(refused.Reason(), "no day from 2024-03-09 to 2024-03-10 is a weekday");
    }
}

// The busiest hour's figures from E.501: carried, offered, the rounded-up
// offered for a calculator, and the lines for the exact offered traffic.
struct OfferedCase {
    // Offered is rounded half up to three decimals for reading, and offeredFill is rounded up to
    // six, so that a calculator filled with it is not given less than the exact traffic. Lines
    // come from the exact value, not from either text.
    const char* name;
    std::string log;
    const char* retry;
    const char* blocking;
    const char* erlangs;
    const char* offered; // "" for none
    const char* offeredFill;
    bool differs;
    int lines; // 0 for none
    NoLines noLines;
};

class BusyHourOffered : public testing::TestWithParam<OfferedCase> {};

TEST_P(BusyHourOffered, IsTheCarriedTrafficOverTheBidsNotBlocked) {
    const OfferedCase& row = GetParam();
    BusyHourTexts texts;
    texts.retry = row.retry;
    texts.blocking = row.blocking;
    // The load is copied out, because the report is a temporary that ends with this statement; a
    // reference to its first load would dangle.
    const BusyHourLoad load = ReportOf(row.log, texts).loads.front();
    EXPECT_EQ(ThousandthsText(load.erlangs, '.'), row.erlangs);
    // An absent offered value is turned into an empty text, and absent lines into 0 below, so a
    // case can state absence without an optional.
    EXPECT_EQ(load.offered ? ThousandthsText(*load.offered, '.') : "", row.offered);
    EXPECT_EQ(load.offeredFill ? MillionthsText(*load.offeredFill, '.') : "", row.offeredFill);
    EXPECT_EQ(load.offeredDiffers, row.differs);
    EXPECT_EQ(load.lines.value_or(0), row.lines);
    EXPECT_EQ(load.noLines, row.noLines);
}

// 5,400 s in the hour from 10:00, four bids, one of them blocked.
const std::string OneBlocked = CsvHeader +
                               "2024-03-04 10:00:00,1800,0\n2024-03-04 10:00:00,1800,0\n"
                               "2024-03-04 10:10:00,0,1\n2024-03-04 10:30:00,1800,0\n";
// Three unblocked calls of 1800 s make the 5400 s. The fifth row is blocked yet has a duration;
// were its 1800 s counted, the hour would carry 2 E and the offered traffic would come out as 4 E
// instead of 3.
const std::string ThreeBlocked = CsvHeader +
                                 "2024-03-04 10:00:00,1800,0\n2024-03-04 10:00:00,1800,0\n"
                                 "2024-03-04 10:10:00,0,1\n2024-03-04 10:20:00,0,1\n"
                                 "2024-03-04 10:30:00,1800,1\n2024-03-04 10:30:00,1800,0\n";
// The hour from 08:00 is busy from a call that bid at 07:59:59; its only
// bid was blocked.
const std::string OnlyBlockedBid =
    CsvHeader + "2024-03-04 07:59:59,7200,0\n2024-03-04 08:30:00,0,1\n";
// The quarter-hour layout, recognized from this header without a format option. It lets a case
// state seconds directly, such as traffic no practical list of calls would reach. Its erlangs are
// per quarter hour: 9 s over 900 s is 0.010, though the same 9 s make 0.0025 E over the hour.
const std::string SumsHeader = "date,start,seconds,erlangs,bids,blocked\n";

// With a share b of the bids blocked and a share r of those retrying, the offered traffic is
// carried × (1 - r b) / (1 - b). One bid in four blocked gives 1.5 / 0.75 = 2 E without retries,
// and r = 1 cancels the divisor. With b = 1 the divisor is zero, so there is no offered value and
// the reason is AllBlocked. Rows with no bids at all count as unblocked, and their offered traffic
// equals the carried.
INSTANTIATE_TEST_SUITE_P(
    Definition, BusyHourOffered,
    testing::Values(
        // 1.5 E over 1 - 1/4: 2 E; B(2, 6) = 1.2 %, B(2, 7) = 0.34 %.
        OfferedCase{"OneBidInFourBlocked", OneBlocked, "", "0.01", "1.500", "2.000", "2.000000",
                    true, 7, NoLines::None},
        // 1.5 × (1 - 1/8) / (3/4) = 1.75 E fresh, whose retries see 1 % per
        // attempt on 6 lines: B(1.75 / 0.995, 6) = 0.71 %, on 5 2.4 %.
        OfferedCase{"HalfTheBlockedRetry", OneBlocked, "50%", "1%", "1.500", "1.750", "1.750000",
                    true, 6, NoLines::None},
        // Everyone retries: the offered fresh traffic is the carried.
        OfferedCase{"EveryBlockedCallerRetries", OneBlocked, "1", "0.01", "1.500", "1.500",
                    "1.500000", false, 6, NoLines::None},
        // A blocked row occupies nothing: 5,400 s, 6 bids, 3 blocked: 3 E.
        OfferedCase{"HalfTheBidsBlocked", ThreeBlocked, "", "0.01", "1.500", "3.000", "3.000000",
                    true, 8, NoLines::None},
        OfferedCase{"EveryBidBlocked", OnlyBlockedBid, "", "0.01", "1.000", "", "", false, 0,
                    NoLines::AllBlocked},
        OfferedCase{"NoBlockedBid", OneCall, "0.3", "0.01", "0.500", "0.500", "0.500000", false, 4,
                    NoLines::None},
        // 9 s an hour is 0.0025 E exactly, half up 0.003 and up still
        // 0.002500; 4 s is 0.00111… E, up 0.001112.
        OfferedCase{"HalfUpAtThreeDecimals", SumsHeader + "2024-03-04,10:00,9,0.010,0,0\n", "",
                    "0.01", "0.003", "0.003", "0.002500", false, 1, NoLines::None},
        OfferedCase{"UpAtSixDecimals", SumsHeader + "2024-03-04,10:00,4,0.004,0,0\n", "", "0.01",
                    "0.001", "0.001", "0.001112", false, 1, NoLines::None},
        // 36,003,600 s in an hour: 10,001 E.
        OfferedCase{"BeyondThePlannersTraffic",
                    SumsHeader + "2024-03-04,10:00,36003600,40004.000,0,0\n", "", "0.01",
                    "10001.000", "10001.000", "10001.000000", false, 0, NoLines::BeyondRange},
        // 9,000 E needs more than 10,000 lines for so low a blocking.
        OfferedCase{"BeyondThePlannersLines",
                    SumsHeader + "2024-03-04,10:00,32400000,36000.000,0,0\n", "", "1e-30",
                    "9000.000", "9000.000", "9000.000000", false, 0, NoLines::BeyondRange},
        OfferedCase{"NoTrafficAtAll", SumsHeader + "2024-03-04,10:00,0,0.000,0,0\n", "", "0.01",
                    "0.000", "0.000", "0.000000", false, 0, NoLines::NoTraffic}),
    CaseName());

// The reason is the full refusal text, and option is the field it must be pinned to.
struct RefusalCase {
    const char* name;
    BusyHourTexts texts;
    char separator;
    BusyHourOption option;
    const char* reason;
};

// Takes a plain function pointer, to which a lambda converts only if it captures nothing, so the
// changes in a case have to be written out as literals. Texts the function leaves alone keep their
// defaults, which keeps the named option the sole one at fault unless the case sets several.
BusyHourTexts With(void (*set)(BusyHourTexts&)) {
    BusyHourTexts texts;
    set(texts);
    return texts;
}

class BusyHourRefusal : public testing::TestWithParam<RefusalCase> {};

// Building the request is enough to be refused; no log is involved, so the refusal must not be
// marked as an answer.
TEST_P(BusyHourRefusal, NamesTheOptionAndSaysWhy) {
    const RefusalCase& row = GetParam();
    try {
        BusyHourRequest(row.texts, row.separator);
        FAIL() << "accepted";
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<BusyHourOption>(), row.option);
        EXPECT_EQ(refused.Reason(), row.reason);
        EXPECT_FALSE(refused.Answer());
    }
}

// The expected texts quote the option as typed, with its own separator, while the bounds use the
// separator of the case: under a comma the upper blocking bound reads 0,999, and 1e-30 has no
// separator to change. Where an option holds a list or a rule, the faulty entry is quoted whole,
// as with the empty name between the two commas.
INSTANTIATE_TEST_SUITE_P(
    Texts, BusyHourRefusal,
    testing::Values(
        RefusalCase{"BlockingAsThePlannerReadsIt", With([](BusyHourTexts& t) { t.blocking = "5"; }),
                    ',', BusyHourOption::Blocking,
                    "\"5\" is outside the accepted blocking, 1e-30 to 0,999; did you mean 5%?"},
        RefusalCase{"RetryShare", With([](BusyHourTexts& t) { t.retry = "1.5"; }), '.',
                    BusyHourOption::Retry, "\"1.5\" is outside the accepted retry shares, 0 to 1"},
        RefusalCase{"DayCount", With([](BusyHourTexts& t) { t.normalDays = "0"; }), '.',
                    BusyHourOption::NormalDays,
                    "\"0\" is outside the accepted day counts, whole numbers from 1 to 36600"},
        RefusalCase{"Days", With([](BusyHourTexts& t) { t.days = "weekend"; }), '.',
                    BusyHourOption::Days,
                    "\"weekend\" is not one of the day choices: all, with-calls or weekdays"},
        RefusalCase{"SpreadsheetDate", With([](BusyHourTexts& t) { t.from = "2020/2/10"; }), '.',
                    BusyHourOption::From, "\"2020/2/10\" is not a date: write YYYY-MM-DD"},
        RefusalCase{"LastDayBeforeTheFirst", With([](BusyHourTexts& t) {
                        // Each date is valid alone, so the fault lies in their order. It is pinned
                        // to the later option, To, and the message brings in the first day for
                        // comparison.
                        t.from = "2024-03-05";
                        t.to = "2024-03-04";
                    }),
                    '.', BusyHourOption::To, "\"2024-03-04\" is before the first day, 2024-03-05"},
        RefusalCase{"Shift", With([](BusyHourTexts& t) { t.shift = "8"; }), '.',
                    BusyHourOption::Shift, "\"8\" is not a shift: write +HH:MM or -HH:MM"},
        RefusalCase{"Format", With([](BusyHourTexts& t) { t.format = "cdr"; }), '.',
                    BusyHourOption::Format,
                    "\"cdr\" is not one of the formats: auto, asterisk, asterisk-custom, "
                    "freeswitch, csv or quarter-hours"},
        RefusalCase{"EmptyColumn", With([](BusyHourTexts& t) { t.columns = {"start=a,,end=b"}; }),
                    '.', BusyHourOption::Columns, "\"start=a,,end=b\" has an empty column name"},
        RefusalCase{"TrunkSide", With([](BusyHourTexts& t) { t.trunkSide = "dst"; }), '.',
                    BusyHourOption::TrunkSide,
                    "\"dst\" is not one of the trunk sides: channel or dstchannel"},
        RefusalCase{"RuleWithoutColumn", With([](BusyHourTexts& t) { t.blocked = "=CONGESTION"; }),
                    '.', BusyHourOption::Blocked,
                    "\"=CONGESTION\" names no column: write COLUMN=REGEX"},
        RefusalCase{"RegexThatDoesNotCompile", With([](BusyHourTexts& t) {
                        // The first rule compiles and the second does not, so the refusal must
                        // quote the second and not simply the first of the list.
                        t.match = {"channel=^SIP/", "channel=[a"};
                    }),
                    '.', BusyHourOption::Match,
                    "\"channel=[a\" has a regular expression that does not compile"},
        RefusalCase{"ExcludeRule", With([](BusyHourTexts& t) { t.exclude = {"channel"}; }), '.',
                    BusyHourOption::Exclude, "\"channel\" names no column: write COLUMN=REGEX"},
        // The first option at fault is the one named.
        RefusalCase{"FirstInOrder", With([](BusyHourTexts& t) {
                        // Three options are wrong at once and are set in another order than they
                        // are checked in. Retry must be the one named, so the result follows the
                        // order of checking and not that of assignment.
                        t.exclude = {"x"};
                        t.days = "x";
                        t.retry = "x";
                    }),
                    '.', BusyHourOption::Retry, "\"x\" is not a number"}),
    CaseName());

// Follows option texts into the values that steer the reader, without reading a log.
TEST(BusyHourOptions, ReachTheReader) {
    BusyHourTexts texts;
    texts.format = "asterisk";
    texts.columns = {"a,b", "c"};
    texts.trunkSide = "dstchannel";
    texts.shift = "-05:30";
    texts.from = "2024-03-04";
    texts.skipBad = true;
    const BusyHourRequest request(texts, '.');
    const CallLogOptions& options = request.LogOptions();
    EXPECT_EQ(options.layout, LogLayout::Asterisk);
    // A column text may hold several names, and the texts themselves may repeat; both are
    // flattened into one list in the order given.
    EXPECT_EQ(options.columns, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(options.trunkSide, TrunkSide::DstChannel);
    // The sign covers the minutes as well as the hours: -05:30 is -19800 s, not -5 h plus 30 min.
    EXPECT_EQ(options.shift, -(5 * 3600 + 30 * 60));
    EXPECT_EQ(options.from, fixtures::Day);
    // The end date was not given, so it stays absent instead of defaulting to the first day.
    EXPECT_FALSE(options.to);
    EXPECT_TRUE(options.skipBad);
}

TEST(BusyHourJson, HoldsEveryFigureLocaleFree) {
    // The call runs from 09:10 to 09:40, and these two moments are the ones the partly-covered
    // warnings quote. Traffic is written as text with fixed decimals, so 0.500 keeps its zeros,
    // while blocking and retry are plain numbers. Fields without a value are written as null and
    // not left out: the high and normal loads, being means over days, have neither date nor start.
    const std::string expected =
        R"({"format":"csv","files":[{"name":"log.csv","format":"csv"}],"shift":"+00:00",)"
        R"("blocking":0.01,"retry":0,"period":{"from":"2024-03-04","to":"2024-03-04","days":1,)"
        R"("days_with_calls":1},"rows":{"read":1,"counted":1,"filtered":0,"outside":0,)"
        R"("skipped":0},"bad":[],"warnings":[{"kind":"first-day-partly-covered","count":1,)"
        R"("first":"2024-03-04 09:10:00"},{"kind":"last-day-partly-covered","count":1,)"
        R"("first":"2024-03-04 09:40:00"},{"kind":"no-blocked-bids","count":1,"first":null}],)"
        R"("calls":1,"most_at_once":{"count":1,"date":"2024-03-04","time":"09:10:00"},"loads":[)"
        R"({"load":"busiest","date":"2024-03-04","start":"08:45","days":1,"seconds":1800,)"
        R"("erlangs":"0.500","offered":"0.500","offered_fill":"0.500000","bids":1,"blocked":0,)"
        R"("lines":4,"note":null},)"
        R"({"load":"high","date":null,"start":null,"days":1,"seconds":1800,"erlangs":"0.500",)"
        R"("offered":"0.500","offered_fill":"0.500000","bids":1,"blocked":0,"lines":4,)"
        R"("note":null},)"
        R"({"load":"normal","date":null,"start":null,"days":1,"seconds":1800,"erlangs":"0.500",)"
        R"("offered":"0.500","offered_fill":"0.500000","bids":1,"blocked":0,"lines":4,)"
        R"("note":null},)"
        R"({"load":"time-consistent","date":null,"start":"08:45","days":1,"seconds":1800,)"
        R"("erlangs":"0.500","offered":"0.500","offered_fill":"0.500000","bids":1,"blocked":0,)"
        R"("lines":4,"note":null}]})"
        "\n";
    // Typed under a decimal comma, the JSON is the same.
    BusyHourTexts comma;
    // One percent is the default blocking of 0.01 typed another way, so both runs must give
    // identical output.
    comma.blocking = "1 %";
    for (const auto& [texts, separator] :
         std::vector<std::pair<BusyHourTexts, char>>{{{}, '.'}, {comma, ','}})
        EXPECT_EQ(BusyHourJson(ReportOf(OneCall, texts, separator)), expected);
}

// Reads a log of sums with one good row and one bad one. Sums carry neither calls nor how many
// were up at once, so both are null, and the one bid of the good row was blocked, which leaves
// each load without offered traffic or lines.
TEST(BusyHourJson, SumsCarryNoCallsAndNotesSayWhyNoLines) {
    BusyHourTexts texts;
    texts.retry = "0,25";
    // The shift is reported but does not move the sums: the row for 08:00 still peaks in the hour
    // from 07:15, the earliest whose last quarter is 08:00 to 08:15.
    texts.shift = "+08:00";
    texts.format = "quarter-hours";
    texts.skipBad = true;
    const BusyHourRequest request(texts, ',');
    // A name with a quote and a byte that is not UTF-8; a bad row skipped.
    // The quarter hour from 08:00 holds the hour, so it peaks from 07:15.
    const BusyHourReport report = request.Report(ReadLogs(
        request.LogOptions(), {{"q\"\xff.csv", SumsHeader + "2024-03-04,08:00,3600,4.000,1,1\n"
                                                            "2024-03-04,08:15,x,0.000,0,0\n"}}));
    EXPECT_EQ(
        BusyHourJson(report),
        R"({"format":"quarter-hours","files":[{"name":"q\"\ufffd.csv","format":"quarter-hours"}],)"
        R"("shift":"+08:00","blocking":0.01,"retry":0.25,"period":{"from":"2024-03-04",)"
        R"("to":"2024-03-04","days":1,"days_with_calls":1},"rows":{"read":2,"counted":1,)"
        R"("filtered":0,"outside":0,"skipped":1},"bad":[{"reason":"not a whole number",)"
        R"("count":1,"first_lines":["q\"\ufffd.csv:3"]}],"warnings":[],"calls":null,)"
        R"("most_at_once":null,"loads":[)"
        R"({"load":"busiest","date":"2024-03-04","start":"07:15","days":1,"seconds":3600,)"
        R"("erlangs":"1.000","offered":null,"offered_fill":null,"bids":1,"blocked":1,)"
        R"("lines":null,"note":"every bid in its hours was blocked, so it has no offered )"
        R"(traffic and no lines"},)"
        R"({"load":"high","date":null,"start":null,"days":1,"seconds":3600,"erlangs":"1.000",)"
        R"("offered":null,"offered_fill":null,"bids":1,"blocked":1,"lines":null,"note":"every )"
        R"(bid in its hours was blocked, so it has no offered traffic and no lines"},)"
        R"({"load":"normal","date":null,"start":null,"days":1,"seconds":3600,"erlangs":"1.000",)"
        R"("offered":null,"offered_fill":null,"bids":1,"blocked":1,"lines":null,"note":"every )"
        R"(bid in its hours was blocked, so it has no offered traffic and no lines"},)"
        R"({"load":"time-consistent","date":null,"start":"07:15","days":1,"seconds":3600,)"
        R"("erlangs":"1.000","offered":null,"offered_fill":null,"bids":1,"blocked":1,)"
        R"("lines":null,"note":"every bid in its hours was blocked, so it has no offered )"
        R"(traffic and no lines"}]})"
        "\n");
}

// The writers hand over one line at a time without its line break, so the lines can be collected
// and indexed as they come.
std::vector<std::string> Lines(const BusyHourReport& report, char separator, bool daily) {
    std::vector<std::string> lines;
    const auto keep = [&](const std::string& line) {
        lines.push_back(line);
    };
    if (daily)
        WriteDailyPeaks(report, separator, keep);
    else
        WriteQuarterHours(report, separator, keep);
    return lines;
}

// Only chosen lines are compared; count fixes the total, header included, so a missing or extra
// line shows even where it is not listed.
struct CsvCase {
    const char* name;
    char separator;
    bool daily;
    // The header, then the lines at these indices.
    std::vector<std::pair<std::size_t, std::string>> lines;
    // A header and 96 quarter hours for each of two days make 193; the daily file has a header and
    // two days, 3.
    std::size_t count;
};

class BusyHourCsv : public testing::TestWithParam<CsvCase> {};

TEST_P(BusyHourCsv, WritesEveryQuarterHourOrDayOfThePeriod) {
    const CsvCase& row = GetParam();
    // Two days, the second without calls; 1 s in the last quarter hour.
    const BusyHourReport report =
        ReportOf(CsvHeader + "2024-03-04 09:10:00,1800,0\n2024-03-04 09:20:00,0,1\n"
                             "2024-03-04 23:59:59,1,0\n",
                 [] {
                     // The log ends on 4 March, so the second day comes from this end date alone.
                     // It must still be written, with zeros, and its daily peak falls to the
                     // earliest start, 00:00.
                     BusyHourTexts texts;
                     texts.to = "2024-03-05";
                     return texts;
                 }());
    const std::vector<std::string> lines = Lines(report, row.separator, row.daily);
    // Asserted rather than expected, because the loop indexes into the lines and a short output
    // would be read past its end.
    ASSERT_EQ(lines.size(), row.count);
    for (const auto& [index, line] : row.lines)
        EXPECT_EQ(lines[index], line) << index;
}

// Erlangs in the quarter-hour file are seconds over 900, those in the daily file seconds over
// 3600: 300 s gives 0.333 and 1 s gives 0.001, while the 1800 s of the peak hour give 0.500. A
// decimal comma turns the column separator into a semicolon, as 0,333 would otherwise split into
// two columns.
INSTANTIATE_TEST_SUITE_P(Definition, BusyHourCsv,
                         testing::Values(CsvCase{"QuarterHoursWithAPoint",
                                                 '.',
                                                 false,
                                                 {{0, "date,start,seconds,erlangs,bids,blocked"},
                                                  {1, "2024-03-04,00:00,0,0.000,0,0"},
                                                  {37, "2024-03-04,09:00,300,0.333,1,0"},
                                                  {38, "2024-03-04,09:15,900,1.000,1,1"},
                                                  {39, "2024-03-04,09:30,600,0.667,0,0"},
                                                  {96, "2024-03-04,23:45,1,0.001,1,0"},
                                                  {192, "2024-03-05,23:45,0,0.000,0,0"}},
                                                 1 + 2 * 96},
                                         CsvCase{"QuarterHoursWithAComma",
                                                 ',',
                                                 false,
                                                 {{0, "date;start;seconds;erlangs;bids;blocked"},
                                                  {37, "2024-03-04;09:00;300;0,333;1;0"},
                                                  {96, "2024-03-04;23:45;1;0,001;1;0"}},
                                                 1 + 2 * 96},
                                         CsvCase{"DailyWithAPoint",
                                                 '.',
                                                 true,
                                                 {{0, "date,peak_start,seconds,erlangs"},
                                                  {1, "2024-03-04,08:45,1800,0.500"},
                                                  {2, "2024-03-05,00:00,0,0.000"}},
                                                 3},
                                         CsvCase{"DailyWithAComma",
                                                 ',',
                                                 true,
                                                 {{0, "date;peak_start;seconds;erlangs"},
                                                  {1, "2024-03-04;08:45;1800;0,500"}},
                                                 3}),
                         CaseName());

// An Asterisk log with a Dial fork, a blocked bid and calls over midnight,
// summed, written as quarter hours and read back: the same loads, without
// the seizures that sums cannot carry.
TEST(BusyHourRoundTrip, QuarterHourSumsGiveTheSameLoads) {
    // The first two rows share the trunk channel SIP/carrier-1 and their last id, and count as one
    // seizure. The congested row seizes nothing, so five rows give three seizures. The call from
    // 23:50 to 00:20 puts 600 s on the first day and 1200 s on the second.
    const std::string log = AsteriskRow("SIP/carrier-1", "SIP/301-2", "2024-03-04 09:10:00",
                                        "2024-03-04 09:41:01", 1860, "ANSWERED", "1.2", "1.1") +
                            AsteriskRow("SIP/carrier-1", "SIP/200-3", "2024-03-04 09:10:00",
                                        "2024-03-04 09:10:30", 30, "NO ANSWER", "1.3", "1.1") +
                            AsteriskRow("SIP/carrier-4", "", "2024-03-04 09:20:00",
                                        "2024-03-04 09:20:00", 0, "CONGESTION", "4.1", "4.1") +
                            AsteriskRow("SIP/carrier-5", "SIP/300-6", "2024-03-04 23:50:00",
                                        "2024-03-05 00:20:00", 1800, "ANSWERED", "5.1", "5.1") +
                            AsteriskRow("SIP/carrier-7", "SIP/300-8", "2024-03-05 09:00:00",
                                        "2024-03-05 10:00:00", 3600, "ANSWERED", "7.1", "7.1");
    BusyHourTexts texts;
    texts.highDays = "1";
    // With a retry share above zero the offered traffic depends on the blocked bids in two places,
    // so bids lost on the way through the sums would show in the comparison.
    texts.retry = "0.4";
    const BusyHourRequest request(texts, '.');
    // Both logs are read with default options, so the layout has to be recognized from the content
    // each time; the same request then reports on both, which leaves the input as the one
    // difference.
    const BusyHourReport fromLog = request.Report(ReadLogs({}, {{"Master.csv", log}}));
    std::string sums;
    // The writer leaves out line breaks, so they are added here to make a file the reader can take
    // apart again.
    WriteQuarterHours(fromLog, '.', [&](const std::string& line) { sums += line + "\n"; });
    const BusyHourReport fromSums = request.Report(ReadLogs({}, {{"sums.csv", sums}}));
    // Asserted first, for if the text were recognized as another layout the comparisons below
    // would say nothing about quarter hours.
    ASSERT_EQ(fromSums.sums.files.front().layout, LogLayout::QuarterHours);
    ASSERT_EQ(fromLog.loads.size(), 4u);
    ASSERT_EQ(fromSums.loads.size(), 4u);
    EXPECT_EQ(Summary(fromLog.loads[0]),
              "busiest 2024-03-05 09:00 days 1/1 s 3600 E 1.000 bids 1/0 lines 5");
    // Makes sure a blocked bid reaches at least one load; without it the offered traffic would
    // equal the carried, and its comparison would prove little.
    EXPECT_EQ(fromLog.loads[3].blocked, 1);
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(Summary(fromSums.loads[index]), Summary(fromLog.loads[index]));
        // Compared as stored values and not as rounded text, since the summaries show carried
        // traffic at three decimals and leave offered traffic out.
        EXPECT_EQ(fromSums.loads[index].offered, fromLog.loads[index].offered);
        EXPECT_EQ(fromSums.loads[index].offeredFill, fromLog.loads[index].offeredFill);
    }
    EXPECT_EQ(fromLog.sums.seizures, 3);
    // Sums keep seconds and bids but not which calls overlapped or were joined, so both values
    // must be absent rather than zero.
    EXPECT_FALSE(fromSums.sums.seizures);
    EXPECT_FALSE(fromSums.sums.mostAtOnce);
}

} // namespace
} // namespace trunkwise
