/*
 * Turns the core's results into JSON texts for the page. The Json overloads and JsonNumber encode
 * single values; JsonArray and JsonObject only join texts that are already encoded, so a value
 * must be encoded once, before it is joined. A plan's answer runs through ChartCurve and CheckJson
 * into PlanReply, which computes the curve once for both the chart and the blocking figure. Table
 * and Bandwidth catch a refused request themselves and answer with its reason and option, while
 * PlanRefusal words a refusal that its caller has caught.
 */
#include "web/page_replies.h"

#include "calc/erlang/retries.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/significant_text.h"
#include "calc/requests/calculation.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner_form.h"
#include "web/busy_hour_session.h"
#include "web/page_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace trunkwise::page {

namespace {

// An exact decimal written out with a point, for the page's address.
std::string PointText(const Decimal& value) {
    return PlainText(value, '.');
}

// The nearest long double, for the chart, which only shows it.
long double Approximately(const Decimal& value) {
    // Zero skips the conversion and gives exactly 0, the value by which ChartCurve recognises no
    // traffic and no retry share.
    return value.IsZero() ? 0 : Approximate<long double>(value).value;
}

// Each figure becomes an array of two rather than an object member, so the order is kept and two
// figures may bear the same name.
std::string FigureList(const std::vector<std::pair<std::string, std::string>>& figures) {
    std::vector<std::string> items;
    for (const auto& [name, value] : figures)
        items.push_back(JsonArray({Json(name), Json(value)}));
    return JsonArray(items);
}

std::string Strings(const std::vector<std::string>& texts) {
    std::vector<std::string> items;
    for (const std::string& text : texts)
        items.push_back(Json(text));
    return JsonArray(items);
}

// The planner's ranges as the page's hints give them, by quantity and for
// the retry share, with points for the page to write in the browser's way.
std::string PlannerHints() {
    // The traffic hint is keyed erlang, as in Contract's quantity, while plannerRanges calls the
    // same field traffic, as plannerField does.
    return JsonObject(
        {{"erlang", Json("busy hour traffic, " + PlannerRangeText(PlannerField::Traffic, '.'))},
         {"blocking", Json("a fraction from " + PlannerRangeText(PlannerField::Blocking, '.') +
                           ", or a percentage such as 5%")},
         {"lines", Json("lines, " + PlannerRangeText(PlannerField::Lines, '.'))},
         {"retry", Json("a fraction from " + PlannerRangeText(PlannerField::Retry, '.') +
                        ", or a percentage such as 40%; empty for none")}});
}

} // namespace

std::string Json(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            json += escape;
        } else
            json += c;
    }
    return json + "\"";
}

// The explicit string_view picks the escaping overload; passing text on as it is would call this
// function again without end.
std::string Json(const char* text) {
    return Json(std::string_view(text));
}

std::string Json(bool value) {
    return value ? "true" : "false";
}

std::string JsonNumber(long double value) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(value))
        return "null";
    // A value far below double's least turns into 0 in the cast. CheckJson therefore makes a
    // point's text from the long double and not from this number.
    return CLocaleText("%.*Lg", 17, static_cast<double>(value));
}

// Names are encoded here but values are pasted as they are, so a plain text must go through Json
// first. Members keep the order given, and a repeated name is not noticed.
std::string JsonObject(const std::vector<std::pair<const char*, std::string>>& members) {
    std::string json = "{";
    for (const auto& [name, value] : members) {
        // Past the first member the text is longer than its opening brace, since a member adds at
        // least its quotes and colon.
        if (json.size() > 1)
            json += ',';
        json += Json(name);
        json += ':';
        json += value;
    }
    return json + "}";
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::string json = "[";
    for (const std::string& item : items) {
        // This relies on items never being empty: an empty first item would leave the size at 1,
        // and the comma after it would be lost.
        if (json.size() > 1)
            json += ',';
        json += item;
    }
    return json + "]";
}

const TableLimits& PageLimits() {
    // Contract dereferences the limits it reads without a check, so those must stay set. Table
    // passes this same object to its request, so the limits the script is told are the ones
    // applied.
    static const TableLimits limits{500, 500, "2000", 10};
    return limits;
}

// The enums go out as their numbers, so the script can follow a renumbering without a copy of its
// own. The line, value and target limits are JSON numbers, but the traffic limit is a text and is
// quoted.
std::string Contract(char separator) {
    const TableLimits& limits = PageLimits();
    std::vector<std::pair<const char*, std::string>> members{
        {"quantity", JsonObject({{"erlang", Json(Quantity::Erlang)},
                                 {"blocking", Json(Quantity::Blocking)},
                                 {"lines", Json(Quantity::Lines)}})},
        {"firstFocus", Json(FirstFocus)},
        {"outcome", JsonObject({{"answer", Json(Outcome::Answer)},
                                {"message", Json(Outcome::Message)},
                                {"report", Json(Outcome::Report)}})},
        {"plannerField", JsonObject({{"traffic", Json(PlannerField::Traffic)},
                                     {"blocking", Json(PlannerField::Blocking)},
                                     {"lines", Json(PlannerField::Lines)},
                                     {"retry", Json(PlannerField::Retry)}})},
        {"tableOption", JsonObject({{"lines", Json(TableOption::Lines)},
                                    {"linesFor", Json(TableOption::LinesFor)},
                                    {"blocking", Json(TableOption::Blocking)},
                                    {"step", Json(TableOption::Step)},
                                    {"retry", Json(TableOption::Retry)}})},
        {"callInput",
         JsonObject({{"calls", Json(CallInput::Calls)}, {"holding", Json(CallInput::Holding)}})},
        {"bandwidthOption", JsonObject({{"lines", Json(BandwidthOption::Lines)},
                                        {"codec", Json(BandwidthOption::Codec)},
                                        {"ptime", Json(BandwidthOption::PacketTime)},
                                        {"link", Json(BandwidthOption::Link)}})},
        {"plannerHints", PlannerHints()},
        {"plannerRanges",
         JsonObject({{"traffic", Json(PlannerRangeText(PlannerField::Traffic, separator))},
                     {"blocking", Json(PlannerRangeText(PlannerField::Blocking, separator))},
                     {"lines", Json(PlannerRangeText(PlannerField::Lines, separator))},
                     {"retry", Json(PlannerRangeText(PlannerField::Retry, separator))}})},
        {"pageLimits", JsonObject({{"lines", std::to_string(*limits.mostLines)},
                                   {"trafficValues", std::to_string(*limits.mostTrafficValues)},
                                   {"traffic", Json(*limits.mostTraffic)},
                                   {"targets", std::to_string(*limits.mostTargets)}})}};
    // JsonObject does not look for duplicates, so these names must differ from the ones above.
    for (auto& member : BusyHourContract(separator))
        members.push_back(std::move(member));
    return JsonObject(members);
}

int ChartLastLines(int lines) {
    // Five more lines, or half as many again rounded up, whichever is larger. For 3 lines that is
    // max(8, 5) = 8, and for 21 it is max(26, 32) = 32; from 11 lines on the second term is the
    // larger.
    return std::max(lines + 5, (3 * lines + 1) / 2);
}

std::vector<int> ChartLines(int last, int answer) {
    std::vector<int> lines;
    // With this few counts the answer needs no special care, as it is one of them whenever it lies
    // from 1 to last.
    if (last <= MostChartPoints) {
        for (int n = 1; n <= last; ++n)
            lines.push_back(n);
        return lines;
    }
    // Adding half the divisor rounds to the nearest count. With last 1001 the steps are 1000/499,
    // about 2.004, so i = 0 gives 1, i = 1 gives 3 and i = 499 gives 1001. The step is above 1
    // here, so no count repeats. The product is taken in long long because it can pass int's range
    // for a large last.
    for (int i = 0; i < MostChartPoints; ++i)
        lines.push_back(1 + static_cast<int>((static_cast<long long>(i) * (last - 1) +
                                              (MostChartPoints - 1) / 2) /
                                             (MostChartPoints - 1)));
    // last is among them and at least the answer, so the answer has a count above it.
    const auto above = std::lower_bound(lines.begin(), lines.end(), answer);
    // The answer must be at least 1. The list starts at 1, so whenever the count found is not the
    // answer itself, there is one before it for std::prev.
    if (*above != answer) {
        // A tie goes to the count above: with last 1001 and answer 667 the neighbours are 666 and
        // 668, and 668 becomes 667. The answer lies strictly between the two, so replacing either
        // keeps the list ascending and its length unchanged.
        auto nearest = answer - *std::prev(above) < *above - answer ? std::prev(above) : above;
        // The ends stay: the curve starts at 1 line and ends at the last.
        if (nearest == lines.begin())
            nearest = above;
        else if (nearest == std::prev(lines.end()))
            nearest = std::prev(above);
        *nearest = answer;
    }
    return lines;
}

// With callers who retry, each point is the blocking per attempt, solved in
// double for that count alone: the chart only shows it, and long double is
// emulated in the browser. Its ratio to the plain blocking, which it is at
// least, scales the plain curve's value, as a blocking far past the answer
// lies below double's least.
std::vector<ChartPoint> ChartCurve(const AnswerCheck& check, long double retry) {
    // Only the check's traffic and lines are read here, so a caller may fill in its other members
    // afterwards, as PlanReply does.
    if (check.traffic <= 0)
        return {};
    const int last = ChartLastLines(check.lines);
    const std::vector<long double> blocking = BlockingCurve(check.traffic, last);
    const auto traffic = static_cast<double>(check.traffic);
    std::vector<ChartPoint> points;
    for (const int n : ChartLines(last, check.lines)) {
        // The curve's first entry is for 1 line, hence n - 1. It is computed up to last, the
        // highest count ChartLines can give.
        const long double plain = blocking.at(static_cast<std::size_t>(n - 1));
        if (retry <= 0) {
            points.push_back({n, plain});
            continue;
        }
        // No value means no steady state at this count. The point is still kept, without a
        // blocking, so the chart has an entry for each sampled count.
        const std::optional<double> log10 =
            Log10BlockingPerAttempt(traffic, n, static_cast<double>(retry));
        if (!log10) {
            points.push_back({n, std::nullopt});
            continue;
        }
        // The difference of the logarithms is the ratio's logarithm. With -2.0 against -2.3 it is
        // 0.3, so a plain blocking of 0.005 is doubled to about 0.01. The dereference relies on a
        // share of 0 having a steady state at every count.
        const double above = *log10 - *Log10BlockingPerAttempt(traffic, n, 0.0);
        points.push_back({n, plain * std::pow(10.0L, static_cast<long double>(above))});
    }
    return points;
}

// The points, perAttempt and mostUnsettled are written as given and not compared with each other,
// so the caller must take them from the same traffic and retry share.
std::string CheckJson(const AnswerCheck& check, char separator,
                      const std::vector<ChartPoint>& points, bool perAttempt, int mostUnsettled) {
    // A copy, so the separator changes for these texts alone.
    TFormatSettings settings = DefaultFormatSettings();
    settings.DecimalSeparator = separator;
    std::vector<std::pair<std::string, std::string>> figures;
    for (const CheckFigure& figure : check.figures)
        figures.emplace_back(figure.name, figure.value);
    std::vector<std::string> curve;
    // The number is for drawing and the text for reading. A point without a steady state has null
    // and the NoSteadyState text in their places.
    for (const auto& [n, value] : points)
        curve.push_back(JsonArray({std::to_string(n), value ? JsonNumber(*value) : "null",
                                   Json(value ? FigureText(*value, settings) : NoSteadyState)}));
    return JsonObject({{"traffic", JsonNumber(check.traffic)},
                       {"lines", std::to_string(check.lines)},
                       {"blocking", JsonNumber(check.blocking)},
                       {"answerText", Json(FigureText(check.blocking, settings))},
                       {"target", JsonNumber(check.target)},
                       {"perAttempt", Json(perAttempt)},
                       {"mostUnsettled", std::to_string(mostUnsettled)},
                       {"figures", FigureList(figures)},
                       {"curve", JsonArray(curve)}});
}

// ChartCurve is called without a retry share, which fits the defaults of the longer overload: not
// per attempt, and no unsettled lines.
std::string CheckJson(const AnswerCheck& check, char separator) {
    return CheckJson(check, separator, ChartCurve(check));
}

std::string PlanReply(const PlannerAnswer& answer, char separator) {
    // Not const, because its list of figures is moved into the check below. The blocking on the
    // lines is a separate member and is still read after that.
    PlannerFigures figures = PlannerCheck(answer, separator);
    AnswerCheck check;
    // Traffic and lines must be set before ChartCurve runs, since it reads both.
    check.traffic = Approximately(answer.traffic);
    check.lines = answer.lines;
    // One curve, the chart's, also gives the blocking on the answer's lines:
    // in the emulated extended format of the browser a curve of thousands of
    // lines is most of the press's time.
    const std::vector<ChartPoint> curve = ChartCurve(check, Approximately(answer.retry));
    // ChartLines keeps the answer's count among its points, so a match is found even when the
    // chart is thinned out. Without traffic, or without a steady state on these lines,
    // check.blocking keeps its initial value.
    for (const ChartPoint& point : curve)
        if (point.lines == answer.lines && point.blocking)
            check.blocking = *point.blocking;
    // This has to follow the loop: when blocking is the unknown, the target is the blocking just
    // found, so the two agree.
    check.target =
        answer.unknown == Quantity::Blocking ? check.blocking : Approximately(answer.blocking);
    check.figures = std::move(figures.figures);
    const std::optional<Significant>& onLines = figures.blockingOnLines;
    // The step is a text beside the values and not among them. Both texts made from onLines are
    // empty strings rather than null when there is no such blocking, so the script finds the same
    // members in each answer.
    return JsonObject(
        {{"text", Json(answer.text)},
         {"values", JsonObject({{"traffic", Json(PointText(answer.traffic))},
                                {"blocking", Json(PointText(answer.blocking))},
                                {"lines", Json(std::to_string(answer.lines))},
                                {"retry", Json(PointText(answer.retry))}})},
         {"step", Json(answer.stepText)},
         {"defaultStep", Json(answer.stepUnits == planner_limits::DefaultStepUnits)},
         {"blockingOnLines", Json(onLines ? SignificantText(*onLines, separator) : "")},
         {"percent", Json(onLines ? PercentText(*onLines, separator) : "")},
         {"check", CheckJson(check, separator, curve, !answer.retry.IsZero(),
                             MostLinesUnsettled(answer.traffic, answer.retry))}});
}

std::string PlanRefusal(const RequestRefused& refused) {
    // FieldOf is told which enum to read the refused field as: the planner's here, TableOption in
    // Table and BandwidthOption in Bandwidth.
    const PlannerField field = refused.FieldOf<PlannerField>();
    return JsonObject({{"refused", Json(refused.Reason())},
                       {"field", field == PlannerField::Step ? "null" : Json(field)}});
}

std::string TableDefaults(char separator) {
    // Table starts from the same default options, so the lines and targets shown are those that an
    // empty field gets.
    const TableOptions defaults;
    return JsonObject({{"lines", Json(defaults.lines)},
                       {"targets", Json(Joined(defaults.blocking, ' '))},
                       {"step", Json(StepText(table_limits::DefaultStepUnits))},
                       {"listSeparators", Json(ListSeparatorsText(separator))}});
}

TableReply Table(const TableFields& fields, char separator) {
    // A field holding only blanks counts as empty.
    const auto given = [](const std::string& text) {
        return !TrimBlanks(text).empty();
    };
    TableOptions options;
    // The texts of the other kind of table are dropped here, so something unreadable left in a
    // hidden lines or traffic field cannot refuse this one.
    if (fields.reverse)
        options.linesFor = {fields.traffic};
    else {
        if (given(fields.lines))
            options.lines = fields.lines;
        // Unlike the lines, the step is passed on even when blank, and so is the retry share
        // below; their empty texts are left for the request to interpret.
        options.step = fields.step;
    }
    // The typed text goes in whole, as a single list entry; it is not divided here.
    if (given(fields.targets))
        options.blocking = {fields.targets};
    options.retry = fields.retry;
    TableReply table;
    try {
        // The texts are the CSV's.
        const TableRequest request(options, separator, '.', PageLimits());
        std::vector<std::string> rows;
        // One pass fills the reply's rows and both CSV texts, so all three hold the same rows in
        // the same order.
        request.Rows([&](const TableRow& row) {
            std::vector<std::string> cells{Json(row.key)};
            for (const std::string& cell : row.cells)
                cells.push_back(Json(cell));
            rows.push_back(JsonArray(cells));
            table.csv += CsvLine(row) + "\n";
            table.csvLocal += CsvLine(row, separator) + "\n";
        });
        const TableRow& header = request.Header();
        // The key comes first, as in each row, so that the headings line up with the cells.
        std::vector<std::string> headerTexts{header.key};
        headerTexts.insert(headerTexts.end(), header.cells.begin(), header.cells.end());
        // Until here both CSV texts hold rows alone, so the heading line is put in front.
        table.csv = CsvLine(header) + "\n" + table.csv;
        table.csvLocal = CsvLine(header, separator) + "\n" + table.csvLocal;
        table.reply = JsonObject({{"header", Strings(headerTexts)},
                                  {"rows", JsonArray(rows)},
                                  {"retries", Json(request.Retries())}});
    } catch (const RequestRefused& refused) {
        // Rows gathered before a refusal are thrown away, so that no partial CSV is offered beside
        // it.
        table = {};
        table.reply = JsonObject(
            {{"refused",
              Json(refused.Reason() +
                   (refused.BeyondLimits() ? "; trunkwise-cli table makes larger ones" : ""))},
             {"option", Json(refused.FieldOf<TableOption>())}});
    }
    return table;
}

std::string BandwidthChoices() {
    // The choices marked as defaults come from a default request, the type that Bandwidth takes,
    // so they need no second list.
    const BandwidthRequest defaults;
    std::vector<std::string> codecs;
    for (const BandwidthCodec& codec : BandwidthCodecs) {
        std::vector<std::string> others;
        // Empty entries are left out, as they would reach the script as nameless alternatives.
        for (const std::string_view other : codec.alsoCalled)
            if (!other.empty())
                others.emplace_back(other);
        codecs.push_back(JsonObject({{"name", Json(codec.name)},
                                     {"kbit", std::to_string(codec.kbitPerSecond)},
                                     {"others", Strings(others)}}));
    }
    std::vector<std::string> packetTimes;
    // Packet times are quoted and reach the script as texts, whereas kbit and bytes are numbers.
    for (const int milliseconds : BandwidthPacketTimes)
        packetTimes.push_back(Json(std::to_string(milliseconds)));
    std::vector<std::string> links;
    for (const BandwidthLink& link : BandwidthLinks)
        links.push_back(JsonObject({{"name", Json(link.name)},
                                    {"bytes", std::to_string(link.bytes)},
                                    {"counts", Json(link.counts)}}));
    return JsonObject({{"codec", Json(defaults.codec)},
                       {"ptime", Json(defaults.packetTime)},
                       {"link", Json(defaults.link)},
                       {"codecs", JsonArray(codecs)},
                       {"ptimes", JsonArray(packetTimes)},
                       {"links", JsonArray(links)}});
}

std::string Bandwidth(const BandwidthRequest& request, char separator) {
    // Only a refusal becomes a reply; another exception passes on to the caller, as it does in
    // Table. The reply is built after BandwidthFor has returned, so a refusal leaves nothing to
    // clear.
    try {
        const TrunkBandwidth bandwidth = BandwidthFor(request, separator);
        std::vector<std::pair<std::string, std::string>> figures;
        for (const BandwidthFigure& figure : bandwidth.figures)
            figures.emplace_back(figure.name, figure.value);
        return JsonObject({{"total", Json(bandwidth.total)},
                           {"perCall", Json(bandwidth.perCall)},
                           {"totalMbit", Json(bandwidth.totalMbit)},
                           {"figures", FigureList(figures)}});
    } catch (const RequestRefused& refused) {
        return JsonObject({{"refused", Json(refused.Reason())},
                           {"option", Json(refused.FieldOf<BandwidthOption>())}});
    }
}

} // namespace trunkwise::page
