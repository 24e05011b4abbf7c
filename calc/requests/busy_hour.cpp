/*
 * Turns the per-day, per-quarter-hour sums of a call log into busy hour loads and the lines they
 * need, and writes the result as JSON or CSV. The request's constructor checks the typed options
 * and fills the log settings, the day choice and the planner figures. Report then takes the sums,
 * picks the days that count, finds four loads over them and sizes each one from its offered
 * traffic. Traffic stays an exact quotient until it is rounded for show, so range checks and line
 * counts do not depend on rounding. The writers read a finished report and change nothing in it.
 */
#include "calc/requests/busy_hour.h"

#include "calc/calls/log_time.h"
#include "calc/erlang/exact_blocking.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/typed_field.h"
#include "calc/requests/planner.h"
#include "calc/tables/erlang_table.h"
#include "calc/tables/table_request.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace trunkwise {

namespace {

using namespace busy_hour_limits;

constexpr std::int64_t SecondsPerHour = 3600;

// The constructor casts a name's position to CountedDays, so the order here must be the order of
// that enum's values.
constexpr std::array<std::string_view, 3> CountedDaysNames = {"all", "with-calls", "weekdays"};
// The first name leaves the trunk side at its default and the second selects DstChannel; the
// constructor relies on these positions.
constexpr std::array<std::string_view, 2> TrunkSideNames = {"channel", "dstchannel"};

// The value must not be negative: the cast to an unsigned type would turn -1 into a huge number.
Decimal Whole(std::int64_t value) {
    return DecimalOfUnits(std::uint64_t(value), 0);
}

// An empty field is an open end, not an error. Refuse does not return, so no value is needed after
// it.
std::optional<std::int64_t> ReadDay(const TypedField& field) {
    if (field.Empty())
        return std::nullopt;
    if (const std::optional<std::int64_t> day = ReadDate(field.Trimmed()))
        return day;
    field.Refuse(WriteInstead("is not a date", "YYYY-MM-DD"));
}

// The rule is parsed first, and the text is looked at again only to word the refusal. Without an
// '=', or with nothing before it, the column is missing; otherwise what failed is taken to be the
// expression after it.
ColumnRule ReadRule(const TypedField& field) {
    if (const std::optional<ColumnRule> rule = ReadColumnRule(field.Trimmed()))
        return *rule;
    const std::size_t equals = field.Trimmed().find('=');
    if (equals == std::string_view::npos || equals == 0)
        field.Refuse(WriteInstead("names no column", "COLUMN=REGEX"));
    field.Refuse("has a regular expression that does not compile");
}

std::int64_t ReadDayCount(const TypedField& field, char separator) {
    return std::int64_t(
        field.Count(field.Number(separator), "day counts", WholeNumbers(1, MostDays), separator));
}

// The load's windows summed: the hour from start on each day.
void AddHour(BusyHourLoad& load, const DaySums& day, int start) {
    const Totals hour = HourOf(day, start);
    load.seconds += hour.seconds;
    load.bids += hour.bids;
    load.blocked += hour.blocked;
}

// Holds for 0 to 99: 7 gives "07" and 45 gives "45". A larger or negative value would give
// characters that are not digits.
std::string TwoDigits(std::int64_t value) {
    return std::string(1, char('0' + value / 10)) + char('0' + value % 10);
}

// A string in JSON: valid UTF-8 as it is, bytes that are not as U+FFFD.
std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += char(byte);
            ++at;
            continue;
        }
        if (byte < 0x20) {
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", byte);
            json += escaped.data();
            ++at;
            continue;
        }
        // The length of the sequence a lead byte starts, and the least code
        // point of that length, which rules out overlong forms.
        std::size_t length = 1;
        std::uint32_t point = byte;
        std::uint32_t least = 0;
        // A lead byte gives the sequence length and the first bits of the code point. Length 0
        // marks bytes that can start no sequence: continuation bytes, 0xc0 and 0xc1, which could
        // begin only overlong forms, and 0xf5 and up, which lie beyond Unicode.
        if (byte >= 0xf0 && byte < 0xf5)
            length = 4, point = byte & 0x07, least = 0x10000;
        else if (byte >= 0xe0 && byte < 0xf0)
            length = 3, point = byte & 0x0f, least = 0x800;
        else if (byte >= 0xc2 && byte < 0xe0)
            length = 2, point = byte & 0x1f, least = 0x80;
        else if (byte >= 0x80)
            length = 0;
        // The length is checked before the loop, so a sequence cut off at the end of the text
        // reads no byte past it.
        bool valid = length > 0 && at + length <= text.size();
        for (std::size_t next = 1; valid && next < length; ++next) {
            const auto more = static_cast<unsigned char>(text[at + next]);
            valid = (more & 0xc0) == 0x80;
            // Every continuation byte adds six bits: e2 82 ac starts at 0x2, becomes 0x82 and then
            // 0x20ac, the euro sign.
            point = point << 6 | (more & 0x3f);
        }
        // Overlong forms, values above 0x10ffff and the surrogates d800 to dfff have well-formed
        // bytes but are not valid UTF-8, so they are ruled out by value.
        valid = valid && point >= least && point <= 0x10ffff && (point < 0xd800 || point > 0xdfff);
        if (valid) {
            json.append(text.substr(at, length));
            at += length;
        } else {
            // One byte is skipped, not the length claimed, so that valid text right after a broken
            // lead byte is still found. The bytes c0 af give two replacement characters.
            json += "\\ufffd";
            ++at;
        }
    }
    return json + "\"";
}

std::string JsonOr(const std::optional<std::string>& text) {
    return text ? JsonString(*text) : "null";
}

std::string JsonNumberOr(const std::optional<std::int64_t>& value) {
    return value ? std::to_string(*value) : "null";
}

// A place holds its file as an index into the report's own file list, so it has a meaning only
// beside that report.
std::string PlaceText(const BusyHourReport& report, const LogPlace& place) {
    return report.sums.files[place.file].name + ":" + std::to_string(place.line);
}

std::string_view WarningName(LogWarning kind) {
    return kind == LogWarning::LongSeizure ? "long-seizure" : "clock-change";
}

// Members written in order, "key":value.
class JsonObject {
public:
    // The key is quoted here but the value goes in as it is, so the caller must pass finished
    // JSON: a quoted string, a number, null or a nested object. Returning the object lets calls be
    // chained; a repeated key is not noticed.
    JsonObject& Add(std::string_view key, const std::string& value) {
        text_ += (text_.empty() ? "{" : ",") + JsonString(key) + ":" + value;
        return *this;
    }
    std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

std::string JsonArray(const std::vector<std::string>& values) {
    std::string text = "[";
    for (std::size_t index = 0; index < values.size(); ++index)
        text += (index > 0 ? "," : "") + values[index];
    return text + "]";
}

// Traffic figures are written as strings, which keeps their fixed number of decimals, while counts
// are plain numbers. The separator is a point whatever the user's settings are, and a figure the
// load lacks becomes null.
std::string LoadJson(const BusyHourLoad& load) {
    const auto text = [](const std::optional<std::uint64_t>& value, auto write) {
        return value ? JsonString(write(*value, '.')) : "null";
    };
    return JsonObject()
        .Add("load", JsonString(BusyHourLoadName(load.load)))
        .Add("date", JsonOr(load.day ? std::optional(DateText(*load.day)) : std::nullopt))
        .Add("start",
             JsonOr(load.start ? std::optional(QuarterHourText(*load.start)) : std::nullopt))
        .Add("days", std::to_string(load.days))
        .Add("seconds", std::to_string(load.seconds))
        .Add("erlangs", JsonString(ThousandthsText(load.erlangs, '.')))
        .Add("offered", text(load.offered, ThousandthsText))
        .Add("offered_fill", text(load.offeredFill, MillionthsText))
        .Add("bids", std::to_string(load.bids))
        .Add("blocked", std::to_string(load.blocked))
        .Add("lines", JsonNumberOr(load.lines))
        .Add("note",
             load.noLines == NoLines::None ? "null" : JsonString(NoLinesText(load.noLines, '.')))
        .Text();
}

// The traffic of seconds over hours, exactly.
DecimalQuotient Erlangs(std::int64_t seconds, std::int64_t hours) {
    // The hours are multiplied out into the divisor, so 90000 seconds over 5 hours is 90000 /
    // 18000, or 5 erlangs, with no rounding yet.
    return {Whole(seconds), Whole(hours * SecondsPerHour)};
}

// At least one field is needed, since the first becomes the row's label. The rest are moved into
// its cells, and CsvLine writes the row.
std::string CsvRow(std::vector<std::string> fields, char decimalSeparator) {
    TableRow row{std::move(fields.front()), {}};
    row.cells.assign(std::make_move_iterator(fields.begin() + 1),
                     std::make_move_iterator(fields.end()));
    return CsvLine(row, decimalSeparator);
}

template <typename Columns> std::vector<std::string> Header(const Columns& columns) {
    return std::vector<std::string>(columns.begin(), columns.end());
}

} // namespace

// These names are the "load" values in the JSON, so a changed spelling changes what its readers
// see.
std::string_view BusyHourLoadName(BusyHourLoadKind load) {
    switch (load) {
    case BusyHourLoadKind::Busiest:
        return "busiest";
    case BusyHourLoadKind::High:
        return "high";
    case BusyHourLoadKind::Normal:
        return "normal";
    case BusyHourLoadKind::TimeConsistent:
        break;
    }
    return "time-consistent";
}

std::string_view BusyHourOptionName(BusyHourOption option) {
    switch (option) {
    case BusyHourOption::Blocking:
        return "blocking";
    case BusyHourOption::Retry:
        return "retry";
    case BusyHourOption::HighDays:
        return "high-days";
    case BusyHourOption::NormalDays:
        return "normal-days";
    case BusyHourOption::Days:
        return "days";
    case BusyHourOption::From:
        return "from";
    case BusyHourOption::To:
        return "to";
    case BusyHourOption::Shift:
        return "shift";
    case BusyHourOption::Format:
        return "format";
    case BusyHourOption::Columns:
        return "columns";
    case BusyHourOption::TrunkSide:
        return "trunk-side";
    case BusyHourOption::Blocked:
        return "blocked";
    case BusyHourOption::Match:
        return "match";
    case BusyHourOption::Exclude:
        break;
    }
    return "exclude";
}

std::vector<std::string> CountedDaysChoices() {
    return std::vector<std::string>(CountedDaysNames.begin(), CountedDaysNames.end());
}

// "auto" comes first and is no layout of its own: the constructor takes it as leaving the layout
// unset.
std::vector<std::string> LogFormatChoices() {
    std::vector<std::string> names{"auto"};
    for (const LogLayout layout : AllLogLayouts)
        names.emplace_back(LogLayoutName(layout));
    return names;
}

std::vector<std::string> TrunkSideChoices() {
    return std::vector<std::string>(TrunkSideNames.begin(), TrunkSideNames.end());
}

std::string AcceptedCountedDays() {
    return ChoicesText(CountedDaysChoices());
}

std::string AcceptedLogFormats() {
    return ChoicesText(LogFormatChoices());
}

std::string AcceptedTrunkSides() {
    return ChoicesText(TrunkSideChoices());
}

// Only the with-calls choice looks at the sums; the others go by the date alone, so a weekday
// without calls counts as a weekday.
bool DayCounts(CountedDays which, std::int64_t day, const DaySums& sums) {
    if (which == CountedDays::WithCalls)
        return DayHasCalls(sums);
    return which == CountedDays::All || IsWeekday(day);
}

std::string QuarterHourErlangsText(std::int64_t seconds, char separator) {
    return ThousandthsText(
        UnitsRoundedHalfUp(DecimalQuotient{Whole(seconds), Whole(SecondsPerQuarterHour)}, 3),
        separator);
}

// The value is already in thousandths: 1500 is shown as 1.500.
std::string ThousandthsText(std::uint64_t units, char separator) {
    return FixedUnits(units, 3, 3, separator);
}

std::string MillionthsText(std::uint64_t units, char separator) {
    return FixedUnits(units, 6, 6, separator);
}

// The sign is taken off before dividing, so the hours and minutes are both positive: -5400 is 90
// minutes and gives "-01:30". Zero gives "+00:00", and seconds short of a full minute are dropped.
std::string ShiftText(std::int64_t seconds) {
    const std::int64_t minutes = (seconds < 0 ? -seconds : seconds) / 60;
    return (seconds < 0 ? "-" : "+") + TwoDigits(minutes / 60) + ":" + TwoDigits(minutes % 60);
}

// A load without such a reason gives an empty text, so callers that need a null have to test for
// None themselves, as LoadJson does.
std::string NoLinesText(NoLines why, char separator) {
    if (why == NoLines::AllBlocked)
        return "every bid in its hours was blocked, so it has no offered traffic and no lines";
    if (why == NoLines::NoTraffic)
        return "its hours hold no traffic, so it needs no lines";
    if (why == NoLines::BeyondRange)
        return "its offered traffic is beyond the planner's range, " +
               PlannerRangeText(PlannerField::Traffic, separator) + " on at most " +
               std::to_string(planner_limits::MostLines) + " lines, so it has no lines";
    return "";
}

// The fields are read in a fixed order and the first refusal ends the construction, so with
// several bad fields the user hears of the earliest one read here.
BusyHourRequest::BusyHourRequest(const BusyHourTexts& texts, char separator) {
    blocking_ = TypedField(BusyHourOption::Blocking, texts.blocking)
                    .FractionWithin(separator, "blocking", PlannerRange(PlannerField::Blocking));
    retry_ = ReadRetryShare(TypedField(BusyHourOption::Retry, texts.retry), separator);
    highDays_ = ReadDayCount(TypedField(BusyHourOption::HighDays, texts.highDays), separator);
    normalDays_ = ReadDayCount(TypedField(BusyHourOption::NormalDays, texts.normalDays), separator);

    const TypedField days(BusyHourOption::Days, texts.days);
    const auto named = std::find(CountedDaysNames.begin(), CountedDaysNames.end(), days.Trimmed());
    if (named == CountedDaysNames.end())
        days.Refuse(NotOneOfReason("day choices", AcceptedCountedDays()));
    // The distance from the first name is the enum value, which is why the search must have
    // succeeded before this line.
    days_ = static_cast<CountedDays>(named - CountedDaysNames.begin());

    log_.from = ReadDay(TypedField(BusyHourOption::From, texts.from));
    const TypedField to(BusyHourOption::To, texts.to);
    log_.to = ReadDay(to);
    // The order is checked only when both ends are given, and the refusal is laid on the last day.
    // The same day twice is accepted as a period of one day.
    if (log_.from && log_.to && *log_.to < *log_.from)
        to.Refuse("is before the first day, " + DateText(*log_.from));

    const TypedField shift(BusyHourOption::Shift, texts.shift);
    if (!shift.Empty()) {
        const std::optional<std::int64_t> seconds = ReadShift(shift.Trimmed());
        if (!seconds)
            shift.Refuse(WriteInstead("is not a shift", "+HH:MM or -HH:MM"));
        log_.shift = *seconds;
    }

    const TypedField format(BusyHourOption::Format, texts.format);
    // With "auto" the layout stays without a value; another name must be a known layout or it is
    // refused.
    if (format.Trimmed() != "auto") {
        log_.layout = ReadLogLayout(format.Trimmed());
        if (!log_.layout)
            format.Refuse(NotOneOfReason("formats", AcceptedLogFormats()));
    }

    // Every text may hold several names split at commas, and the names of all texts join one list
    // in the order given. The column field carries the whole text along, so its refusals would
    // quote all of it.
    for (const std::string& text : texts.columns) {
        const TypedField columns(BusyHourOption::Columns, text);
        std::string_view rest = columns.Trimmed();
        while (true) {
            const std::size_t comma = rest.find(',');
            const TypedField column(BusyHourOption::Columns, rest.substr(0, comma), text);
            // An empty piece is refused wherever it stands: "a,,b" fails at its second piece and
            // "a," at the one after its comma. A text that is empty altogether fails too.
            if (column.Empty())
                columns.Refuse("has an empty column name");
            log_.columns.emplace_back(column.Trimmed());
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }

    const TypedField side(BusyHourOption::TrunkSide, texts.trunkSide);
    if (side.Trimmed() == TrunkSideNames[1])
        log_.trunkSide = TrunkSide::DstChannel;
    else if (side.Trimmed() != TrunkSideNames[0])
        side.Refuse(NotOneOfReason("trunk sides", AcceptedTrunkSides()));

    const TypedField blocked(BusyHourOption::Blocked, texts.blocked);
    // An empty field means no blocked rule at all, so the rule is parsed only when something was
    // typed.
    if (!blocked.Empty())
        log_.blocked = ReadRule(blocked);
    for (const std::string& text : texts.match)
        log_.match.push_back(ReadRule(TypedField(BusyHourOption::Match, text)));
    for (const std::string& text : texts.exclude)
        log_.exclude.push_back(ReadRule(TypedField(BusyHourOption::Exclude, text)));
    log_.skipBad = texts.skipBad;
}

// The sums are taken by value and moved into the report, and the references below point into the
// report's copy. The shift is copied from this request, so the sums should come from a log read
// with the same settings.
BusyHourReport BusyHourRequest::Report(CallLogSums sums) const {
    BusyHourReport report;
    report.sums = std::move(sums);
    report.shift = log_.shift;
    report.blocking = blocking_;
    report.retry = retry_;
    report.countedDays = days_;
    const std::vector<DaySums>& days = report.sums.days;
    BusyHourPeriod& period = report.period;
    // Days lie side by side in the sums: index i is the date firstDay + i. With three days the
    // last is therefore first + 2.
    period.first = report.sums.firstDay;
    period.days = std::int64_t(days.size());
    period.last = period.first + period.days - 1;

    // The days that count, by index into days, with their peak hours.
    std::vector<std::size_t> counted;
    // Both lists grow together, so peaks[i] belongs to the day at days[counted[i]].
    std::vector<PeakHour> peaks;
    std::int64_t blockedBids = 0;
    for (std::size_t index = 0; index < days.size(); ++index) {
        // Calls and blocked bids are gathered before the day choice is applied, so they describe
        // the whole period, including days that do not count.
        period.daysWithCalls += DayHasCalls(days[index]) ? 1 : 0;
        for (const std::int64_t blocked : days[index].blocked)
            blockedBids += blocked;
        if (!DayCounts(days_, period.first + std::int64_t(index), days[index]))
            continue;
        counted.push_back(index);
        peaks.push_back(DayPeakHour(days[index]));
    }
    period.daysCounted = std::int64_t(counted.size());
    report.noBlockedBids = blockedBids == 0;
    // The times are compared with midnight at the start of the first day and midnight after the
    // last. Records that reach exactly those moments leave the days fully covered, and no time is
    // set.
    if (report.sums.earliestStart && *report.sums.earliestStart > period.first * SecondsPerDay)
        period.firstCovered = report.sums.earliestStart;
    if (report.sums.latestEnd && *report.sums.latestEnd < (period.last + 1) * SecondsPerDay)
        period.lastCovered = report.sums.latestEnd;

    // This goes before the test of the counted days: without days the period's last date falls
    // before its first, and a refusal naming the two would make no sense.
    if (days.empty()) {
        std::string files;
        for (const LogFile& file : report.sums.files)
            files += (files.empty() ? "" : ", ") + file.name;
        const RowCounts& rows = report.sums.rows;
        throw CallLogError(files, 0,
                           "no call record was counted: " + std::to_string(rows.filtered) +
                               " filtered, " + std::to_string(rows.skipped) + " skipped");
    }
    // The choice of all days cannot get here, since it counts each day there is, so two wordings
    // are enough. Past this point there is at least one peak to read and no load is divided by
    // zero days.
    if (counted.empty())
        throw RequestRefused(BusyHourOption::Days,
                             "no day from " + DateText(period.first) + " to " +
                                 DateText(period.last) +
                                 (days_ == CountedDays::WithCalls ? " has calls" : " is a weekday"),
                             true);

    BusyHourLoad busiest;
    std::size_t top = 0;
    // Only a strictly higher peak replaces the one held, so on a tie the earliest day stays.
    for (std::size_t at = 1; at < peaks.size(); ++at)
        if (peaks[at].seconds > peaks[top].seconds)
            top = at;
    busiest.day = period.first + std::int64_t(counted[top]);
    busiest.start = peaks[top].start;
    busiest.days = busiest.asked = 1;
    AddHour(busiest, days[counted[top]], peaks[top].start);

    // The days by their peaks, highest first, the earliest first on a tie.
    std::vector<std::size_t> order(counted.size());
    // The entries are positions in counted and peaks, not in the sums' days, so reaching a day
    // takes two steps: days[counted[order[at]]].
    for (std::size_t at = 0; at < order.size(); ++at)
        order[at] = at;
    // Positions start in date order, and the stable sort keeps equal peaks in it; an unstable sort
    // could change which days make the cut.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return peaks[a].seconds > peaks[b].seconds;
    });
    // Sums the peak hours of the highest days, each at its own start. With 30 days asked and 12
    // counted it takes 12, and because the traffic is later divided by load.days, the mean is over
    // the days really used.
    const auto busiestDays = [&](BusyHourLoadKind kind, std::int64_t asked) {
        BusyHourLoad load;
        load.load = kind;
        load.asked = asked;
        load.days = std::min<std::int64_t>(asked, std::int64_t(order.size()));
        for (std::int64_t at = 0; at < load.days; ++at)
            AddHour(load, days[counted[order[at]]], peaks[order[at]].start);
        return load;
    };

    BusyHourLoad consistent;
    consistent.load = BusyHourLoadKind::TimeConsistent;
    consistent.days = consistent.asked = std::int64_t(counted.size());
    // Starting below zero makes the first start win even when the log holds no seconds. Thus
    // consistent.start has a value when it is read after the loop, and a tie keeps the earliest
    // hour.
    std::int64_t most = -1;
    for (int start = 0; start <= LastHourStart; ++start) {
        std::int64_t seconds = 0;
        // One clock hour is summed over the counted days, unlike the loads above, whose hour may
        // differ from day to day. This total can therefore not exceed the sum of the daily peaks.
        for (const std::size_t index : counted)
            seconds += HourOf(days[index], start).seconds;
        if (seconds > most) {
            most = seconds;
            consistent.start = start;
        }
    }
    for (const std::size_t index : counted)
        AddHour(consistent, days[index], *consistent.start);

    report.loads = {busiest, busiestDays(BusyHourLoadKind::High, highDays_),
                    busiestDays(BusyHourLoadKind::Normal, normalDays_), consistent};
    const Decimal one = DecimalOf("1");
    for (BusyHourLoad& load : report.loads) {
        const DecimalQuotient carried = Erlangs(load.seconds, load.days);
        load.erlangs = UnitsRoundedHalfUp(carried, 3);
        // With every bid blocked, n - b is zero and the quotient below would have no value, so the
        // load is left without offered traffic. Requiring a bid keeps an hour with none, where 0
        // equals 0, out of this case.
        if (load.bids > 0 && load.blocked == load.bids) {
            load.noLines = NoLines::AllBlocked;
            continue;
        }
        // carried (1 - R b / n) / (1 - b / n) = seconds (n - R b) / (3600 days (n - b)),
        // of n bids b of which were blocked.
        const DecimalQuotient offered =
            load.blocked == 0
                ? carried
                : DecimalQuotient{
                      Product(Whole(load.seconds),
                              Difference(Whole(load.bids), Product(retry_, Whole(load.blocked)))),
                      Product(Whole(load.days * SecondsPerHour), Whole(load.bids - load.blocked))};
        // For 36000 seconds on one day, 100 bids, 20 blocked and a retry share of 0.5, 10 erlangs
        // are carried and 36000 * 90 / (3600 * 80) = 11.25 are offered. With a share of 1 the two
        // factors cancel and offered equals carried, so there is no difference to show.
        load.offeredDiffers = load.seconds > 0 && load.blocked > 0 && Compare(retry_, one) != 0;
        load.offered = UnitsRoundedHalfUp(offered, 3);
        // Rounded up, so that the figure is not below the exact traffic: a third of an erlang is
        // offered as 333 thousandths but filled in as 333334 millionths.
        load.offeredFill = UnitsRoundedUp(offered, 6);
        // This comes after the offered figures are set, so a load without traffic still shows
        // zero, while one with every bid blocked has none.
        if (load.seconds == 0) {
            load.noLines = NoLines::NoTraffic;
            continue;
        }
        const AcceptedRange range = PlannerRange(PlannerField::Traffic);
        // The exact quotient is compared, not its rounded form, and both ends of the range are
        // accepted. LeastLines is reached only with traffic inside it.
        if (Compare(offered, DecimalOf(range.low)) < 0 ||
            Compare(offered, DecimalOf(range.high)) > 0) {
            load.noLines = NoLines::BeyondRange;
            continue;
        }
        // One blocking is asked for, so the front of the list is its answer. A count above the
        // planner's limit is reported as beyond the range, with the offered traffic kept.
        const int lines = LeastLines(offered, {blocking_}, retry_).front();
        if (lines > planner_limits::MostLines)
            load.noLines = NoLines::BeyondRange;
        else
            load.lines = lines;
    }
    return report;
}

std::string BusyHourJson(const BusyHourReport& report) {
    const std::vector<LogFile>& files = report.sums.files;
    std::optional<std::string> format;
    // One format is named only when the files share it; with mixed layouts, or no files, it is
    // null and each file's own entry tells its layout.
    if (!files.empty() && std::all_of(files.begin(), files.end(), [&](const LogFile& file) {
            return file.layout == files.front().layout;
        }))
        format = std::string(LogLayoutName(files.front().layout));
    std::vector<std::string> fileList;
    for (const LogFile& file : files)
        fileList.push_back(JsonObject()
                               .Add("name", JsonString(file.name))
                               .Add("format", JsonString(LogLayoutName(file.layout)))
                               .Text());
    const BusyHourPeriod& period = report.period;
    const RowCounts& rows = report.sums.rows;
    std::vector<std::string> bad;
    for (const BadRows& rowsOf : report.sums.bad) {
        std::vector<std::string> lines;
        for (const LogPlace& place : rowsOf.firstLines)
            lines.push_back(JsonString(PlaceText(report, place)));
        bad.push_back(JsonObject()
                          .Add("reason", JsonString(BadRowReason(rowsOf.reason)))
                          .Add("count", std::to_string(rowsOf.count))
                          .Add("first_lines", JsonArray(lines))
                          .Text());
    }
    std::vector<std::string> warnings;
    // The last argument must be finished JSON, as it goes in unquoted: a place or a time as a
    // string, or null where a warning has neither.
    const auto warn = [&](std::string_view kind, std::int64_t count, const std::string& first) {
        warnings.push_back(JsonObject()
                               .Add("kind", JsonString(kind))
                               .Add("count", std::to_string(count))
                               .Add("first", first)
                               .Text());
    };
    for (const LogWarnings& warning : report.sums.warnings)
        warn(WarningName(warning.kind), warning.count,
             JsonString(PlaceText(report, warning.first)));
    if (period.firstCovered)
        warn("first-day-partly-covered", 1, JsonString(TimeText(*period.firstCovered)));
    if (period.lastCovered)
        warn("last-day-partly-covered", 1, JsonString(TimeText(*period.lastCovered)));
    if (report.noBlockedBids)
        warn("no-blocked-bids", 1, "null");
    std::string mostAtOnce = "null";
    if (const std::optional<MostAtOnce>& most = report.sums.mostAtOnce) {
        // A count of zero has no moment to point to, so its date and time are null. Otherwise the
        // time of day is what remains after taking the day's midnight off.
        const bool some = most->count > 0;
        mostAtOnce =
            JsonObject()
                .Add("count", std::to_string(most->count))
                .Add("date", some ? JsonString(DateText(DayOf(most->at))) : "null")
                .Add("time", some
                                 ? JsonString(ClockText(most->at - DayOf(most->at) * SecondsPerDay))
                                 : "null")
                .Text();
    }
    std::vector<std::string> loads;
    for (const BusyHourLoad& load : report.loads)
        loads.push_back(LoadJson(load));
    // Blocking and retry are bare JSON numbers here, so they need the point as their separator
    // whatever the user types. The document ends in a newline.
    return JsonObject()
               .Add("format", JsonOr(format))
               .Add("files", JsonArray(fileList))
               .Add("shift", JsonString(ShiftText(report.shift)))
               .Add("blocking", PlainText(report.blocking, '.'))
               .Add("retry", report.retry.IsZero() ? "0" : PlainText(report.retry, '.'))
               .Add("period", JsonObject()
                                  .Add("from", JsonString(DateText(period.first)))
                                  .Add("to", JsonString(DateText(period.last)))
                                  .Add("days", std::to_string(period.days))
                                  .Add("days_with_calls", std::to_string(period.daysWithCalls))
                                  .Text())
               .Add("rows", JsonObject()
                                .Add("read", std::to_string(rows.read))
                                .Add("counted", std::to_string(rows.counted))
                                .Add("filtered", std::to_string(rows.filtered))
                                .Add("outside", std::to_string(rows.outside))
                                .Add("skipped", std::to_string(rows.skipped))
                                .Text())
               .Add("bad", JsonArray(bad))
               .Add("warnings", JsonArray(warnings))
               .Add("calls", JsonNumberOr(report.sums.seizures))
               .Add("most_at_once", mostAtOnce)
               .Add("loads", JsonArray(loads))
               .Text() +
           "\n";
}

// Writes a row for every quarter hour of every day in the period, whether or not the day counts
// towards the loads. The cells must stay in the order of QuarterHourColumns, which gives the
// header.
void WriteQuarterHours(const BusyHourReport& report, char decimalSeparator,
                       const std::function<void(const std::string&)>& line) {
    line(CsvRow(Header(QuarterHourColumns), decimalSeparator));
    const std::vector<DaySums>& days = report.sums.days;
    for (std::size_t index = 0; index < days.size(); ++index) {
        const std::string date = DateText(report.period.first + std::int64_t(index));
        const DaySums& day = days[index];
        for (int quarter = 0; quarter < QuarterHoursPerDay; ++quarter) {
            const std::int64_t seconds = day.seconds[quarter];
            line(CsvRow({date, QuarterHourText(quarter), std::to_string(seconds),
                         QuarterHourErlangsText(seconds, '.'), std::to_string(day.bids[quarter]),
                         std::to_string(day.blocked[quarter])},
                        decimalSeparator));
        }
    }
}

// Lists the peak of every day in the period, also of days left out of the loads. The peak is a
// single hour, so 5400 seconds are 1.500 erlangs.
void WriteDailyPeaks(const BusyHourReport& report, char decimalSeparator,
                     const std::function<void(const std::string&)>& line) {
    static constexpr std::array<std::string_view, 4> Columns = {"date", "peak_start", "seconds",
                                                                "erlangs"};
    line(CsvRow(Header(Columns), decimalSeparator));
    const std::vector<DaySums>& days = report.sums.days;
    for (std::size_t index = 0; index < days.size(); ++index) {
        const PeakHour peak = DayPeakHour(days[index]);
        line(CsvRow({DateText(report.period.first + std::int64_t(index)),
                     QuarterHourText(peak.start), std::to_string(peak.seconds),
                     ThousandthsText(UnitsRoundedHalfUp(Erlangs(peak.seconds, 1), 3), '.')},
                    decimalSeparator));
    }
}

} // namespace trunkwise
