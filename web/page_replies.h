#pragma once

// What the page's script reads back from the core: every reply is JSON, the
// core's values and texts laid out for the script, which only arranges them.
// The chart's points are sampled here. The page's exports (page_exports.cpp)
// hand these replies out; natively they are built for their tests alone.

#include "calc/requests/answer_check.h"
#include "calc/requests/planner.h"
#include "calc/requests/trunk_bandwidth.h"
#include "calc/tables/table_request.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace trunkwise::page {

// A JSON string: the text's UTF-8 as it is, quotes, backslashes and control
// characters escaped.
std::string Json(std::string_view text);
// Without it a literal would take the bool's overload.
std::string Json(const char* text);
std::string Json(bool value);

template <typename Enum>
requires std::is_enum_v<Enum> std::string Json(Enum value) {
    return std::to_string(static_cast<int>(value));
}

// A number for the script to compute with, not for the user to read: a
// double's seventeen digits with a point in any locale, null where not
// finite.
std::string JsonNumber(long double value);

// {"name": value, ...} and [item, ...] of members and items already in JSON.
std::string JsonObject(const std::vector<std::pair<const char*, std::string>>& members);
std::string JsonArray(const std::vector<std::string>& items);

// The page's own limits, within which every table it accepts appears well
// within two seconds in a browser on a slow, busy machine. The cost of a
// table grows with its last line count, or with its traffic values, and
// with its targets.
const TableLimits& PageLimits();

// The numbers of the core's enums by name, the planner's hints and ranges
// with the browser's separator, the page's table limits and the busy hour's
// options and choices (BusyHourContract): what the script reads once at
// start.
std::string Contract(char separator);

// The chart runs from 1 line to well past the answer's line count.
int ChartLastLines(int lines);

// However large the answer, the chart and its table of numbers stay quick to
// draw and to read.
inline constexpr int MostChartPoints = 500;

// The line counts the chart shows: every one up to MostChartPoints, else
// that many spread evenly from 1 to last, with the answer's count among
// them so that its marker sits on the curve.
std::vector<int> ChartLines(int last, int answer);

// A point of the chart: a line count and its blocking, none where there is
// no steady state.
struct ChartPoint {
    int lines = 0;
    std::optional<long double> blocking;
};

// The chart's points, from line 1 to past the answer's lines; none without
// traffic. With a retry share above zero each is the blocking per attempt.
std::vector<ChartPoint> ChartCurve(const AnswerCheck& check, long double retry = 0);

// The answer's traffic, lines, blocking and target as numbers, its check
// figures as [name, value], the text of its blocking, whether that is the
// blocking per attempt, the most lines without a steady state (0 for none)
// and the chart's points, each [count, number or null, text], the texts
// written with separator.
std::string CheckJson(const AnswerCheck& check, char separator,
                      const std::vector<ChartPoint>& points, bool perAttempt = false,
                      int mostUnsettled = 0);
// With the plain curve of the check's traffic.
std::string CheckJson(const AnswerCheck& check, char separator);

// The planner's answer: its text, which its field now shows, "values" as the
// request read them with point decimals (traffic, blocking, lines, retry),
// the traffic "step" and whether it is the default, the blocking on the
// answer's lines ("blockingOnLines", empty for a traffic answer), the
// blocking that the answer's sentence gives as a percentage ("percent",
// empty for a traffic answer) and the answer's check (CheckJson), its
// figures written with separator.
std::string PlanReply(const PlannerAnswer& answer, char separator);
// {"refused": why, quoting the text, "field": the planner field's number,
// or null for the step, which the page does not show}.
std::string PlanRefusal(const RequestRefused& refused);

// The default lines, targets (space-separated) and step, and how the values
// of a list are separated under separator ("spaces, semicolons or commas").
std::string TableDefaults(char separator);

// A table as the page asks for it: the texts of its fields, the reverse
// table's traffic values when reverse, else the lines and step; empty lines,
// targets or step take the defaults, and an empty retry share none, as
// omitted options do on the command line.
struct TableFields {
    bool reverse = false;
    std::string lines;
    std::string traffic;
    std::string targets;
    std::string step;
    std::string retry;
};

// The reply, and the two CSV downloads (empty after a refusal): one with
// points, and one for a spreadsheet set to separator.
struct TableReply {
    std::string reply;
    std::string csv;
    std::string csvLocal;
};

// Within the page's limits. The reply is {"refused": the reason, "option":
// its table option's number}, the reason saying so when only the page's
// limits refuse the table; or {"header": [texts], "rows": [[key, cells...],
// ...], "retries": whether blocked callers retry}, the texts the CSV's,
// with points.
TableReply Table(const TableFields& fields, char separator);

// The bandwidth section's choices: {"codec", "ptime", "link": the defaults,
// "codecs": [{"name", "kbit", "others": [names]}], "ptimes": [ms], "links":
// [{"name", "bytes", "counts"}]}.
std::string BandwidthChoices();

// The bandwidth of the lines typed: {"total", "perCall", "totalMbit" (empty
// up to 1000 kbit/s), "figures": [[name, value], ...]}, or {"refused": the
// reason, "option": its bandwidth option's number}.
std::string Bandwidth(const BandwidthRequest& request, char separator);

} // namespace trunkwise::page
