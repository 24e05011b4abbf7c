/*
 * Turns call logs, plain or gzip, into quarter-hour sums of bids, blocked bids and occupied time.
 * Bytes go from Feed, through an inflater where needed, to the csv parser, which calls Row; rows
 * wait in a sample until Decide knows the layout, then Counted passes them to SumsRow or LogRow.
 * LogRow joins the rows of one call into an open seizure, which Close adds to the sums. Each file
 * takes BeginFile, Feed and EndFile in that order, and Finish comes once, after the last file.
 */
#include "calc/calls/call_log.h"

#include "calc/calls/csv_reader.h"
#include "calc/calls/gzip_inflater.h"
#include "calc/calls/open_seizures.h"
#include "calc/numbers/quoted_text.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <map>
#include <queue>
#include <utility>

namespace trunkwise {

namespace {

// A seizure is closed once the latest start read lies this far beyond its
// first row: its rows, written at hang-up, have all come by then.
constexpr std::int64_t SeizureWindow = 2 * SecondsPerDay;
// A call id seen again this long after its seizure's first row starts anew.
constexpr std::int64_t SeizureIdReuse = SecondsPerDay;

// Indexed by the enumerator's value in BadRowReason, so the order must follow BadRow's, and a new
// reason needs its text at the matching place.
constexpr std::array<std::string_view, 10> BadReasons = {
    "wrong number of fields", "not a time",
    "not a whole number",     "negative duration",
    "end before start",       "not yes or no",
    "unterminated quote",     "text after a closing quote",
    "line longer than 1 MiB", "last line cut off"};

std::string Place(const std::string& file, std::uint64_t line) {
    std::string place = ShownText(file);
    if (line > 0)
        place += ":" + std::to_string(line);
    return place;
}

BadRow FaultReason(CsvFault fault) {
    switch (fault) {
    case CsvFault::UnterminatedQuote:
        return BadRow::UnterminatedQuote;
    case CsvFault::TextAfterQuote:
        return BadRow::TextAfterQuote;
    case CsvFault::LongLine:
    // None is here only to complete the switch: Row asks for a reason just where there is a fault.
    case CsvFault::None:
        break;
    }
    return BadRow::LongLine;
}

// A row whose fault carries its own message, for throwing or counting.
struct RowFault {
    BadRow reason;
    // Empty where the reason says enough; Bad then leaves out the colon that would join the two.
    std::string detail;
};

// Machines write these logs a row a line, each with its newline: a last line
// without one was cut off while it was written, even where what is left
// reads as a shorter row.
bool WrittenByMachine(LogLayout layout) {
    return layout == LogLayout::Asterisk || layout == LogLayout::AsteriskCustom ||
           layout == LogLayout::FreeSwitch;
}

// A note to close the seizure at index once the latest start passes time.
struct Due {
    std::int64_t time;
    std::uint32_t index;
    std::uint32_t generation;

    // std::greater calls this, which turns the priority queue round so that the earliest time is
    // on top.
    bool operator>(const Due& other) const { return time > other.time; }
};

// A field map with the rules' columns found in it.
struct Fields {
    FieldMap map;
    // Column indices in the order of options.match, one for each rule; Matches reads a negative
    // index as an empty field.
    std::vector<int> match;
    std::vector<int> exclude;
    int blockedRule = -1;
};

// A sampled row with its own copies of the fields, because the parser hands out views and this row
// is read again only after the layout is known.
struct BufferedRow {
    std::vector<std::string> fields;
    std::uint64_t line;
    bool ended;
};

} // namespace

std::string_view BadRowReason(BadRow reason) {
    return BadReasons[static_cast<std::size_t>(reason)];
}

// Splits at the first equals sign, so the pattern may hold others: "a=b=c" is column "a" with
// pattern "b=c". Text without an equals sign, with nothing before it, or with a pattern std::regex
// rejects gives nullopt rather than a throw.
std::optional<ColumnRule> ReadColumnRule(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0)
        return std::nullopt;
    try {
        return ColumnRule{std::string(text.substr(0, equals)),
                          std::regex(std::string(text.substr(equals + 1)), std::regex::ECMAScript)};
    } catch (const std::regex_error&) {
        return std::nullopt;
    }
}

// Decide passes layoutUnknown as true when no single layout fits, which lets a caller tell that
// failure from a fault inside a known layout.
CallLogError::CallLogError(const std::string& file, std::uint64_t line, const std::string& reason,
                           bool layoutUnknown)
    : std::runtime_error(Place(file, line) + ": " + reason)
    , file_(file)
    , line_(line)
    , reason_(reason)
    , layoutUnknown_(layoutUnknown) {}

// Holds data of two lifetimes: what BeginFile resets for each file, and the sums, open seizures
// and closing queue, which last until Finish, so that a call with rows in two files is still one
// seizure. The parser and inflater callbacks capture this, so a State must stay at one address
// while a file is read.
struct CallLogReader::State {
    explicit State(CallLogOptions given)
        : options(std::move(given)) {}

    CallLogOptions options;
    CallLogSums result;
    QuarterHourSums sums;
    ConcurrentSeizures concurrent;
    // Set once a quarter-hour row is counted. Finish then leaves seizures and mostAtOnce alone,
    // since sums no longer tell single calls apart.
    bool fromSums = false;
    std::int64_t seizures = 0;
    std::optional<std::int64_t> firstDay, lastDay;

    // The file being read.
    std::string name;
    std::size_t fileIndex = 0;
    std::string head;
    bool headDone = false;
    std::unique_ptr<GzipInflater> inflater;
    std::unique_ptr<CsvReader> csv;
    std::optional<LogLayout> layout;
    bool headerRead = false;
    std::vector<BufferedRow> sample;
    // Indexed by a row's field count and filled on first use by FieldsFor. The 22 places take
    // counts 0 to 21, and 21 is the widest row UseLayout asks for; a wider layout needs a larger
    // array.
    std::array<std::optional<Fields>, 22> headerless;
    std::optional<Fields> csvFields;
    std::vector<std::string> layoutColumns;
    std::int64_t fileRows = 0;
    std::uint64_t lastLine = 0;

    // Open seizures by call id and channel, and when to close them.
    OpenSeizures open;
    std::priority_queue<Due, std::vector<Due>, std::greater<>> closing;
    std::int64_t latestStart = 0;
    std::string key;

    void BeginFile(std::string fileName) {
        name = std::move(fileName);
        fileIndex = result.files.size();
        head.clear();
        headDone = false;
        inflater.reset();
        csv = std::make_unique<CsvReader>([this](const CsvRow& row) { Row(row); });
        layout = options.layout;
        headerRead = false;
        sample.clear();
        headerless = {};
        csvFields.reset();
        fileRows = 0;
        lastLine = 0;
        // With a headerless layout given, a rule naming an unknown column fails here, before a
        // byte is read. Csv columns are known only from the header, so Header makes that check for
        // them.
        if (layout && *layout != LogLayout::Csv && *layout != LogLayout::QuarterHours)
            UseLayout(*layout, {});
    }

    void Feed(std::string_view bytes) {
        if (!headDone) {
            // gzip is told by its first two bytes, which may come apart.
            head.append(bytes);
            // Nothing is parsed until two bytes are in; a file that ends sooner is taken up by
            // EndFile.
            if (head.size() < 2)
                return;
            StartContent();
            bytes = head;
            // The view points into head, so head may be cleared only after Text returns.
            Text(bytes);
            head.clear();
            return;
        }
        Text(bytes);
    }

    void StartContent() {
        headDone = true;
        if (!IsGzip(head))
            return;
        try {
            inflater =
                std::make_unique<GzipInflater>([this](std::string_view text) { csv->Feed(text); });
        } catch (const GzipFault& fault) {
            throw CallLogError(name, 0, fault.what());
        }
    }

    void Text(std::string_view bytes) {
        if (!inflater)
            return csv->Feed(bytes);
        try {
            inflater->Feed(bytes);
        } catch (const GzipFault& fault) {
            // Only gzip faults are given a place here. A CallLogError thrown by a row while the
            // inflater is feeding the parser already has its line and passes through.
            throw CallLogError(name, 0, fault.what());
        }
    }

    // Ends the stages in the order the data flows: the inflater first, then the parser, which may
    // still hand over a last line without a newline. Only after that can Decide judge a log
    // shorter than the sample, and only then do lastLine and fileRows tell whether anything was
    // read.
    void EndFile() {
        if (!headDone) {
            StartContent();
            Text(head);
        }
        if (inflater) {
            try {
                inflater->Finish();
            } catch (const GzipFault& fault) {
                throw CallLogError(name, 0, fault.what());
            }
        }
        csv->Finish();
        if (!layout)
            Decide();
        if (lastLine == 0)
            throw CallLogError(name, 0, "empty file");
        // Faulty rows count in fileRows but a header does not, so a csv log of a header alone ends
        // here.
        if (!layout || fileRows == 0)
            throw CallLogError(name, 0, "no call records");
        result.files.push_back({name, *layout});
    }

    void Row(const CsvRow& row) {
        lastLine = row.line;
        // Faulty rows are counted and reported at once, even before the layout is known. They stay
        // out of the sample and so have no say in Decide.
        if (row.fault != CsvFault::None) {
            ++result.rows.read;
            ++fileRows;
            // A quote still open where the file stops means a cut-off line, not bad quoting. A
            // line over the limit keeps its own reason either way.
            const bool cutOff = !row.ended && row.fault != CsvFault::LongLine;
            return Bad(row.line, {cutOff ? BadRow::CutOff : FaultReason(row.fault), {}});
        }
        if (!layout) {
            sample.push_back({{row.fields.begin(), row.fields.end()}, row.line, row.ended});
            if (sample.size() == LayoutSampleRows)
                Decide();
            return;
        }
        Counted(row.fields, row.line, row.ended);
    }

    // Tells the layout from the rows sampled, then reads them.
    void Decide() {
        std::vector<std::vector<std::string_view>> rows;
        for (const BufferedRow& row : sample)
            rows.emplace_back(row.fields.begin(), row.fields.end());
        // A last line cut off would rule out the layout it was cut from.
        if (!sample.empty() && !sample.back().ended)
            rows.pop_back();
        // With only a cut-off line to go by, the layout stays unset and EndFile reports that there
        // are no call records.
        if (rows.empty())
            return;
        std::vector<LogLayout> fitting;
        for (const LogLayout candidate : AllLogLayouts)
            if (!rows.empty() && Fits(candidate, rows))
                fitting.push_back(candidate);
        // Exactly one layout must fit; otherwise the file is refused rather than guessed at. The
        // message lists all layouts when none fits, and just the rivals when several do.
        if (fitting.size() != 1) {
            std::string names;
            for (const LogLayout candidate :
                 fitting.empty() ? std::vector(AllLogLayouts.begin(), AllLogLayouts.end())
                                 : fitting)
                names += (names.empty() ? "" : ", ") + std::string(LogLayoutName(candidate));
            throw CallLogError(name, 0,
                               (fitting.empty() ? "no layout fits its first rows; the layouts: "
                                                : "its first rows fit several layouts: ") +
                                   names,
                               true);
        }
        layout = fitting.front();
        if (*layout != LogLayout::Csv && *layout != LogLayout::QuarterHours)
            UseLayout(*layout, {});
        // The layout is set by now, so the sampled rows take the same path as later ones, header
        // first. The unended line kept out of the test above is among them and is judged by
        // Counted.
        const std::vector<BufferedRow> rowsRead = std::move(sample);
        sample.clear();
        for (const BufferedRow& row : rowsRead) {
            const std::vector<std::string_view> fields(row.fields.begin(), row.fields.end());
            Counted(fields, row.line, row.ended);
        }
    }

    // Layouts with a header need it in the first row and readable data in the others, so a header
    // alone fits. Headerless layouts need each sampled row to fit. A LayoutFault while building a
    // map only rules out this candidate.
    bool Fits(LogLayout candidate, const std::vector<std::vector<std::string_view>>& rows) {
        try {
            if (candidate == LogLayout::QuarterHours)
                return IsQuarterHourHeader(rows.front()) &&
                       std::all_of(rows.begin() + 1, rows.end(), [](const auto& row) {
                           return row.size() == QuarterHourColumns.size() && ReadDate(row[0]) &&
                                  ReadQuarterHour(row[1]) && ReadWholeNumber(row[2]) &&
                                  ReadWholeNumber(row[4]) && ReadWholeNumber(row[5]);
                       });
            if (candidate == LogLayout::Csv) {
                if (!IsCsvHeader(rows.front(), CsvMapping()))
                    return false;
                const FieldMap map = CsvFields(rows.front(), CsvMapping());
                return std::all_of(rows.begin() + 1, rows.end(),
                                   [&](const auto& row) { return RowFits(map, row); });
            }
            return std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
                // Built anew for each row, because rows of one file may differ in their number of
                // fields.
                const auto map =
                    HeaderlessFields(candidate, row.size(), HeaderlessColumns(), options.trunkSide);
                return map && RowFits(*map, row);
            });
        } catch (const LayoutFault&) {
            return false;
        }
    }

    // The columns are a csv log's mapping where every item is ROLE=NAME,
    // else a headerless log's names in order.
    bool ColumnsMap() const {
        // True of an empty list too, and both accessors below then return an empty list. One item
        // without an equals sign makes the whole list headerless names, even if the others have
        // one.
        return std::all_of(options.columns.begin(), options.columns.end(),
                           [](const auto& item) { return item.find('=') != std::string::npos; });
    }

    const std::vector<std::string>& HeaderlessColumns() const {
        static const std::vector<std::string> none;
        return ColumnsMap() ? none : options.columns;
    }

    const std::vector<std::string>& CsvMapping() const {
        static const std::vector<std::string> none;
        return ColumnsMap() ? options.columns : none;
    }

    // Checks that the rules name columns the layout has.
    void UseLayout(LogLayout chosen, const std::vector<std::string>& names) {
        layoutColumns = names;
        if (layoutColumns.empty()) {
            // Without given names the widest form is asked for, 21 columns for Asterisk, so that a
            // rule may name a column that only the longer rows have.
            const std::size_t widest = chosen == LogLayout::Asterisk     ? 21
                                       : chosen == LogLayout::FreeSwitch ? 15
                                                                         : 19;
            const std::size_t count =
                HeaderlessColumns().empty() ? widest : HeaderlessColumns().size();
            try {
                layoutColumns =
                    HeaderlessFields(chosen, count, HeaderlessColumns(), options.trunkSide)->names;
            } catch (const LayoutFault& fault) {
                throw CallLogError(name, 0, fault.what());
            }
        }
        // A misspelt column has to stop the read here: Matches would otherwise take it for an
        // empty field and filter rows wrongly without a word.
        const auto check = [&](const ColumnRule& rule) {
            if (std::find(layoutColumns.begin(), layoutColumns.end(), rule.column) ==
                layoutColumns.end())
                throw CallLogError(name, 0,
                                   "the " + std::string(LogLayoutName(chosen)) +
                                       " layout has no column " + QuotedText(rule.column));
        };
        std::for_each(options.match.begin(), options.match.end(), check);
        std::for_each(options.exclude.begin(), options.exclude.end(), check);
        if (options.blocked)
            check(*options.blocked);
    }

    // Looks the rules' columns up once for each map, so that rows are tested by index. The map is
    // moved in last because the lookups still read it.
    Fields WithRules(FieldMap map) const {
        Fields fields;
        for (const ColumnRule& rule : options.match)
            fields.match.push_back(map.Column(rule.column));
        for (const ColumnRule& rule : options.exclude)
            fields.exclude.push_back(map.Column(rule.column));
        if (options.blocked)
            fields.blockedRule = map.Column(options.blocked->column);
        fields.map = std::move(map);
        return fields;
    }

    // Null means that the layout has no row of this many fields, which Counted reports. The
    // pointer holds until BeginFile clears the maps.
    const Fields* FieldsFor(std::size_t count) {
        if (*layout == LogLayout::Csv)
            return count == csvFields->map.names.size() ? &*csvFields : nullptr;
        if (count >= headerless.size())
            return nullptr;
        if (!headerless[count]) {
            auto map = HeaderlessFields(*layout, count, HeaderlessColumns(), options.trunkSide);
            if (!map)
                return nullptr;
            headerless[count] = WithRules(std::move(*map));
        }
        return &*headerless[count];
    }

    // Throws, ending the read, unless skipBad is set. Then the row is tallied under its reason,
    // with reasons in order of first appearance and only the first FirstBadLinesKept places kept;
    // the detail is used in the throw alone.
    void Bad(std::uint64_t line, const RowFault& fault) {
        if (!options.skipBad) {
            const std::string reason(BadRowReason(fault.reason));
            throw CallLogError(name, line,
                               fault.detail.empty() ? reason : reason + ": " + fault.detail);
        }
        ++result.rows.skipped;
        auto found = std::find_if(result.bad.begin(), result.bad.end(),
                                  [&](const BadRows& bad) { return bad.reason == fault.reason; });
        if (found == result.bad.end())
            found = result.bad.insert(result.bad.end(), BadRows{fault.reason, 0, {}});
        ++found->count;
        if (found->firstLines.size() < FirstBadLinesKept)
            found->firstLines.push_back({fileIndex, line});
    }

    void Warn(LogWarning kind, LogPlace place) {
        auto found = std::find_if(result.warnings.begin(), result.warnings.end(),
                                  [&](const LogWarnings& w) { return w.kind == kind; });
        if (found == result.warnings.end())
            found = result.warnings.insert(result.warnings.end(), LogWarnings{kind, 0, place});
        ++found->count;
        // Seizures close in no order of their lines.
        if (std::pair(place.file, place.line) < std::pair(found->first.file, found->first.line))
            found->first = place;
    }

    void Counted(const std::vector<std::string_view>& fields, std::uint64_t line, bool ended) {
        // The header leaves before the counters, so it is in neither rows.read nor fileRows.
        if (!headerRead && (*layout == LogLayout::Csv || *layout == LogLayout::QuarterHours)) {
            headerRead = true;
            return Header(fields, line);
        }
        ++result.rows.read;
        ++fileRows;
        if (*layout == LogLayout::QuarterHours)
            return SumsRow(fields, line);
        if (!ended && WrittenByMachine(*layout))
            return Bad(line, {BadRow::CutOff, {}});
        const Fields* found = FieldsFor(fields.size());
        // Of the rows without a newline only csv ones get this far. With the right number of
        // fields such a row counts; with another number it is reported as cut off, not as
        // malformed.
        if (!found) {
            if (!ended)
                return Bad(line, {BadRow::CutOff, {}});
            return Bad(line, {BadRow::FieldCount,
                              std::to_string(fields.size()) + ", where the " +
                                  std::string(LogLayoutName(*layout)) + " layout has " +
                                  (*layout == LogLayout::Csv
                                       ? std::to_string(csvFields->map.names.size())
                                       : FieldCountsText(*layout, HeaderlessColumns()))});
        }
        LogRow(*found, fields, line);
    }

    // Faults in the header throw whatever skipBad says, since without known columns no later row
    // could be read.
    void Header(const std::vector<std::string_view>& fields, std::uint64_t line) {
        if (*layout == LogLayout::QuarterHours) {
            if (!IsQuarterHourHeader(fields))
                throw CallLogError(name, line, "not the header of quarter-hour sums");
            return;
        }
        try {
            csvFields = WithRules(CsvFields(fields, CsvMapping()));
        } catch (const LayoutFault& fault) {
            throw CallLogError(name, line, fault.what());
        }
        // Comes after csvFields is set and before any data row, so a rule naming a column absent
        // from this header still stops the file in time.
        UseLayout(LogLayout::Csv, csvFields->map.names);
    }

    // The pattern may match anywhere in the field, so a rule that means the start or the whole
    // needs ^ and $. A column the row lacks is read as empty text, which "^$" matches.
    static bool Matches(const std::vector<std::string_view>& fields, int column,
                        const ColumnRule& rule) {
        const std::string_view text = column >= 0 ? fields[column] : std::string_view();
        return std::regex_search(text.begin(), text.end(), rule.pattern);
    }

    // Tries a calendar time first, then epoch seconds where the map allows them. The shift is
    // added to both, so all later steps, the period test included, work on shifted times: a shift
    // of 3600 makes 10:00:00 into 11:00:00. The fault is filled whenever nullopt is returned.
    std::optional<std::int64_t> Time(const Fields& f, int column,
                                     const std::vector<std::string_view>& fields,
                                     std::optional<RowFault>& fault) const {
        const std::string_view text = fields[column];
        auto time = ReadLogTime(text);
        if (!time && f.map.epochTimes)
            time = ReadEpochSeconds(text);
        if (!time) {
            fault = RowFault{BadRow::NotATime, f.map.names[column] + " " + QuotedText(text)};
            return std::nullopt;
        }
        return *time + options.shift;
    }

    // A rule given by the caller replaces the layout's own column outright. Without a rule, a map
    // that has no such column gives false. Csv values are compared exactly, so "TRUE" or an empty
    // field is a fault and not a no.
    std::optional<bool> Blocked(const Fields& f, const std::vector<std::string_view>& fields,
                                std::optional<RowFault>& fault) const {
        if (options.blocked)
            return Matches(fields, f.blockedRule, *options.blocked);
        if (f.map.blocked < 0)
            return false;
        const std::string_view text = fields[f.map.blocked];
        switch (*layout) {
        case LogLayout::Asterisk:
        case LogLayout::AsteriskCustom:
            return text == "CONGESTION";
        case LogLayout::FreeSwitch:
            return text == "NORMAL_CIRCUIT_CONGESTION" || text == "SWITCH_CONGESTION";
        case LogLayout::Csv:
        case LogLayout::QuarterHours:
            break;
        }
        static constexpr std::array<std::string_view, 3> yes = {"1", "true", "yes"};
        static constexpr std::array<std::string_view, 3> no = {"0", "false", "no"};
        if (std::find(yes.begin(), yes.end(), text) != yes.end())
            return true;
        if (std::find(no.begin(), no.end(), text) != no.end())
            return false;
        fault = RowFault{BadRow::NotYesOrNo, f.map.names[f.map.blocked] + " " + QuotedText(text)};
        return std::nullopt;
    }

    void LogRow(const Fields& f, const std::vector<std::string_view>& fields, std::uint64_t line) {
        // A row must pass every match rule, and one exclude rule is enough to drop it. The rules
        // run before the times are read, so an unreadable time in a filtered row is not reported.
        for (std::size_t i = 0; i < options.match.size(); ++i)
            if (!Matches(fields, f.match[i], options.match[i])) {
                ++result.rows.filtered;
                return;
            }
        for (std::size_t i = 0; i < options.exclude.size(); ++i)
            if (Matches(fields, f.exclude[i], options.exclude[i])) {
                ++result.rows.filtered;
                return;
            }
        std::optional<RowFault> fault;
        const auto start = Time(f, f.map.start, fields, fault);
        if (!start)
            return Bad(line, *fault);
        std::optional<std::int64_t> end;
        if (f.map.end >= 0) {
            end = Time(f, f.map.end, fields, fault);
            if (!end)
                return Bad(line, *fault);
            if (*end < *start)
                return Bad(line,
                           {BadRow::EndBeforeStart, "start " + QuotedText(fields[f.map.start]) +
                                                        ", end " + QuotedText(fields[f.map.end])});
        }
        std::optional<std::int64_t> duration;
        if (f.map.duration >= 0) {
            const std::string_view text = fields[f.map.duration];
            duration = ReadWholeNumber(text);
            if (!duration) {
                // Gives "-5" a reason of its own; a lone "-" or "-x" is simply not a whole number.
                const bool negative =
                    text.size() > 1 && text[0] == '-' && ReadWholeNumber(text.substr(1));
                return Bad(line, negative
                                     ? RowFault{BadRow::NegativeDuration, std::string(text)}
                                     : RowFault{BadRow::NotANumber, f.map.names[f.map.duration] +
                                                                        " " + QuotedText(text)});
            }
        }
        const auto blocked = Blocked(f, fields, fault);
        if (!blocked)
            return Bad(line, *fault);
        const LogPlace place{fileIndex, line};
        if (end && duration) {
            const std::int64_t apart = *end - *start - *duration;
            // Start and end an hour further apart, or closer, than the duration point to a clock
            // change during the call. With 4200 seconds between them and a duration of 600, apart
            // is 3600 and the row is noted; the second of leeway takes in 3599 and 3601.
            if (std::abs(std::abs(apart) - 3600) <= 1)
                Warn(LogWarning::ClockChange, place);
        }
        // Duration is the measure where there is one: Asterisk cuts it to
        // the second, so its end is often a second later.
        const std::int64_t until = *blocked ? *start : duration ? *start + *duration : *end;
        // A blocked row has until equal to start, whatever its duration, so it is judged by its
        // start alone and takes up no time.
        if (!InPeriod(*start, until)) {
            ++result.rows.outside;
            return;
        }
        ++result.rows.counted;
        result.earliestStart = std::min(result.earliestStart.value_or(*start), *start);
        result.latestEnd = std::max(result.latestEnd.value_or(until), until);
        // The end is exclusive: a call that stops at midnight does not reach the next day. The max
        // is for rows of no length, whose until - 1 could fall on the day before they start.
        NoteDays(DayOf(*start), DayOf(std::max(*start, until - 1)));
        Seize(f, fields, place, *start, until, *blocked);
    }

    bool InPeriod(std::int64_t start, std::int64_t until) const {
        const std::int64_t from =
            options.from ? *options.from * SecondsPerDay : std::numeric_limits<std::int64_t>::min();
        const std::int64_t to = options.to ? (*options.to + 1) * SecondsPerDay
                                           : std::numeric_limits<std::int64_t>::max();
        // The first half keeps rows of no length that start in the period, the second those that
        // began earlier and run into it. With from at 864000, a call from 863990 to 864010 is
        // kept, and one ending at 864000 is outside.
        return (start >= from && start < to) || (until > from && start < to);
    }

    void NoteDays(std::int64_t first, std::int64_t last) {
        firstDay = std::min(firstDay.value_or(first), first);
        lastDay = std::max(lastDay.value_or(last), last);
    }

    void Seize(const Fields& f, const std::vector<std::string_view>& fields, LogPlace place,
               std::int64_t start, std::int64_t until, bool blocked) {
        std::string_view id = f.map.id >= 0 ? fields[f.map.id] : std::string_view();
        if (id.empty() && f.map.fallbackId >= 0)
            id = fields[f.map.fallbackId];
        // A row without any id can't be joined to others, so it is a seizure of its own, summed at
        // once and never put among the open ones.
        if (id.empty()) {
            OpenSeizure own;
            Begin(own, place, start, until, blocked);
            return Close(own);
        }
        key.assign(id);
        if (f.map.side >= 0) {
            // The separator keeps id and side apart in the key: "ab" with "c" must not equal "a"
            // with "bc".
            key += '\x1f';
            key += fields[f.map.side];
        }
        latestStart = std::max(latestStart, start);
        std::int64_t found = open.Find(key);
        // Measured from the first row's start and in both directions, since rows may come out of
        // order. The old seizure is summed before its place is given up.
        if (found >= 0 && std::abs(start - open[found].firstRowStart) > SeizureIdReuse) {
            Close(open[found]);
            open.Close(static_cast<std::uint32_t>(found));
            found = -1;
        }
        if (found < 0) {
            const std::uint32_t index = open.Open(key);
            Begin(open[index], place, start, until, blocked);
            closing.push({start, index, open[index].generation});
        } else {
            OpenSeizure& seizure = open[found];
            // Rows written at hang-up may come later than ones that started after them, so the bid
            // moves back to the earliest start. One row that got through makes the seizure not
            // blocked, and that same row adds a span, which Close relies on.
            seizure.bidAt = std::min(seizure.bidAt, start);
            seizure.allBlocked = seizure.allBlocked && blocked;
            if (!blocked)
                seizure.spans.emplace_back(start, until);
        }
        // Closing early keeps the open seizures few in a long log. A first row at second 0 is due
        // once a start later than 172800 has been read; the queue's top is the oldest, so the loop
        // can stop at the first one not due.
        while (!closing.empty() && closing.top().time + SeizureWindow < latestStart) {
            const Due due = closing.top();
            closing.pop();
            // A seizure closed early, its place since reused, is not due.
            OpenSeizure& seizure = open[due.index];
            if (seizure.live && seizure.generation == due.generation) {
                // Summed first, because open.Close gives the place up for reuse.
                Close(seizure);
                open.Close(due.index);
            }
        }
    }

    static void Begin(OpenSeizure& seizure, LogPlace place, std::int64_t start, std::int64_t until,
                      bool blocked) {
        seizure.firstRowStart = start;
        seizure.bidAt = start;
        seizure.allBlocked = blocked;
        seizure.firstFile = place.file;
        seizure.firstLine = place.line;
        if (!blocked)
            seizure.spans.emplace_back(start, until);
    }

    // Sums a seizure that has all its rows.
    void Close(OpenSeizure& seizure) {
        const std::int64_t from =
            options.from ? *options.from * SecondsPerDay : std::numeric_limits<std::int64_t>::min();
        const std::int64_t to = options.to ? (*options.to + 1) * SecondsPerDay
                                           : std::numeric_limits<std::int64_t>::max();
        // The bid counts only if the earliest start lies in the period, while occupied time is
        // clipped to it. A call from 23:50 on the eve of the first day to 00:10 adds ten minutes
        // and no bid.
        if (seizure.bidAt >= from && seizure.bidAt < to)
            sums.Bid(seizure.bidAt, seizure.allBlocked);
        if (seizure.allBlocked)
            return;
        ++seizures;
        auto& spans = seizure.spans;
        std::sort(spans.begin(), spans.end());
        // Joins overlapping and touching spans so that the rows of one call never occupy twice.
        // Spans 0-60, 30-90 and 120-150 become 0-90 and 120-150: the third starts beyond 90, so
        // 0-90 is written out and a new union begins. The front span exists because a seizure not
        // all blocked has at least one.
        std::int64_t unionStart = spans.front().first;
        std::int64_t unionEnd = spans.front().first;
        const auto occupy = [&](std::int64_t a, std::int64_t b) {
            a = std::max(a, from);
            b = std::min(b, to);
            if (a < b) {
                sums.Occupy(a, b);
                concurrent.Occupy(a, b);
            }
        };
        for (const auto& [a, b] : spans) {
            if (a > unionEnd) {
                occupy(unionStart, unionEnd);
                unionStart = a;
            }
            unionEnd = std::max(unionEnd, b);
        }
        occupy(unionStart, unionEnd);
        // Measured from the first start to the last end, with gaps included and before any
        // clipping to the period.
        if (unionEnd - spans.front().first > SecondsPerDay)
            Warn(LogWarning::LongSeizure, {seizure.firstFile, seizure.firstLine});
    }

    void SumsRow(const std::vector<std::string_view>& fields, std::uint64_t line) {
        if (fields.size() != QuarterHourColumns.size())
            return Bad(line, {BadRow::FieldCount, std::to_string(fields.size()) +
                                                      ", where the quarter-hours layout has 6"});
        const auto day = ReadDate(fields[0]);
        const auto quarter = ReadQuarterHour(fields[1]);
        if (!day || !quarter)
            return Bad(line, {BadRow::NotATime, std::string(day ? "start " : "date ") +
                                                    QuotedText(fields[day ? 1 : 0])});
        // The numbers are gathered here first, so a row with a bad one adds nothing to the sums.
        // Column 3 is not read.
        Totals totals;
        const std::array<std::pair<int, std::int64_t*>, 3> numbers = {
            {{2, &totals.seconds}, {4, &totals.bids}, {5, &totals.blocked}}};
        for (const auto& [column, value] : numbers) {
            const auto number = ReadWholeNumber(fields[column]);
            if (!number)
                return Bad(line, {BadRow::NotANumber, std::string(QuarterHourColumns[column]) +
                                                          " " + QuotedText(fields[column])});
            *value = *number;
        }
        // Both limits are days that belong to the period, so a row is outside only when before
        // from or after to.
        if ((options.from && *day < *options.from) || (options.to && *day > *options.to)) {
            ++result.rows.outside;
            return;
        }
        ++result.rows.counted;
        fromSums = true;
        NoteDays(*day, *day);
        sums.Add(*day, *quarter, totals);
    }

    // Seizures still open at the end of the last file are summed here, so the sums are incomplete
    // until then. The result is moved out and the closed seizures are still marked live, so this
    // can be called only once.
    CallLogSums Finish() {
        for (OpenSeizure& seizure : open.All())
            if (seizure.live)
                Close(seizure);
        // A limit given by the caller wins over the days seen, so days without calls are still
        // asked for. With neither limits nor rows the range is 0 to -1, which holds no day.
        const std::int64_t first = options.from ? *options.from : firstDay.value_or(0);
        const std::int64_t last = options.to ? *options.to : lastDay.value_or(-1);
        result.firstDay = first;
        result.days = sums.Days(first, last);
        if (!fromSums) {
            result.seizures = seizures;
            result.mostAtOnce = concurrent.Most();
        }
        return std::move(result);
    }
};

CallLogReader::CallLogReader(CallLogOptions options)
    : state_(std::make_unique<State>(std::move(options))) {}

// Defined here, where State is a complete type, as the unique_ptr needs to delete it.
CallLogReader::~CallLogReader() = default;

void CallLogReader::BeginFile(std::string name) {
    state_->BeginFile(std::move(name));
}

void CallLogReader::Feed(std::string_view bytes) {
    state_->Feed(bytes);
}

void CallLogReader::EndFile() {
    state_->EndFile();
}

CallLogSums CallLogReader::Finish() {
    return state_->Finish();
}

} // namespace trunkwise
