/*
 * Feeds small handmade call logs through CallLogReader and checks the sums it returns or the
 * message it refuses them with. Most tests pass text to ReadLogs or Refusal and then look at
 * seconds, bids and blocked bids per quarter hour, at seizures, and at how the rows were disposed
 * of. A day's quarters are numbered from midnight, so 09:10 falls in number 36 (9 * 4), and days
 * are counted from firstDay. The parameterized suites run one check over a table of refusals and
 * one over a table of layouts.
 */
#include "calc/calls/call_log.h"

#include "call_log_fixtures.h"

#include <gtest/gtest.h>

#include <numeric>

namespace trunkwise {
namespace {

using fixtures::AsteriskRow;
using fixtures::Day;
using fixtures::ReadLogs;
using fixtures::Refusal;

// The running total is passed as the starting value, which carries the sum from day to day and
// also makes accumulate add in 64 bits, whatever type a quarter is stored in.
std::int64_t Seconds(const CallLogSums& sums) {
    std::int64_t total = 0;
    for (const DaySums& day : sums.days)
        total = std::accumulate(day.seconds.begin(), day.seconds.end(), total);
    return total;
}

// A blocked bid is counted in bids as well as in blocked, so the second figure is a part of the
// first and the two must not be added.
std::int64_t Bids(const CallLogSums& sums, bool blockedOnly = false) {
    std::int64_t total = 0;
    for (const DaySums& day : sums.days) {
        const auto& counts = blockedOnly ? day.blocked : day.bids;
        total = std::accumulate(counts.begin(), counts.end(), total);
    }
    return total;
}

// Each row read must end in exactly one of the four counts; a row dropped without a count, or
// counted twice, breaks the sum.
void ExpectRowsAddUp(const CallLogSums& sums) {
    const RowCounts& rows = sums.rows;
    EXPECT_EQ(rows.read, rows.counted + rows.filtered + rows.outside + rows.skipped);
}

// A Dial to three targets: one row per target, one call id, one channel in.
const std::string DialFork =
    AsteriskRow("SIP/carrier-0001", "SIP/301-0002", "2024-03-04 09:10:00", "2024-03-04 09:11:01",
                60, "ANSWERED", "1709543400.2", "1709543400.1") +
    AsteriskRow("SIP/carrier-0001", "SIP/200-0003", "2024-03-04 09:10:00", "2024-03-04 09:10:30",
                30, "NO ANSWER", "1709543400.3", "1709543400.1") +
    AsteriskRow("SIP/carrier-0001", "SIP/302-0004", "2024-03-04 09:11:00", "2024-03-04 09:11:00", 0,
                "NO ANSWER", "1709543400.4", "1709543400.1");

// The linked id and the incoming channel are the same in all three rows, so they merge. The first
// covers 09:10:00 to 09:11:00 by its duration, the second lies within it, and the third has no
// length.
TEST(CallLogSeizures, DialForkSharingIdAndChannelIsOneSeizure) {
    const CallLogSums sums = ReadLogs({}, {{"Master.csv", DialFork}});
    // ASSERT rather than EXPECT, because the next line would index an empty vector if no file had
    // been recorded.
    ASSERT_EQ(sums.files.size(), 1u);
    EXPECT_EQ(sums.files[0].layout, LogLayout::Asterisk);
    EXPECT_EQ(sums.firstDay, Day);
    ASSERT_EQ(sums.days.size(), 1u);
    // The union, by duration, not 60 + 30 + 0 and not by end - start.
    EXPECT_EQ(sums.days[0].seconds[36], 60);
    EXPECT_EQ(Bids(sums), 1);
    EXPECT_EQ(sums.seizures, 1);
    EXPECT_EQ(sums.mostAtOnce->count, 1);
    EXPECT_EQ(sums.rows.counted, 3);
}

// The same rows seen from the other side: the three called channels differ, so nothing merges and
// the seconds are 60 + 30 + 0. Only the first two overlap; the third starts at 09:11:00, just as
// the first ends, so the peak stays at 2.
TEST(CallLogSeizures, OnTheCalledSideEachTargetSeizesALine) {
    CallLogOptions options;
    options.trunkSide = TrunkSide::DstChannel;
    const CallLogSums sums = ReadLogs(options, {{"Master.csv", DialFork}});
    EXPECT_EQ(Seconds(sums), 90);
    EXPECT_EQ(Bids(sums), 3);
    EXPECT_EQ(sums.seizures, 3);
    EXPECT_EQ(sums.mostAtOnce->count, 2);
}

// The starts lie 86,401 s apart, one second more than a day. The seconds would be 120 even if the
// rows were merged, since they do not overlap, so the seizure count is what shows that they were
// kept apart.
TEST(CallLogSeizures, CallIdReusedADayLaterIsANewSeizure) {
    const std::string log = AsteriskRow("SIP/carrier-0001", "SIP/301-0002", "2024-03-04 09:10:00",
                                        "2024-03-04 09:11:00", 60, "ANSWERED", "1.2", "1.1") +
                            AsteriskRow("SIP/carrier-0001", "SIP/301-0002", "2024-03-05 09:10:01",
                                        "2024-03-05 09:11:01", 60, "ANSWERED", "1.2", "1.1");
    const CallLogSums sums = ReadLogs({}, {{"Master.csv", log}});
    EXPECT_EQ(sums.seizures, 2);
    EXPECT_EQ(Seconds(sums), 120);
}

// FreeSWITCH's example template, 15 fields.
std::string FreeSwitchRow(std::string_view number, std::string_view start, std::string_view end,
                          int duration, std::string_view cause, std::string_view uuid) {
    // The start also fills the answer time, and the duration fills both lengths, so each row is a
    // call answered at once.
    return "\"Ann\",\"" + std::string(number) + "\",\"300\",\"default\",\"" + std::string(start) +
           "\",\"" + std::string(start) + "\",\"" + std::string(end) + "\",\"" +
           std::to_string(duration) + "\",\"" + std::to_string(duration) + "\",\"" +
           std::string(cause) + "\",\"" + std::string(uuid) + "\",\"\",\"\",\"PCMU\",\"PCMU\"\n";
}

// Both rows carry the same id and the same times, so their union is 1,800 s rather than 3,600.
// They still count as two rows, because counted tells of rows used and not of calls found.
TEST(CallLogSeizures, RowWrittenTwiceCountsOnce) {
    const std::string row = FreeSwitchRow("201", "2024-03-04 09:10:00", "2024-03-04 09:40:00", 1800,
                                          "NORMAL_CLEARING", "a1b2");
    const CallLogSums sums = ReadLogs({}, {{"Master.csv", row + row}});
    EXPECT_EQ(sums.files[0].layout, LogLayout::FreeSwitch);
    EXPECT_EQ(Seconds(sums), 1800);
    EXPECT_EQ(sums.seizures, 1);
    EXPECT_EQ(sums.rows.counted, 2);
}

// The two legs have different ids, so nothing ties them together and the call is summed twice, 2 *
// 1,800 s, until a rule drops one leg.
TEST(CallLogSeizures, ExcludingOneLegOfCallsLoggedTwice) {
    const std::string log = FreeSwitchRow("201", "2024-03-04 09:10:00", "2024-03-04 09:40:00", 1800,
                                          "NORMAL_CLEARING", "leg-a") +
                            FreeSwitchRow("0000000000", "2024-03-04 09:10:00",
                                          "2024-03-04 09:40:00", 1800, "NORMAL_CLEARING", "leg-b");
    EXPECT_EQ(Seconds(ReadLogs({}, {{"Master.csv", log}})), 3600);
    CallLogOptions options;
    // ReadColumnRule gives an empty optional for a malformed rule, so it is dereferenced directly
    // only where the text is known to be well formed.
    options.exclude.push_back(*ReadColumnRule("caller_id_number=^0+$"));
    const CallLogSums sums = ReadLogs(options, {{"Master.csv", log}});
    EXPECT_EQ(Seconds(sums), 1800);
    EXPECT_EQ(sums.rows.filtered, 1);
    ExpectRowsAddUp(sums);
    // Start from fresh options, or the exclude rule would stay in force and hide what the match
    // rule does.
    options = {};
    // The pattern may match anywhere in the field: 20 is found in 201 but not in a row of zeros.
    // Anchors are needed to test a whole value, as in the rule above.
    options.match.push_back(*ReadColumnRule("caller_id_number=20"));
    EXPECT_EQ(Seconds(ReadLogs(options, {{"Master.csv", log}})), 1800);
}

TEST(CallLogSeizures, BlockedBidOccupiesNothingUnlessEveryRowIsBlocked) {
    const std::string log =
        // Blocked on one target, answered on another: not blocked.
        AsteriskRow("SIP/carrier-0001", "", "2024-03-04 09:10:00", "2024-03-04 09:10:00", 0,
                    "CONGESTION", "1.1", "1.1") +
        AsteriskRow("SIP/carrier-0001", "SIP/301-0002", "2024-03-04 09:10:05",
                    "2024-03-04 09:11:05", 60, "ANSWERED", "1.2", "1.1") +
        AsteriskRow("SIP/carrier-0003", "", "2024-03-04 09:20:00", "2024-03-04 09:20:00", 0,
                    "CONGESTION", "2.1", "2.1") +
        // A called party's BUSY is no blocked bid.
        AsteriskRow("SIP/carrier-0004", "", "2024-03-04 09:30:00", "2024-03-04 09:30:09", 9, "BUSY",
                    "3.1", "3.1");
    // The three calls start at 09:10, 09:20 and 09:30, one each in quarters 36, 37 and 38. The two
    // rows of the first share a linked id and a channel and so make one bid.
    CallLogSums sums = ReadLogs({}, {{"Master.csv", log}});
    EXPECT_EQ(sums.days[0].bids[36], 1);
    EXPECT_EQ(sums.days[0].blocked[36], 0);
    EXPECT_EQ(sums.days[0].bids[37], 1);
    EXPECT_EQ(sums.days[0].blocked[37], 1);
    EXPECT_EQ(sums.days[0].bids[38], 1);
    EXPECT_EQ(sums.days[0].blocked[38], 0);
    // 60 s of the answered call and 9 s of the busy one. The blocked bid adds no time and is
    // missing from the seizures too.
    EXPECT_EQ(Seconds(sums), 69);
    EXPECT_EQ(sums.seizures, 2);
    CallLogOptions options;
    // A rule given here replaces the layout's own idea of blocked: the CONGESTION call no longer
    // counts as such, the BUSY one does, and its 9 s drop out of the total.
    options.blocked = ReadColumnRule("disposition=^BUSY$");
    sums = ReadLogs(options, {{"Master.csv", log}});
    EXPECT_EQ(Bids(sums, true), 1);
    EXPECT_EQ(Seconds(sums), 60);
}

// The hand-checked call: 09:10:00 for 1,800 s, in UTC at a site 8 hours
// east, so the shift brings it to the site's clock.
TEST(CallLogTimes, UtcStampsShiftedToTheSitesClock) {
    CallLogOptions options;
    options.shift = 8 * 3600;
    const CallLogSums sums =
        ReadLogs(options, {{"calls.csv", "id,start,duration\r\nx,2024-03-04T01:10:00Z,1800\r\n"}});
    EXPECT_EQ(sums.files[0].layout, LogLayout::Csv);
    ASSERT_EQ(sums.days.size(), 1u);
    // The call runs from 09:10 to 09:40 after the shift, so it fills 5 minutes of quarter 36, all
    // 15 of quarter 37 and 10 of quarter 38.
    EXPECT_EQ(sums.days[0].seconds[36], 300);
    EXPECT_EQ(sums.days[0].seconds[37], 900);
    EXPECT_EQ(sums.days[0].seconds[38], 600);
    // The hours starting at quarters 35 and 36 both hold the whole 1,800 s, and the earlier one is
    // reported on a tie. The hour from quarter 34 ends at 09:30 and holds only 1,200 s.
    EXPECT_EQ(DayPeakHour(sums.days[0]).start, 35);
    EXPECT_EQ(DayPeakHour(sums.days[0]).seconds, 1800);
}

// 1709543400 is day 19786 * 86,400 s plus 33,000 s, that is 09:10:00 in UTC. One row may mix the
// two ways of writing a time, and a column that no option names, such as Caller, is let through.
TEST(CallLogTimes, CsvTakesEpochSecondsAndItsOwnColumnNames) {
    CallLogOptions options;
    options.columns = {"start=Begin", "end=Finish"};
    const CallLogSums sums = ReadLogs(
        options, {{"calls.csv", "Caller,Begin,Finish\n201,1709543400,2024-03-04 09:40:00\n"}});
    EXPECT_EQ(sums.days[0].seconds[36], 300);
    EXPECT_EQ(Seconds(sums), 1800);
}

// An end is the first second no longer occupied, so a call ending at 00:00:00 must not open an
// empty second day, though latestEnd is that midnight itself.
TEST(CallLogPeriod, EndAtMidnightBelongsToTheDayBefore) {
    const CallLogSums sums =
        ReadLogs({}, {{"calls.csv", "start,end\n2024-03-04 23:00:00,2024-03-05 00:00:00\n"}});
    EXPECT_EQ(sums.firstDay, Day);
    EXPECT_EQ(sums.days.size(), 1u);
    EXPECT_EQ(sums.latestEnd, (Day + 1) * SecondsPerDay);
}

TEST(CallLogPeriod, FromAndToClipAndCountRowsOutside) {
    const std::string log = "start,end\n"
                            "2024-03-03 23:50:00,2024-03-04 00:10:00\n"
                            "2024-03-04 12:00:00,2024-03-04 12:01:00\n"
                            "2024-03-06 08:00:00,2024-03-06 08:01:00\n"
                            "2024-03-02 08:00:00,2024-03-02 08:01:00\n";
    CallLogOptions options;
    // Both bounds are included: from Day to Day + 1 gives two days, and the second is present even
    // though it has no calls.
    options.from = Day;
    options.to = Day + 1;
    const CallLogSums sums = ReadLogs(options, {{"calls.csv", log}});
    EXPECT_EQ(sums.firstDay, Day);
    ASSERT_EQ(sums.days.size(), 2u);
    // Of the 20 minutes around midnight only the 10 after it fall in the period. With the 60 s
    // call at noon they make the 660 s below.
    EXPECT_EQ(sums.days[0].seconds[0], 600);
    // The call from the day before occupies the period, but bid before it.
    EXPECT_EQ(Bids(sums), 1);
    EXPECT_EQ(Seconds(sums), 660);
    EXPECT_EQ(sums.rows.counted, 2);
    EXPECT_EQ(sums.rows.outside, 2);
    EXPECT_FALSE(DayHasCalls(sums.days[1]));
    ExpectRowsAddUp(sums);
}

TEST(CallLogWarnings, LongSeizuresAndClockChangesAreCounted) {
    const std::string log = "start,end,duration\n"
                            "2024-03-04 01:00:00,2024-03-04 03:00:01,3600\n"
                            "2024-03-04 01:00:00,2024-03-05 01:00:01,86401\n"
                            "2024-03-04 05:00:00,2024-03-04 05:00:00,3600\n"
                            "2024-03-04 06:00:00,2024-03-04 06:01:00,59\n";
    const CallLogSums sums = ReadLogs({}, {{"calls.csv", log}});
    ASSERT_EQ(sums.warnings.size(), 2u);
    EXPECT_EQ(sums.warnings[0].kind, LogWarning::ClockChange);
    EXPECT_EQ(sums.warnings[0].count, 2);
    EXPECT_EQ(sums.warnings[0].first.line, 2u);
    EXPECT_EQ(sums.warnings[1].kind, LogWarning::LongSeizure);
    EXPECT_EQ(sums.warnings[1].count, 1);
    EXPECT_EQ(sums.warnings[1].first.line, 3u);
}

// One log and the exact message it must be refused with. An empty layout leaves the reader to tell
// it from the rows, which changes some messages. The name becomes part of the test's name, so it
// must be unique and hold only letters and digits.
struct RefusalCase {
    std::string name;
    std::optional<LogLayout> layout;
    std::string text;
    std::string message;
};

class CallLogRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CallLogRefusal, NamesTheFileTheLineAndWhatIsWrong) {
    CallLogOptions options;
    options.layout = GetParam().layout;
    // Refusal returns an empty string when the log is read to its end, so a bad log that gets
    // accepted fails here as well.
    EXPECT_EQ(Refusal(options, {{"log.csv", GetParam().text}}), GetParam().message);
}

// One answered call of 60 s. Other tests cut or alter this row by searching for its "1.2" and its
// caller name, so a change to those values reaches them too.
const std::string GoodRow = AsteriskRow("SIP/c-1", "SIP/301-2", "2024-03-04 09:10:00",
                                        "2024-03-04 09:11:00", 60, "ANSWERED", "1.2", "1.1");

// The same spreadsheet time is pinned to its line when the layout is named, but alone and unnamed
// it fits no layout at all. The cut at 150 characters falls just after the opening quote of the
// end time, yet is reported as a cut-off line, not as an unterminated quote, since no line break
// follows. The cut before "1.2" also removes the comma, which leaves 16 whole fields, a valid
// count; only the missing line break gives it away.
INSTANTIATE_TEST_SUITE_P(
    Rows, CallLogRefusal,
    testing::Values(
        RefusalCase{"SpreadsheetTime", LogLayout::FreeSwitch,
                    FreeSwitchRow("201", "2024-03-04 09:10:00", "2024-03-04 09:40:00", 1800,
                                  "NORMAL_CLEARING", "a") +
                        "Ann,201,300,default,2020/2/10 22:41,2020/2/10 22:41,2020/2/10 "
                        "22:42,60,60,NORMAL_CLEARING,b,,,PCMU,PCMU\n",
                    "log.csv:2: not a time: start_stamp \"2020/2/10 22:41\""},
        RefusalCase{"SpreadsheetTimeUnnamed", std::nullopt,
                    "Ann,201,300,default,2020/2/10 22:41,2020/2/10 22:41,2020/2/10 "
                    "22:42,60,60,NORMAL_CLEARING,b,,,PCMU,PCMU\n",
                    "log.csv: no layout fits its first rows; the layouts: asterisk, "
                    "asterisk-custom, freeswitch, csv, quarter-hours"},
        RefusalCase{"UnterminatedQuote", LogLayout::Asterisk,
                    GoodRow + "\"\",\"201\",\"300\n" + GoodRow, "log.csv:2: unterminated quote"},
        RefusalCase{"LastLineCutOffMidField", LogLayout::Asterisk, GoodRow + GoodRow.substr(0, 150),
                    "log.csv:2: last line cut off"},
        // Cut where what is left is a whole row of 16 fields.
        RefusalCase{"LastLineCutOffBetweenFields", std::nullopt,
                    GoodRow + GoodRow.substr(0, GoodRow.find("\"1.2\"") - 1),
                    "log.csv:2: last line cut off"},
        RefusalCase{"FieldCount", LogLayout::Asterisk, GoodRow + "\"a\",\"b\"\n",
                    "log.csv:2: wrong number of fields: 2, where the asterisk layout has 16 to 21"},
        RefusalCase{"NegativeDuration", LogLayout::Csv, "start,duration\n2024-03-04 09:10:00,-5\n",
                    "log.csv:2: negative duration: -5"},
        RefusalCase{"NotAWholeNumber", LogLayout::Csv, "start,duration\n2024-03-04 09:10:00,5.5\n",
                    "log.csv:2: not a whole number: duration \"5.5\""},
        RefusalCase{"EndBeforeStart", std::nullopt,
                    "start,end\n2024-03-04 09:10:00,2024-03-04 09:09:59\n",
                    "log.csv:2: end before start: start \"2024-03-04 09:10:00\", end "
                    "\"2024-03-04 09:09:59\""},
        RefusalCase{"BlockedNeitherYesNorNo", std::nullopt,
                    "start,duration,blocked\n2024-03-04 09:10:00,5,maybe\n",
                    "log.csv:2: not yes or no: blocked \"maybe\""},
        RefusalCase{"EmptyFile", std::nullopt, "", "log.csv: empty file"},
        RefusalCase{"HeaderOnly", std::nullopt, "start,duration\n", "log.csv: no call records"},
        RefusalCase{"CsvWithoutStart", LogLayout::Csv, "begin,duration\n1,2\n",
                    "log.csv:1: the header names no \"start\" column"}),
    [](const auto& info) { return info.param.name; });

// A misspelt column is a well-formed rule, so it is found only once a file's layout is known, and
// the message names the file but no line. The last three are refused earlier, by ReadColumnRule: a
// broken pattern, an empty column name and a rule without "=".
TEST(CallLogRefusalOfRules, ColumnTheLayoutDoesNotHave) {
    CallLogOptions options;
    options.match.push_back(*ReadColumnRule("chanel=^SIP/"));
    EXPECT_EQ(Refusal(options, {{"Master.csv", DialFork}}),
              "Master.csv: the asterisk layout has no column \"chanel\"");
    EXPECT_FALSE(ReadColumnRule("channel=("));
    EXPECT_FALSE(ReadColumnRule("=x"));
    EXPECT_FALSE(ReadColumnRule("channel"));
}

TEST(CallLogSkipping, CountsBadRowsByReasonWithTheirFirstLines) {
    CallLogOptions options;
    // Named, because the bad rows stand among the first ones, from which the layout would
    // otherwise be told.
    options.layout = LogLayout::Asterisk;
    options.skipBad = true;
    std::string log = GoodRow;
    for (int i = 0; i < 7; ++i)
        log += "\"a\",\"b\"\n";
    log += "\"\",\"2\n" + GoodRow + "\"\xff\xfe\",\"2";
    const CallLogSums sums = ReadLogs(options, {{"Master.csv", log}});
    ASSERT_EQ(sums.bad.size(), 3u);
    EXPECT_EQ(sums.bad[0].reason, BadRow::FieldCount);
    EXPECT_EQ(sums.bad[0].count, 7);
    ASSERT_EQ(sums.bad[0].firstLines.size(), FirstBadLinesKept);
    EXPECT_EQ(sums.bad[0].firstLines[0].line, 2u);
    EXPECT_EQ(sums.bad[0].firstLines[4].line, 6u);
    EXPECT_EQ(sums.bad[1].reason, BadRow::UnterminatedQuote);
    EXPECT_EQ(sums.bad[1].firstLines[0].line, 9u);
    EXPECT_EQ(sums.bad[2].reason, BadRow::CutOff);
    EXPECT_EQ(sums.bad[2].firstLines[0].line, 11u);
    // 7 rows with a wrong field count, 1 with an open quote and 1 cut off; with the 2 good rows
    // that makes the 11 lines of the log.
    EXPECT_EQ(sums.rows.skipped, 9);
    EXPECT_EQ(sums.rows.counted, 2);
    ExpectRowsAddUp(sums);
}

TEST(CallLogBytes, FieldsThatAreNotUtf8NeverStopTheReading) {
    std::string row = GoodRow;
    // C3 must be followed by a continuation byte, which 28 is not, and FF occurs nowhere in UTF-8.
    // The bytes sit in the caller's name, which the sums do not use.
    row.replace(row.find("Ann"), 3, "\xc3\x28\xff");
    EXPECT_EQ(Seconds(ReadLogs({}, {{"Master.csv", row}})), 60);
}

// Each text holds 60 s of traffic in one layout, so a single check of the sum serves all of them.
struct LayoutCase {
    std::string name;
    std::string text;
    LogLayout layout;
};

class CallLogLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(CallLogLayout, IsToldFromTheFirstRows) {
    const CallLogSums sums = ReadLogs({}, {{"log", GetParam().text}});
    EXPECT_EQ(sums.files[0].layout, GetParam().layout);
    // Shows that the right fields were picked as well: a layout told correctly but read from the
    // wrong columns would not give 60.
    EXPECT_EQ(Seconds(sums), 60);
}

// The field count alone does not decide: the AsteriskCustom row has 19 fields, within the 16 to 21
// of the asterisk layout. In Asterisk16 the stamps are 61 s apart and the duration of 60 is what
// counts. In the quarter-hour texts 60 s of 900 make the 0.067 erlangs, and where the decimal sign
// is a comma the fields are split at semicolons.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CallLogLayout,
    testing::Values(
        LayoutCase{"Asterisk21", GoodRow, LogLayout::Asterisk},
        // 16 fields, an empty answer bare.
        LayoutCase{"Asterisk16",
                   "\"\",\"201\",\"300\",\"in\",\"Ann\",\"SIP/c-1\",\"\",\"Dial\",\"SIP/a,30\","
                   "\"2024-03-04 09:10:00\",,\"2024-03-04 09:11:01\",60,0,\"NO ANSWER\","
                   "\"DOCUMENTATION\"\n",
                   LogLayout::Asterisk},
        // cdr_custom quotes its numbers and writes an empty answer as "".
        LayoutCase{"AsteriskCustom",
                   "\"Ann <201>\",\"201\",\"300\",\"in\",\"SIP/c-1\",\"SIP/301-2\",\"Dial\","
                   "\"SIP/301,30\",\"2024-03-04 09:10:00\",\"\",\"2024-03-04 09:11:00\",\"60\","
                   "\"0\",\"NO ANSWER\",\"DOCUMENTATION\",\"\",\"1.1\",\"\",\"3\"\n",
                   LogLayout::AsteriskCustom},
        LayoutCase{"FreeSwitch13",
                   "\"Ann\",\"201\",\"300\",\"default\",\"2024-03-04 09:10:00\",\"\","
                   "\"2024-03-04 09:11:00\",\"60\",\"0\",\"NO_ANSWER\",\"u1\",\"\",\"\"\n",
                   LogLayout::FreeSwitch},
        LayoutCase{"Csv", "Start,Duration\n2024-03-04 09:10:00,60\n", LogLayout::Csv},
        LayoutCase{"QuarterHours",
                   "date,start,seconds,erlangs,bids,blocked\n2024-03-04,09:00,60,0.067,1,0\n",
                   LogLayout::QuarterHours},
        LayoutCase{"QuarterHoursWithDecimalCommas",
                   "date;start;seconds;erlangs;bids;blocked\n2024-03-04;09:00;60;0,067;1;0\n",
                   LogLayout::QuarterHours}),
    [](const auto& info) { return info.param.name; });

// The layout is told from the first rows, which are then read like the rest:
// each row counts once, and a bad row after them is that layout's bad row.
TEST(CallLogLayoutSample, RowsAfterItReadOnceAndAreCheckedByTheLayout) {
    std::string log;
    for (std::size_t i = 0; i < LayoutSampleRows + 50; ++i)
        log += AsteriskRow("SIP/c-" + std::to_string(i), "", "2024-03-04 09:10:00",
                           "2024-03-04 09:10:10", 10, "ANSWERED", "u" + std::to_string(i), "");
    // Slices of 4,096 bytes are far shorter than the sample, so it is gathered over several calls
    // of Feed and rows are split between them. Each row has its own channel and id, so all of them
    // overlap as separate seizures, 10 s each.
    const CallLogSums sums = ReadLogs({}, {{"Master.csv", log}}, 4096);
    EXPECT_EQ(sums.rows.counted, std::int64_t(LayoutSampleRows) + 50);
    EXPECT_EQ(Seconds(sums), 10 * (std::int64_t(LayoutSampleRows) + 50));
    EXPECT_EQ(sums.mostAtOnce->count, std::int64_t(LayoutSampleRows) + 50);
    const std::string bad = "\"a\",\"b\"\n";
    // The bad row comes after the sample, when the layout is settled, so it is refused by line and
    // reason. Put first, as below, it is part of the sample and no layout fits.
    EXPECT_EQ(Refusal({}, {{"Master.csv", log + bad}}),
              "Master.csv:151: wrong number of fields: 2, where the asterisk layout has 16 to 21");
    EXPECT_EQ(Refusal({}, {{"Master.csv", bad + log}}),
              "Master.csv: no layout fits its first rows; the layouts: asterisk, "
              "asterisk-custom, freeswitch, csv, quarter-hours");
}

// The same quarter in two files is added up: 300 + 600 s and 2 + 1 bids. March 5 is in neither
// file but still gets its day, so March 6 is at index 2. Sums per quarter do not tell single calls
// apart, so seizures and mostAtOnce stay empty rather than zero. The header lines are not among
// the rows read.
TEST(CallLogSums, QuarterHourFilesAddUpAndCarryNoSeizures) {
    const std::string header = "date,start,seconds,erlangs,bids,blocked\n";
    const CallLogSums sums = ReadLogs({}, {{"a.csv", header + "2024-03-04,09:00,300,0.333,2,1\n"},
                                           {"b.csv", header + "2024-03-04,09:00,600,0.667,1,0\n"
                                                              "2024-03-06,23:45,900,1.000,1,0\n"}});
    EXPECT_EQ(sums.firstDay, Day);
    ASSERT_EQ(sums.days.size(), 3u);
    EXPECT_EQ(sums.days[0].seconds[36], 900);
    EXPECT_EQ(sums.days[0].bids[36], 3);
    EXPECT_EQ(sums.days[0].blocked[36], 1);
    EXPECT_EQ(sums.days[2].seconds[95], 900);
    EXPECT_FALSE(sums.seizures);
    EXPECT_FALSE(sums.mostAtOnce);
    EXPECT_EQ(sums.rows.read, 3);
}

// Every split of a log into two slices sums as one slice does.
TEST(CallLogSlices, GiveTheSameSumsWhereverTheySplit) {
    // The tail is the first 40 characters of a row and ends inside the quoted caller name, so the
    // splits also fall within a cut-off row, between doubled quotes and beside line breaks.
    const std::string log = DialFork + GoodRow + GoodRow.substr(0, 40);
    CallLogOptions options;
    options.skipBad = true;
    const CallLogSums whole = ReadLogs(options, {{"Master.csv", log}});
    // Makes sure that the reference itself skipped the cut-off row, since the loop compares with
    // the literal 1.
    ASSERT_EQ(whole.rows.skipped, 1);
    for (std::size_t split = 1; split < log.size(); ++split) {
        // ReadLogs cuts equal slices, so the reader is driven by hand here: BeginFile, the two
        // slices in order, EndFile, then Finish. A new reader for each split keeps sums from
        // carrying over.
        CallLogReader reader(options);
        reader.BeginFile("Master.csv");
        reader.Feed(std::string_view(log).substr(0, split));
        reader.Feed(std::string_view(log).substr(split));
        reader.EndFile();
        const CallLogSums sums = reader.Finish();
        ASSERT_EQ(sums.days[0].seconds, whole.days[0].seconds) << split;
        ASSERT_EQ(sums.days[0].bids, whole.days[0].bids) << split;
        ASSERT_EQ(sums.rows.counted, whole.rows.counted) << split;
        ASSERT_EQ(sums.rows.skipped, 1) << split;
    }
}

} // namespace
} // namespace trunkwise
