#pragma once

// The busy hour of a call log, and the lines it needs. The request reads its
// options as typed, gives the reader of the logs (call_log.h) its options,
// and from the quarter-hour sums the reader makes computes four loads over
// the days that count, each the peak hours of those days in whole seconds:
//
//   busiest: the highest daily peak hour, the earliest day on a tie;
//   high and normal: the mean of the N highest daily peaks, the earliest
//     days on a tie, over all the days where fewer count;
//   time-consistent: the one start whose hour summed over the days is
//     highest, the earliest on a tie.
//
// Each load's traffic is its seconds / (3600 × its days), exactly; the
// offered traffic (E.501) carried × (1 - R B) / (1 - B), B the share of the
// bids in its windows that were blocked, is a quotient of decimals too, and
// its lines are found for that exact quotient by the planner's exact
// comparison, not for the figure printed. A figure is rounded once, from the
// exact value. The command line's busy-hour subcommand only reads its
// options into BusyHourTexts, feeds the files to the reader and prints.

#include "calc/calls/call_log.h"
#include "calc/numbers/exact_decimal.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

namespace busy_hour_limits {
// The blocking target unless one is typed.
inline constexpr const char* DefaultBlocking = "0.01";
// The busiest days the high and the normal load are the mean of (E.500).
inline constexpr int DefaultHighDays = 5;
inline constexpr int DefaultNormalDays = 30;
// A hundred years of days, far beyond any log.
inline constexpr int MostDays = 36600;
} // namespace busy_hour_limits

// Which days of the period count.
enum class CountedDays { All, WithCalls, Weekdays };

// The options as typed. Columns, matches and excludes are given as often as
// the option is; each columns text may list several, comma-separated.
struct BusyHourTexts {
    std::string blocking = busy_hour_limits::DefaultBlocking;
    std::string retry;
    std::string highDays = std::to_string(busy_hour_limits::DefaultHighDays);
    std::string normalDays = std::to_string(busy_hour_limits::DefaultNormalDays);
    std::string days = "all";
    std::string from;
    std::string to;
    std::string shift;
    std::string format = "auto";
    std::vector<std::string> columns;
    std::string trunkSide = "channel";
    std::string blocked;
    std::vector<std::string> match;
    std::vector<std::string> exclude;
    bool skipBad = false;
};

enum class BusyHourOption {
    Blocking,
    Retry,
    HighDays,
    NormalDays,
    Days,
    From,
    To,
    Shift,
    Format,
    Columns,
    TrunkSide,
    Blocked,
    Match,
    Exclude,
};

// The option's name on the command line without its dashes, which also
// names it to the page's script: "blocking", "high-days", "trunk-side".
std::string_view BusyHourOptionName(BusyHourOption option);

enum class BusyHourLoadKind { Busiest, High, Normal, TimeConsistent };

// "busiest", "high", "normal", "time-consistent".
std::string_view BusyHourLoadName(BusyHourLoadKind load);

// Why a load has no lines.
enum class NoLines {
    // It has lines, or none are asked for.
    None,
    // Every bid in its windows was blocked: no offered traffic.
    AllBlocked,
    // Its windows hold no traffic at all.
    NoTraffic,
    // Its offered traffic lies outside the planner's range, or needs more
    // lines than the planner answers.
    BeyondRange,
};

struct BusyHourLoad {
    BusyHourLoadKind load = BusyHourLoadKind::Busiest;
    // The busiest load's day, and the start (a quarter hour of the day) of
    // the busiest and the time-consistent load.
    std::optional<std::int64_t> day;
    std::optional<int> start;
    // The days the load is over, and for the high and the normal load the
    // days asked for: fewer are over all the days that count.
    std::int64_t days = 0;
    std::int64_t asked = 0;
    // Summed over the load's windows.
    std::int64_t seconds = 0;
    std::int64_t bids = 0;
    std::int64_t blocked = 0;
    // The carried and the offered traffic in thousandths of an erlang, half
    // up, and the offered in millionths rounded up, for typing into the
    // planner; no offered traffic where every bid was blocked.
    std::uint64_t erlangs = 0;
    std::optional<std::uint64_t> offered;
    std::optional<std::uint64_t> offeredFill;
    // Whether the exact offered traffic differs from the carried.
    bool offeredDiffers = false;
    std::optional<int> lines;
    NoLines noLines = NoLines::None;
};

struct BusyHourPeriod {
    // Days from 1970-01-01, inclusive; last < first where there are none.
    std::int64_t first = 0;
    std::int64_t last = -1;
    std::int64_t days = 0;
    std::int64_t daysWithCalls = 0;
    std::int64_t daysCounted = 0;
    // The log's earliest start where it lies after the period's first day
    // began, and its latest end where it lies before the last day ended:
    // those days the log covers only in part. Sums carry neither.
    std::optional<std::int64_t> firstCovered;
    std::optional<std::int64_t> lastCovered;
};

struct BusyHourReport {
    CallLogSums sums;
    // The options as read.
    std::int64_t shift = 0;
    Decimal blocking;
    Decimal retry;
    CountedDays countedDays = CountedDays::All;
    BusyHourPeriod period;
    // busiest, high, normal, time-consistent.
    std::vector<BusyHourLoad> loads;
    // No bid of the sums was blocked, which may mean blocked bids are not
    // logged at all.
    bool noBlockedBids = false;
};

class BusyHourRequest {
public:
    // Reads the texts in BusyHourOption order, so the first refused is the
    // one named; throws RequestRefused (refusal.h) naming a BusyHourOption.
    // separator is read beside the point and writes the program's numbers
    // in a refusal.
    BusyHourRequest(const BusyHourTexts& texts, char separator);

    // The reader's options: layout, columns, trunk side, shift, rules,
    // period and skipping.
    const CallLogOptions& LogOptions() const { return log_; }

    // The figures of what the reader summed. Throws CallLogError naming the
    // files when no row was counted and no period was given, and
    // RequestRefused naming BusyHourOption::Days, with Answer(), when no day
    // of the period counts.
    BusyHourReport Report(CallLogSums sums) const;

private:
    CallLogOptions log_;
    Decimal blocking_;
    Decimal retry_;
    CountedDays days_ = CountedDays::All;
    std::int64_t highDays_ = busy_hour_limits::DefaultHighDays;
    std::int64_t normalDays_ = busy_hour_limits::DefaultNormalDays;
};

// The words each choice option accepts, in order: "all", "with-calls",
// "weekdays"; "auto" and the layouts' names; "channel", "dstchannel".
std::vector<std::string> CountedDaysChoices();
std::vector<std::string> LogFormatChoices();
std::vector<std::string> TrunkSideChoices();

// What each option accepts, for help texts and refusals: "all, with-calls or
// weekdays", "auto, asterisk, asterisk-custom, freeswitch, csv or
// quarter-hours", "channel or dstchannel".
std::string AcceptedCountedDays();
std::string AcceptedLogFormats();
std::string AcceptedTrunkSides();

// Thousandths and millionths of an erlang as printed: "0.500", "0.500000".
std::string ThousandthsText(std::uint64_t units, char separator);
std::string MillionthsText(std::uint64_t units, char separator);

// Whether a day of the period counts towards the loads.
bool DayCounts(CountedDays which, std::int64_t day, const DaySums& sums);

// A quarter hour's occupied seconds as its carried traffic, seconds / 900
// to thousandths, half up: "2.345".
std::string QuarterHourErlangsText(std::int64_t seconds, char separator);

// "+08:00", "-05:30", "+00:00".
std::string ShiftText(std::int64_t seconds);

// Why a load has no lines, as a sentence; the range with separator.
std::string NoLinesText(NoLines why, char separator);

// The report's notes, as sentences.
inline constexpr const char* LinesForExactTraffic =
    "the lines are for the exact offered traffic, not for its rounded figure";
inline constexpr const char* BlockedBidsMayNotBeLogged =
    "no bid was blocked: blocked bids may not be logged (Asterisk logs them only with "
    "congestion=yes)";
inline constexpr const char* SumsCarryNoSeizures =
    "quarter-hour sums carry no seizures, so neither the calls nor the most at once are known";

// The report as one JSON object on one line, locale-free, ending in a
// newline. "format" is the files' one layout, null where they differ;
// "files" each file's {"name", "format"}; "warnings" the reader's
// (long-seizure, clock-change, first at FILE:LINE) and the report's
// (first-day-partly-covered and last-day-partly-covered, first at the
// log's first start or last end; no-blocked-bids); "calls" and
// "most_at_once" are null for sums; each load's "erlangs", "offered" and
// "offered_fill" are strings, "offered" null where every bid was blocked.
std::string BusyHourJson(const BusyHourReport& report);

// The quarter-hour sums, "date,start,seconds,erlangs,bids,blocked", one row
// for every quarter hour of every day of the period, and the days' peak
// hours, "date,peak_start,seconds,erlangs", one row a day: a line at a time
// without its newline, header first. With a decimal separator other than
// the point, for a spreadsheet set to it, as a table's CSV is
// (table_request.h): the comma gives decimal commas and semicolons.
void WriteQuarterHours(const BusyHourReport& report, char decimalSeparator,
                       const std::function<void(const std::string&)>& line);
void WriteDailyPeaks(const BusyHourReport& report, char decimalSeparator,
                     const std::function<void(const std::string&)>& line);

} // namespace trunkwise
