#pragma once

// Call logs read to the quarter-hour sums that a busy hour, offered traffic
// and lines are computed from. A log streams through in slices of any size,
// plain or gzip: memory holds the seizures still open and the days of the
// period, never the log.
//
// A seizure is the union of its rows' occupancy: an Asterisk Dial to several
// targets writes a row per target under one call id and channel, and a
// switch may write a row twice. Rows are written at hang-up, so a seizure's
// rows lie close together in a log; one whose first row started two days
// before the latest start read is closed and summed.

#include "calc/calls/log_layout.h"
#include "calc/calls/most_at_once.h"
#include "calc/calls/quarter_hours.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

// COLUMN=REGEX: rows whose field COLUMN holds a match anywhere.
struct ColumnRule {
    std::string column;
    std::regex pattern;
};

// "COLUMN=REGEX" with an ECMAScript expression; nothing when there is no
// column before the "=" or the expression does not compile.
std::optional<ColumnRule> ReadColumnRule(std::string_view text);

struct CallLogOptions {
    // Nothing: each file's layout is told from its first rows.
    std::optional<LogLayout> layout;
    // ROLE=NAME items: the names of a csv log's start, end, duration, id
    // and blocked columns. Plain names: the columns of an Asterisk or
    // FreeSWITCH log configured otherwise, in order.
    std::vector<std::string> columns;
    TrunkSide trunkSide = TrunkSide::Channel;
    // Seconds added to every time of a log, before anything is counted.
    std::int64_t shift = 0;
    // The rule for blocked rows in place of the layout's own.
    std::optional<ColumnRule> blocked;
    // A row counts when it matches every match rule and no exclude rule.
    std::vector<ColumnRule> match;
    std::vector<ColumnRule> exclude;
    // The period's first and last day (days from 1970-01-01), inclusive;
    // without them it runs from the earliest start to the latest end.
    std::optional<std::int64_t> from;
    std::optional<std::int64_t> to;
    // Bad rows are counted and skipped instead of stopping the reading.
    bool skipBad = false;
};

// The layout of an unnamed log is told from this many rows at its start.
inline constexpr std::size_t LayoutSampleRows = 100;

enum class BadRow {
    FieldCount,
    NotATime,
    NotANumber,
    NegativeDuration,
    EndBeforeStart,
    NotYesOrNo,
    UnterminatedQuote,
    TextAfterQuote,
    LongLine,
    CutOff,
};

// What is wrong with such a row, as counted: "not a time".
std::string_view BadRowReason(BadRow reason);

// A line of one of the files read, by the file's index.
struct LogPlace {
    std::size_t file = 0;
    std::uint64_t line = 0;
};

// Each reason's first lines are kept, this many.
inline constexpr std::size_t FirstBadLinesKept = 5;

struct BadRows {
    BadRow reason;
    std::int64_t count = 0;
    std::vector<LogPlace> firstLines;
};

enum class LogWarning {
    // A seizure longer than 24 hours.
    LongSeizure,
    // A row whose end - start differs from its duration by an hour, give or
    // take a second: a clock change.
    ClockChange,
};

struct LogWarnings {
    LogWarning kind;
    std::int64_t count = 0;
    LogPlace first;
};

// read = counted + filtered + outside + skipped.
struct RowCounts {
    std::int64_t read = 0;
    std::int64_t counted = 0;
    std::int64_t filtered = 0;
    std::int64_t outside = 0;
    std::int64_t skipped = 0;
};

struct LogFile {
    std::string name;
    LogLayout layout;
};

struct CallLogSums {
    std::vector<LogFile> files;
    // Every day of the period from firstDay, in order; none when no row
    // counted and no period was given.
    std::int64_t firstDay = 0;
    std::vector<DaySums> days;
    RowCounts rows;
    std::vector<BadRows> bad;
    std::vector<LogWarnings> warnings;
    // The earliest start and the latest end of the rows counted from logs,
    // for telling a first or last day the logs cover only in part.
    std::optional<std::int64_t> earliestStart;
    std::optional<std::int64_t> latestEnd;
    // Seizures that were not blocked, and the most at once: only logs carry
    // them, so there are none when any file held sums.
    std::optional<std::int64_t> seizures;
    std::optional<MostAtOnce> mostAtOnce;
};

// A file or one of its rows that cannot be read: "FILE:LINE: reason", or
// "FILE: reason" for the whole file.
class CallLogError : public std::runtime_error {
public:
    CallLogError(const std::string& file, std::uint64_t line, const std::string& reason,
                 bool layoutUnknown = false);

    // The message's parts as given, for a front that shows them apart: the
    // file's name unquoted, its line (0 for the whole file) and the reason.
    const std::string& File() const { return file_; }
    std::uint64_t Line() const { return line_; }
    const std::string& Reason() const { return reason_; }

    // No layout, or more than one, fits the file's first rows: the front end
    // says where its user names one.
    bool LayoutUnknown() const { return layoutUnknown_; }

private:
    std::string file_;
    std::uint64_t line_;
    std::string reason_;
    bool layoutUnknown_;
};

class CallLogReader {
public:
    explicit CallLogReader(CallLogOptions options);
    ~CallLogReader();
    CallLogReader(const CallLogReader&) = delete;
    CallLogReader& operator=(const CallLogReader&) = delete;

    // Each file's bytes go between BeginFile and EndFile, in slices of any
    // size. Each throws CallLogError on what cannot be read: with skipBad,
    // only on a fault of a whole file, such as options that do not fit its
    // layout.
    void BeginFile(std::string name);
    void Feed(std::string_view bytes);
    void EndFile();
    CallLogSums Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace trunkwise
