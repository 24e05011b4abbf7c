/*
 * Turns a finished busy-hour report into display strings and heat-map data; it finds no loads or
 * lines itself, only formats, counts and compares what the report holds. BusyHourTextOf gathers
 * the label lines and warnings from two helpers, then walks the loads once, so that each load's
 * table row, planner entry and notes come out of the same pass and stay in the report's order.
 * BusyHourHeatOf and HeatCellText both take a day as an offset from the period's first day, so the
 * day index of the one can be handed to the other. The report is only read, and nothing is kept
 * between calls.
 */
#include "calc/requests/busy_hour_text.h"

#include "calc/numbers/number_text.h"
#include "calc/numbers/quoted_text.h"

#include <algorithm>

namespace trunkwise {

namespace {

// Only a count of exactly 1 takes the singular, so zero reads "0 days".
std::string Counted(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// place.file is an index into sums.files, so a place can only be named with the sums it came from.
std::string Place(const CallLogSums& sums, const LogPlace& place) {
    return ShownText(sums.files[place.file].name) + ":" + std::to_string(place.line);
}

// The reader's warnings come first, in the reader's order, then those about the period's two ends.
std::vector<std::string> Warnings(const BusyHourReport& report) {
    std::vector<std::string> warnings;
    for (const LogWarnings& warning : report.sums.warnings) {
        const std::string first = ", the first at " + Place(report.sums, warning.first);
        if (warning.kind == LogWarning::LongSeizure)
            warnings.push_back(Counted(warning.count, "seizure", "seizures") +
                               " longer than 24 hours" + first);
        else
            warnings.push_back(Counted(warning.count, "row", "rows") +
                               " whose end - start differs from the duration by an hour, a clock "
                               "change" +
                               first);
    }
    // Each end is judged on its own, so a one-day period that the log both begins and ends within
    // gets both warnings for the same date.
    const BusyHourPeriod& period = report.period;
    if (period.firstCovered)
        warnings.push_back("the first day, " + DateText(period.first) + ", is covered only from " +
                           TimeText(*period.firstCovered) + ", where the log begins");
    if (period.lastCovered)
        warnings.push_back("the last day, " + DateText(period.last) + ", is covered only until " +
                           TimeText(*period.lastCovered) + ", where the log ends");
    return warnings;
}

// The one layout of all the files, or each file's.
std::string FormatsText(const std::vector<LogFile>& files) {
    // The list must hold at least one file: all_of holds for an empty list, and front() is read
    // straight after.
    if (std::all_of(files.begin(), files.end(),
                    [&](const LogFile& file) { return file.layout == files.front().layout; }))
        return std::string(LogLayoutName(files.front().layout));
    std::string text;
    // An empty text marks the first file, which alone gets no comma before it.
    for (const LogFile& file : files)
        text += (text.empty() ? "" : ", ") + std::string(LogLayoutName(file.layout)) + " (" +
                ShownText(file.name) + ")";
    return text;
}

std::vector<BusyHourLine> ReportLines(const BusyHourReport& report) {
    const CallLogSums& sums = report.sums;
    const BusyHourPeriod& period = report.period;
    std::vector<BusyHourLine> lines;
    std::string files;
    for (const LogFile& file : sums.files)
        files += (files.empty() ? "" : ", ") + ShownText(file.name);
    lines.push_back({"format", FormatsText(sums.files)});
    lines.push_back({"files", files});
    if (report.shift != 0)
        lines.push_back({"shift", ShiftText(report.shift)});
    // The days without calls are the remainder: 7 days of which 5 had calls read "7 days, 5 with
    // calls, 2 without".
    lines.push_back({"period", DateText(period.first) + " to " + DateText(period.last) + ", " +
                                   Counted(period.days, "day", "days") + ", " +
                                   std::to_string(period.daysWithCalls) + " with calls, " +
                                   std::to_string(period.days - period.daysWithCalls) +
                                   " without"});
    // All is excluded here, so whatever is not Weekdays below can only be WithCalls.
    if (report.countedDays != CountedDays::All)
        lines.push_back(
            {"days that count",
             std::to_string(period.daysCounted) + ", " +
                 (report.countedDays == CountedDays::Weekdays ? "weekdays" : "with calls")});
    const RowCounts& rows = sums.rows;
    lines.push_back({"rows", std::to_string(rows.read) + " read: " + std::to_string(rows.counted) +
                                 " counted, " + std::to_string(rows.filtered) + " filtered, " +
                                 std::to_string(rows.outside) + " outside the period, " +
                                 std::to_string(rows.skipped) + " skipped"});
    // Every reason adds its own line under the same label, so "skipped" can occur several times
    // and the labels cannot serve as unique keys.
    for (const BadRows& bad : sums.bad) {
        std::string places;
        for (const LogPlace& place : bad.firstLines)
            places += (places.empty() ? "" : ", ") + Place(sums, place);
        lines.push_back({"skipped", std::to_string(bad.count) + " " +
                                        std::string(BadRowReason(bad.reason)) + ", first at " +
                                        places});
    }
    // This tests whether the number is known, not whether it is above zero: a log with no seizures
    // still prints "0".
    if (sums.seizures)
        lines.push_back({"calls", std::to_string(*sums.seizures)});
    // With a count of 0 there is no moment to name, so the time is left out.
    if (sums.mostAtOnce)
        lines.push_back({"most at once", std::to_string(sums.mostAtOnce->count) +
                                             (sums.mostAtOnce->count > 0
                                                  ? ", first at " + TimeText(sums.mostAtOnce->at)
                                                  : "")});
    return lines;
}

} // namespace

BusyHourText BusyHourTextOf(const BusyHourReport& report, char separator) {
    BusyHourText text;
    text.lines = ReportLines(report);
    text.warnings = Warnings(report);
    // The target has to be set before the header, whose last column quotes it.
    text.target = PlainText(report.blocking, separator);
    text.retry = report.retry.IsZero() ? "" : PlainText(report.retry, separator);
    text.header = {"load", "day", "start", "erlangs", "offered", "lines at " + text.target};
    bool anyLines = false;
    for (const BusyHourLoad& load : report.loads) {
        const std::string name(BusyHourLoadName(load.load));
        // The cells follow the header's order. An empty offered cell means the same as carried,
        // and "none" means there is no offered traffic. The choice rests on the exact values, so
        // two figures that differ only beyond the thousandths are both printed though they look
        // alike.
        text.rows.push_back({name, load.day ? DateText(*load.day) : "",
                             load.start ? QuarterHourText(*load.start) : "",
                             ThousandthsText(load.erlangs, separator),
                             !load.offered         ? "none"
                             : load.offeredDiffers ? ThousandthsText(*load.offered, separator)
                                                   : "",
                             load.lines ? std::to_string(*load.lines) : "none"});
        // The fill is handed over only together with lines. A load whose traffic is out of the
        // planner's range therefore gives no figure to type in, even if it has offered traffic.
        // Lines must never be set without offeredFill, which is read unchecked here.
        BusyHourSizing sizing{name, std::nullopt, load.lines, std::nullopt};
        if (load.lines)
            sizing.offeredFill = MillionthsText(*load.offeredFill, separator);
        anyLines = anyLines || load.lines;
        if (load.load == BusyHourLoadKind::High || load.load == BusyHourLoadKind::Normal) {
            // With 5 days asked and 5 found the note calls it E.500's load, "the mean of the 5
            // busiest days"; with only 3 found it reads "the mean over 3 days, fewer than 5" and
            // does not claim the E.500 name.
            if (load.days == load.asked)
                text.notes.push_back(name + ": E.500's " + name + " load, the mean of the " +
                                     (load.days == 1
                                          ? std::string("busiest day")
                                          : std::to_string(load.days) + " busiest days"));
            else
                text.notes.push_back(name + ": the mean over " + Counted(load.days, "day", "days") +
                                     ", fewer than " + std::to_string(load.asked));
        }
        // A time-consistent load must carry its start, since it is read here without a test.
        if (load.load == BusyHourLoadKind::TimeConsistent)
            text.notes.push_back(name + ": the hour from " + QuarterHourText(*load.start) +
                                 " over " + Counted(load.days, "day", "days"));
        // The same sentence goes to the planner entry and, behind the load's name, to the notes;
        // it is read back from sizing, so this must stay ahead of the move below.
        if (load.noLines != NoLines::None) {
            sizing.note = NoLinesText(load.noLines, separator);
            text.notes.push_back(name + ": " + *sizing.note);
        }
        text.loads.push_back(std::move(sizing));
    }
    // Notes on the whole report follow those of the single loads, and this one appears once
    // however many loads have lines.
    if (anyLines)
        text.notes.emplace_back(LinesForExactTraffic);
    if (!report.retry.IsZero())
        text.notes.push_back("with " + text.retry +
                             " of the blocked callers trying again, the blocking is per attempt");
    if (report.noBlockedBids)
        text.notes.emplace_back(BlockedBidsMayNotBeLogged);
    if (!report.sums.seizures)
        text.notes.emplace_back(SumsCarryNoSeizures);
    return text;
}

BusyHourHeat BusyHourHeatOf(const BusyHourReport& report, char separator) {
    BusyHourHeat heat;
    const std::vector<DaySums>& days = report.sums.days;
    for (std::size_t index = 0; index < days.size(); ++index) {
        // The sums hold one entry for each consecutive day from the period's first, so the
        // position alone gives the date.
        const std::int64_t day = report.period.first + std::int64_t(index);
        heat.days.push_back({DateText(day), WeekdayName(day),
                             DayCounts(report.countedDays, day, days[index]), days[index].seconds});
        for (const std::int64_t seconds : days[index].seconds)
            heat.most = std::max(heat.most, seconds);
    }
    // Adding half of Steps rounds each mark to the nearest second, and the last mark is exactly
    // most. A most of 900 gives 0, 225, 450, 675, 900; a most of 2 gives 0, 1, 1, 2, 2, kept as 0,
    // 1, 2; a most of 0 leaves the single mark 0. The marks never fall, so comparing with the last
    // one kept is enough to drop repeats.
    constexpr std::int64_t Steps = 4;
    for (std::int64_t step = 0; step <= Steps; ++step) {
        const std::int64_t seconds = (heat.most * step + Steps / 2) / Steps;
        if (heat.legend.empty() || heat.legend.back().seconds != seconds)
            heat.legend.push_back({seconds, QuarterHourErlangsText(seconds, separator)});
    }
    // The load's day is a day number, while the cell wants an index, hence the subtraction of the
    // period's first day.
    for (const BusyHourLoad& load : report.loads) {
        if (load.load == BusyHourLoadKind::Busiest && load.day && load.start)
            heat.busiest = HeatCell{std::size_t(*load.day - report.period.first), *load.start};
        if (load.load == BusyHourLoadKind::TimeConsistent && load.start)
            heat.timeConsistent = *load.start;
    }
    return heat;
}

// The day and the quarter are used as indexes unchecked, so both must lie within the report's
// sums. For the last quarter, 95, the end is written from quarter 96.
std::string HeatCellText(const BusyHourReport& report, std::size_t day, int quarter,
                         char separator) {
    const std::int64_t date = report.period.first + std::int64_t(day);
    std::string text = std::string(WeekdayName(date)) + " " + DateText(date) + ", " +
                       QuarterHourText(quarter) + " to " + QuarterHourText(quarter + 1) + ": " +
                       QuarterHourErlangsText(report.sums.days[day].seconds[quarter], separator) +
                       " erlangs";
    // The hour includes its start and excludes its end: a start of 37, which is 09:15, covers
    // quarters 37 to 40, the last beginning at 10:00. Without a start nothing is within.
    const auto within = [&](const std::optional<int>& start) {
        return start && quarter >= *start && quarter < *start + QuarterHoursPerHour;
    };
    bool busiest = false;
    bool consistent = false;
    for (const BusyHourLoad& load : report.loads) {
        // The busiest hour belongs to one date, and a load without a day equals none. The
        // time-consistent hour is tested by quarter alone, so it is named on every day, including
        // those that do not count.
        if (load.load == BusyHourLoadKind::Busiest)
            busiest = load.day == date && within(load.start);
        if (load.load == BusyHourLoadKind::TimeConsistent)
            consistent = within(load.start);
    }
    if (busiest && consistent)
        text += ", in the busiest and the time-consistent hour";
    else if (busiest)
        text += ", in the busiest hour";
    else if (consistent)
        text += ", in the time-consistent hour";
    // The same test sets counted in the heat map's days, so the sentence and the map agree.
    if (!DayCounts(report.countedDays, date, report.sums.days[day]))
        text += ", on a day that does not count";
    return text;
}

} // namespace trunkwise
