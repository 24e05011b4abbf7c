#pragma once

// The busy hour's report in words, composed once from the figures of
// busy_hour.h for every front: the lines before the loads' table as label
// and text, the table's header and cells as printed, what each load gives
// the planner, the notes after the table and the warnings. The command line
// lays the table out in columns and prefixes the warnings with its name; the
// page's session (web/busy_hour_session.h) hands the same texts to the
// script. Beside them, the period as a heat map of quarter hours: each day's
// seconds, the legend's steps in erlangs and the sentence a cell reads out.

#include "calc/calls/log_time.h"
#include "calc/requests/busy_hour.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

// "label: text" in the report: "period", "2024-03-04 to 2024-03-10, ...".
struct BusyHourLine {
    std::string label;
    std::string text;
};

// What a load gives the planner: its offered traffic rounded up to
// millionths, for typing into the traffic field, and the lines the report
// found for the exact traffic. Neither where it has nothing to size, and
// then the sentence why.
struct BusyHourSizing {
    std::string name;
    std::optional<std::string> offeredFill;
    std::optional<int> lines;
    std::optional<std::string> note;
};

struct BusyHourText {
    // format, files, shift (where not zero), period, days that count (where
    // not all), rows, skipped (a line a reason), calls and most at once
    // (from logs, not sums).
    std::vector<BusyHourLine> lines;
    // "load", "day", "start", "erlangs", "offered", "lines at 0.01"; a row
    // a load, busiest, high, normal, time-consistent.
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<BusyHourSizing> loads;
    std::vector<std::string> notes;
    // The seizures and rows to doubt, and a first or last day the logs
    // cover only in part.
    std::vector<std::string> warnings;
    // The blocking target and the retry share as the planner's fields take
    // them, the retry share empty where it is zero.
    std::string target;
    std::string retry;
};

// The numbers with separator.
BusyHourText BusyHourTextOf(const BusyHourReport& report, char separator);

struct HeatDay {
    std::string date;
    std::string_view weekday;
    bool counted = true;
    std::array<std::int64_t, QuarterHoursPerDay> seconds{};
};

// A mark on the legend: the seconds of a quarter hour and their erlangs.
struct HeatStep {
    std::int64_t seconds = 0;
    std::string erlangs;
};

// A quarter hour of the period: the day's index and the quarter of the day.
struct HeatCell {
    std::size_t day = 0;
    int quarter = 0;
};

struct BusyHourHeat {
    std::vector<HeatDay> days;
    // The most seconds in a quarter hour of the period.
    std::int64_t most = 0;
    // From 0 to most in quarters of most, up to five steps, none twice.
    std::vector<HeatStep> legend;
    // The start of the busiest hour on its day, and of the time-consistent
    // hour, which is the same on every day.
    std::optional<HeatCell> busiest;
    std::optional<int> timeConsistent;
};

BusyHourHeat BusyHourHeatOf(const BusyHourReport& report, char separator);

// What a cell of the heat map reads out: "Monday 2024-03-04, 09:15 to 09:30:
// 2.345 erlangs", and where it applies ", in the busiest hour", ", in the
// time-consistent hour" (or both) and ", on a day that does not count". The
// day is an index into the period's days, the quarter 0 to 95.
std::string HeatCellText(const BusyHourReport& report, std::size_t day, int quarter,
                         char separator);

} // namespace trunkwise
