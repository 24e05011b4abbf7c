// The functions the page's script calls. The numbers the script passes for
// the core's enums (quantities, outcomes, table options, call inputs) are the
// ones tw_contract gives it at start, taken from the enums themselves, so a
// reordered enum moves the script's numbers with it. Texts travel as UTF-8,
// a field's with its length, so that it reaches the core whole; what the
// script needs after a press comes back in one JSON reply.

#include "calc/erlang/retries.h"
#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/significant_text.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner.h"
#include "calc/requests/planner_form.h"
#include "calc/requests/trunk_bandwidth.h"
#include "calc/tables/erlang_table.h"
#include "calc/tables/table_request.h"
#include "web/page_form.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The page's main window, made once the separator is known, and the
// planner's calculator; the page shows one of them, the window's in its
// mode.
std::optional<trunkwise::PageForm> Form1;
std::optional<trunkwise::PlannerForm> Planner;
bool WindowMode = false;

trunkwise::Quantity QuantityOf(int number) {
    return static_cast<trunkwise::Quantity>(number);
}

bool IsQuantity(int number) {
    return number >= 0 && number <= 2;
}

// The texts handed to the script live here until its next call.
std::string Reply;

// A number for the script to compute with, not for the user to read.
std::string Number(long double value) {
    if (!std::isfinite(value))
        return "null";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    return buffer;
}

// A JSON string: the text's UTF-8 as it is, quotes, backslashes and control
// characters escaped.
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

// Without it a literal would take the bool's overload.
std::string Json(const char* text) {
    return Json(std::string_view(text));
}

std::string Json(bool value) {
    return value ? "true" : "false";
}

template <typename Enum>
requires std::is_enum_v<Enum> std::string Json(Enum value) {
    return std::to_string(static_cast<int>(value));
}

// {"name": value, ...} of members already in JSON.
std::string JsonObject(const std::vector<std::pair<const char*, std::string>>& members) {
    std::string json;
    for (const auto& [name, value] : members)
        json += (json.empty() ? "{" : ",") + Json(name) + ":" + value;
    return json.empty() ? "{}" : json + "}";
}

std::string JsonArray(const std::vector<std::string>& items) {
    std::string json;
    for (const std::string& item : items)
        json += (json.empty() ? "[" : ",") + item;
    return json.empty() ? "[]" : json + "]";
}

char Separator() {
    return trunkwise::DefaultFormatSettings().DecimalSeparator;
}

// The last table's CSV, for its download link, and the same for a
// spreadsheet set to the browser's separator.
std::string TableCsv;
std::string TableCsvLocal;

// The page's own limits, within which every table it accepts appears well
// within two seconds in a browser on a slow, busy machine. The cost of a
// table grows with its last line count, or with its traffic values, and
// with its targets.
const trunkwise::TableLimits PageLimits{500, 500, "2000", 10};

// The form the page shows: the checked radio button, each field's text,
// whether it is enabled and whether the program wrote its text, the fields
// in the order of their quantities' numbers, and the retry share's text.
std::string FormState() {
    using trunkwise::Quantity;
    std::vector<std::string> fields(3);
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines}) {
        const trunkwise::PlannerField planned = trunkwise::PlannerFieldOf(field);
        fields.at(static_cast<std::size_t>(field)) =
            WindowMode ? JsonObject({{"text", Json(Form1->Text(field))},
                                     {"enabled", Json(Form1->Enabled(field))},
                                     {"written", Json(false)}})
                       : JsonObject({{"text", Json(Planner->Text(planned))},
                                     {"enabled", Json(field != Planner->Unknown())},
                                     {"written", Json(Planner->Written(planned))}});
    }
    const trunkwise::CalculatorForm& form =
        WindowMode ? static_cast<const trunkwise::CalculatorForm&>(*Form1) : *Planner;
    return JsonObject({{"checked", Json(form.Unknown())},
                       {"stopped", Json(WindowMode && Form1->Stopped())},
                       {"fields", JsonArray(fields)},
                       {"retry", Json(Planner->Text(trunkwise::PlannerField::Retry))}});
}

trunkwise::CalculatorForm& ShownForm() {
    if (WindowMode)
        return *Form1;
    return *Planner;
}

// The chart runs from 1 line to well past the answer's line count.
int ChartLastLines(int lines) {
    return std::max(lines + 5, (3 * lines + 1) / 2);
}

// However large the answer, the chart and its table of numbers stay quick to
// draw and to read.
constexpr int MostChartPoints = 500;

// The line counts the chart shows: every one up to MostChartPoints, else
// that many spread evenly from 1 to last, with the answer's count among
// them so that its marker sits on the curve.
std::vector<int> ChartLines(int last, int answer) {
    std::vector<int> lines;
    if (last <= MostChartPoints) {
        for (int n = 1; n <= last; ++n)
            lines.push_back(n);
        return lines;
    }
    for (int i = 0; i < MostChartPoints; ++i)
        lines.push_back(1 + static_cast<int>((static_cast<long long>(i) * (last - 1) +
                                              (MostChartPoints - 1) / 2) /
                                             (MostChartPoints - 1)));
    // last is among them and at least the answer, so the answer has a count above it.
    const auto above = std::lower_bound(lines.begin(), lines.end(), answer);
    if (*above != answer) {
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

// A point of the chart: a line count and its blocking, none where there is
// no steady state.
struct ChartPoint {
    int lines = 0;
    std::optional<long double> blocking;
};

// The chart's points, from line 1 to past the answer's lines; none without
// traffic. With callers who retry, each is the blocking per attempt, solved
// in double for that count alone: the chart only shows it, and long double is
// emulated in the browser. Its ratio to the plain blocking, which it is at
// least, scales the plain curve's value, as a blocking far past the answer
// lies below double's least.
std::vector<ChartPoint> ChartCurve(const trunkwise::AnswerCheck& check, long double retry = 0) {
    using trunkwise::Log10BlockingPerAttempt;
    if (check.traffic <= 0)
        return {};
    const int last = ChartLastLines(check.lines);
    const std::vector<long double> blocking = trunkwise::BlockingCurve(check.traffic, last);
    const auto traffic = static_cast<double>(check.traffic);
    std::vector<ChartPoint> points;
    for (const int n : ChartLines(last, check.lines)) {
        const long double plain = blocking.at(static_cast<std::size_t>(n - 1));
        if (retry <= 0) {
            points.push_back({n, plain});
            continue;
        }
        const std::optional<double> log10 =
            Log10BlockingPerAttempt(traffic, n, static_cast<double>(retry));
        if (!log10) {
            points.push_back({n, std::nullopt});
            continue;
        }
        const double above = *log10 - *Log10BlockingPerAttempt(traffic, n, 0.0);
        points.push_back({n, plain * std::pow(10.0L, static_cast<long double>(above))});
    }
    return points;
}

// The answer's traffic, lines, blocking and target as numbers, its check
// figures, the text of its blocking, whether that is the blocking per
// attempt, the most lines without a steady state (0 for none) and the chart's
// points: each the count, the number or null, then the text to show.
// points: ChartCurve(check), which a caller may have needed already.
std::string CheckJson(const trunkwise::AnswerCheck& check, const std::vector<ChartPoint>& points,
                      bool perAttempt = false, int mostUnsettled = 0) {
    const trunkwise::TFormatSettings& settings = trunkwise::DefaultFormatSettings();
    std::vector<std::string> figures;
    for (const trunkwise::CheckFigure& figure : check.figures)
        figures.push_back(JsonArray({Json(figure.name), Json(figure.value)}));
    std::vector<std::string> curve;
    for (const auto& [n, value] : points)
        curve.push_back(JsonArray(
            {std::to_string(n), value ? Number(*value) : "null",
             Json(value ? trunkwise::FigureText(*value, settings) : trunkwise::NoSteadyState)}));
    return JsonObject({{"traffic", Number(check.traffic)},
                       {"lines", std::to_string(check.lines)},
                       {"blocking", Number(check.blocking)},
                       {"answerText", Json(trunkwise::FigureText(check.blocking, settings))},
                       {"target", Number(check.target)},
                       {"perAttempt", Json(perAttempt)},
                       {"mostUnsettled", std::to_string(mostUnsettled)},
                       {"figures", JsonArray(figures)},
                       {"curve", JsonArray(curve)}});
}

std::string CheckJson(const trunkwise::AnswerCheck& check) {
    return CheckJson(check, ChartCurve(check));
}

std::string Check() {
    return CheckJson(trunkwise::CheckAnswer(Form1->Unknown(),
                                            {Form1->Text(trunkwise::Quantity::Erlang),
                                             Form1->Text(trunkwise::Quantity::Blocking),
                                             Form1->Text(trunkwise::Quantity::Lines)},
                                            trunkwise::DefaultFormatSettings()));
}

// The planner's ranges as the page's hints give them, by quantity and for
// the retry share, with points for the page to write in the browser's way.
std::string PlannerHints() {
    using trunkwise::PlannerField;
    using trunkwise::PlannerRangeText;
    return JsonObject(
        {{"erlang", Json("busy hour traffic, " + PlannerRangeText(PlannerField::Traffic, '.'))},
         {"blocking", Json("a fraction from " + PlannerRangeText(PlannerField::Blocking, '.') +
                           ", or a percentage such as 5%")},
         {"lines", Json("lines, " + PlannerRangeText(PlannerField::Lines, '.'))},
         {"retry", Json("a fraction from " + PlannerRangeText(PlannerField::Retry, '.') +
                        ", or a percentage such as 40%; empty for none")}});
}

// An exact decimal written out with a point, for the page's address.
std::string PointText(const trunkwise::Decimal& value) {
    return trunkwise::PlainText(value, '.');
}

} // namespace

extern "C" {

// The browser's decimal separator for its language, read once; anything but a
// single character gives "."; and the mode the page opens in.
EMSCRIPTEN_KEEPALIVE void tw_start(const char* decimalSeparator, int windowMode) {
    if (Form1)
        return;
    trunkwise::UseDefaultFormatSettings(trunkwise::FormatSettingsOf(decimalSeparator));
    Form1.emplace();
    Planner.emplace();
    WindowMode = windowMode != 0;
}

// The numbers of the core's enums by name, and the page's table limits, for
// the script to read once at start.
EMSCRIPTEN_KEEPALIVE const char* tw_contract() {
    using trunkwise::CallInput;
    using trunkwise::Outcome;
    using trunkwise::PlannerField;
    using trunkwise::PlannerRangeText;
    using trunkwise::Quantity;
    using trunkwise::TableOption;
    Reply = JsonObject(
        {{"quantity", JsonObject({{"erlang", Json(Quantity::Erlang)},
                                  {"blocking", Json(Quantity::Blocking)},
                                  {"lines", Json(Quantity::Lines)}})},
         {"firstFocus", Json(trunkwise::FirstFocus)},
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
         {"plannerHints", PlannerHints()},
         {"plannerRanges",
          JsonObject({{"traffic", Json(PlannerRangeText(PlannerField::Traffic, Separator()))},
                      {"blocking", Json(PlannerRangeText(PlannerField::Blocking, Separator()))},
                      {"lines", Json(PlannerRangeText(PlannerField::Lines, Separator()))},
                      {"retry", Json(PlannerRangeText(PlannerField::Retry, Separator()))}})},
         {"pageLimits",
          JsonObject({{"lines", std::to_string(*PageLimits.mostLines)},
                      {"trafficValues", std::to_string(*PageLimits.mostTrafficValues)},
                      {"traffic", Json(*PageLimits.mostTraffic)},
                      {"targets", std::to_string(*PageLimits.mostTargets)}})}});
    return Reply.c_str();
}

// The form as the page must show it: see FormState.
EMSCRIPTEN_KEEPALIVE const char* tw_state() {
    Reply = FormState();
    return Reply.c_str();
}

// What the user typed into the field of a quantity. Returns 1 when it
// changed a text of the planner's, which takes any answer away
// (PlannerForm::Type).
EMSCRIPTEN_KEEPALIVE int tw_type(int field, const char* text, int length) {
    if (!IsQuantity(field) || length < 0)
        return 0;
    const std::string typed(text, std::size_t(length));
    if (WindowMode) {
        Form1->Type(QuantityOf(field), typed);
        return 0;
    }
    return Planner->Type(trunkwise::PlannerFieldOf(QuantityOf(field)), typed) ? 1 : 0;
}

// The planner's retry share as typed, as tw_type.
EMSCRIPTEN_KEEPALIVE int tw_type_retry(const char* text, int length) {
    if (length < 0)
        return 0;
    return Planner->Type(trunkwise::PlannerField::Retry, std::string(text, std::size_t(length)))
               ? 1
               : 0;
}

EMSCRIPTEN_KEEPALIVE void tw_press(int radio) {
    if (!IsQuantity(radio))
        return;
    if (WindowMode)
        Form1->Press(QuantityOf(radio));
    else
        Planner->Press(QuantityOf(radio));
}

// The page changing mode, taking the other form's texts over: the window's
// keeps those it would take, and the reply lists the others as
// [[quantity, text], ...]; the planner's keeps them all but the unknown's,
// and the reply lists none.
EMSCRIPTEN_KEEPALIVE const char* tw_mode(int windowMode) {
    using trunkwise::Quantity;
    const bool window = windowMode != 0;
    std::vector<std::string> dropped;
    if (window && !WindowMode) {
        std::array<std::string, 3> texts;
        for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines})
            texts.at(static_cast<std::size_t>(field)) =
                Planner->Text(trunkwise::PlannerFieldOf(field));
        for (const Quantity field : Form1->TakeOver(texts))
            dropped.push_back(
                JsonArray({Json(field), Json(texts.at(static_cast<std::size_t>(field)))}));
    } else if (!window && WindowMode)
        Planner->TakeOver(Form1->Unknown(),
                          {Form1->Text(Quantity::Erlang), Form1->Text(Quantity::Blocking),
                           Form1->Text(Quantity::Lines)});
    WindowMode = window;
    Reply = JsonArray(dropped);
    return Reply.c_str();
}

// A request that the page's address gives, for the planner's form: the
// unknown's number and the other texts, the retry share's too.
EMSCRIPTEN_KEEPALIVE void tw_open(int unknown, const char* traffic, const char* blocking,
                                  const char* lines, const char* retry) {
    if (IsQuantity(unknown))
        Planner->Open(QuantityOf(unknown), {traffic, blocking, lines, "", retry});
}

// One request, and all the page shows after it: the outcome, the message or
// error report to show in a box, the form, and after an answer its check
// (see Check), else null.
EMSCRIPTEN_KEEPALIVE const char* tw_calculate() {
    const trunkwise::Outcome outcome = Form1->Calculate();
    const bool answered = outcome == trunkwise::Outcome::Answer && !Form1->Stopped();
    Reply = JsonObject({{"outcome", Json(outcome)},
                        {"text", Json(Form1->OutcomeText())},
                        {"form", FormState()},
                        {"check", answered ? Check() : "null"}});
    return Reply.c_str();
}

// Browsers compile WebAssembly a function at a time, on its first call, so
// the first long request of a fresh browser took 10 to 25 ms, and the first
// table 150 ms more than the next. Running the longest request once, on a
// form of its own, and a small table right after start-up moves that work out
// of the user's way.
EMSCRIPTEN_KEEPALIVE void tw_warm_up() {
    trunkwise::PageForm form;
    form.Press(trunkwise::Quantity::Erlang);
    form.Type(trunkwise::Quantity::Lines, "180");
    form.Type(trunkwise::Quantity::Blocking, "0.999");
    form.Calculate();
    form.Press(trunkwise::Quantity::Lines);
    form.Type(trunkwise::Quantity::Erlang, "180");
    form.Calculate();
    // And the table's code, on a small table.
    trunkwise::TableOptions table;
    table.lines = "1-20";
    trunkwise::TableRequest(table, '.', '.').Rows([](const trunkwise::TableRow&) {});
}

// "Use as BHT" on the form the page shows (UseAsTraffic). Either
// {"refused": the reason, quoting the text, "input": the input's number}, or the traffic's
// text and whether it was rounded, {"traffic", "rounded", "written"}, written
// false while the traffic is the unknown.
EMSCRIPTEN_KEEPALIVE const char* tw_use_as_bht(const char* calls, const char* holding) {
    try {
        const trunkwise::CallTraffic traffic =
            trunkwise::TrafficFromCalls(calls, holding, Separator());
        const bool written = trunkwise::UseAsTraffic(ShownForm(), traffic.text);
        Reply = JsonObject({{"traffic", Json(traffic.text)},
                            {"rounded", Json(traffic.rounded)},
                            {"written", Json(written)}});
    } catch (const trunkwise::RequestRefused& refused) {
        Reply = JsonObject({{"refused", Json(refused.Reason())},
                            {"input", Json(refused.FieldOf<trunkwise::CallInput>())}});
    }
    return Reply.c_str();
}

// The default lines, targets and step, and how the values of a list are
// separated ("spaces, semicolons or commas"), tab-separated; the targets
// space-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_table_defaults() {
    const trunkwise::TableOptions defaults;
    Reply = defaults.lines + "\t" + trunkwise::Joined(defaults.blocking, ' ') + "\t" +
            trunkwise::StepText(trunkwise::table_limits::DefaultStepUnits) + "\t" +
            trunkwise::ListSeparatorsText(Separator());
    return Reply.c_str();
}

// A table of line counts, or with reverse of traffic values, from the texts
// of the fields; empty lines, targets or step take the defaults, and an empty
// retry share none, as omitted options do on the command line. Either "refused", the option and the
// reason, tab-separated, the reason saying so when only the page's limits
// refuse the table; or "table", then the header and every row, a line each, tab-separated, as the
// CSV prints them. The CSVs themselves wait for tw_table_csv and
// tw_table_csv_local.
EMSCRIPTEN_KEEPALIVE const char* tw_table(int reverse, const char* lines, const char* traffic,
                                          const char* targets, const char* step,
                                          const char* retry) {
    const auto given = [](const char* text) {
        return !trunkwise::TrimBlanks(text).empty();
    };
    trunkwise::TableOptions options;
    if (reverse)
        options.linesFor = {traffic};
    else {
        if (given(lines))
            options.lines = lines;
        options.step = step;
    }
    if (given(targets))
        options.blocking = {targets};
    options.retry = retry;
    TableCsv.clear();
    TableCsvLocal.clear();
    try {
        // The texts are the CSV's.
        const trunkwise::TableRequest request(options, Separator(), '.', PageLimits);
        const auto add = [](const trunkwise::TableRow& row) {
            Reply += row.key;
            for (const std::string& cell : row.cells)
                Reply += "\t" + cell;
            Reply += "\n";
            TableCsv += trunkwise::CsvLine(row) + "\n";
            TableCsvLocal += trunkwise::CsvLine(row, Separator()) + "\n";
        };
        Reply = "table\n";
        add(request.Header());
        request.Rows(add);
    } catch (const trunkwise::RequestRefused& refused) {
        Reply = "refused\t" + Json(refused.FieldOf<trunkwise::TableOption>()) + "\t" +
                refused.Reason() +
                (refused.BeyondLimits() ? "; trunkwise-cli table makes larger ones" : "");
        TableCsv.clear();
        TableCsvLocal.clear();
    }
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_table_csv() {
    return TableCsv.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_table_csv_local() {
    return TableCsvLocal.c_str();
}

// The bandwidth section's choices, a line each: "default", the default
// codec, packet time and link; then "codec", its name, its kbit/s and its
// other names; "ptime" and the milliseconds; "link", its name, its bytes and
// what they count; tab-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_bandwidth_choices() {
    const trunkwise::BandwidthRequest defaults;
    Reply = "default\t" + defaults.codec + "\t" + defaults.packetTime + "\t" + defaults.link + "\n";
    for (const trunkwise::BandwidthCodec& codec : trunkwise::BandwidthCodecs) {
        std::vector<std::string> others;
        for (const std::string_view other : codec.alsoCalled)
            if (!other.empty())
                others.emplace_back(other);
        Reply += "codec\t" + std::string(codec.name) + "\t" + std::to_string(codec.kbitPerSecond) +
                 "\t" + trunkwise::Joined(others, ',') + "\n";
    }
    for (const int milliseconds : trunkwise::BandwidthPacketTimes)
        Reply += "ptime\t" + std::to_string(milliseconds) + "\n";
    for (const trunkwise::BandwidthLink& link : trunkwise::BandwidthLinks)
        Reply += "link\t" + std::string(link.name) + "\t" + std::to_string(link.bytes) + "\t" +
                 std::string(link.counts) + "\n";
    return Reply.c_str();
}

// The bandwidth of the lines typed: "answer", the kbit/s for the lines and
// for a call and the Mbit/s for the lines (empty up to 1000 kbit/s), then a
// line of name and value for each figure; or "refused", the option (0
// lines, 1 codec, 2 packet time, 3 link) and the reason; tab-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_bandwidth(const char* lines, const char* codec,
                                              const char* packetTime, const char* link, int srtp) {
    try {
        const trunkwise::TrunkBandwidth bandwidth =
            trunkwise::BandwidthFor({lines, codec, packetTime, link, srtp != 0}, Separator());
        Reply = "answer\t" + bandwidth.total + "\t" + bandwidth.perCall + "\t" +
                bandwidth.totalMbit + "\n";
        for (const trunkwise::BandwidthFigure& figure : bandwidth.figures)
            Reply += figure.name + "\t" + figure.value + "\n";
    } catch (const trunkwise::RequestRefused& refused) {
        Reply = "refused\t" +
                std::to_string(static_cast<int>(refused.FieldOf<trunkwise::BandwidthOption>())) +
                "\t" + refused.Reason();
    }
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void tw_stop() {
    Form1->Stop();
}

// The planner's request on its form, the one place where its rule meets the
// page. Either {"refused": why, quoting the text, "field": the planner
// field's number or null} or the answer: its text, which its field now
// shows, "values" as the request read them with point decimals (traffic,
// blocking, lines, retry), the traffic "step" and whether it is the default,
// the blocking on the answer's lines ("blockingOnLines"), the blocking that
// the answer's sentence gives as a percentage ("percent", empty for a traffic
// answer) and the answer's check (see CheckJson).
EMSCRIPTEN_KEEPALIVE const char* tw_plan() {
    using trunkwise::PlannerField;
    using trunkwise::Quantity;
    const char separator = Separator();
    trunkwise::PlannerAnswer answer;
    try {
        answer = Planner->Calculate(separator);
    } catch (const trunkwise::RequestRefused& refused) {
        const PlannerField field = refused.FieldOf<PlannerField>();
        Reply = JsonObject({{"refused", Json(refused.Reason())},
                            {"field", field == PlannerField::Step ? "null" : Json(field)}});
        return Reply.c_str();
    }
    trunkwise::AnswerCheck check;
    const std::string trafficText = PointText(answer.traffic);
    const std::string retryText = PointText(answer.retry);
    check.traffic = std::strtold(trafficText.c_str(), nullptr);
    check.lines = answer.lines;
    // One curve, the chart's, also gives the blocking on the answer's lines:
    // in the emulated extended format of the browser a curve of thousands of
    // lines is most of the press's time.
    const std::vector<ChartPoint> curve =
        ChartCurve(check, std::strtold(retryText.c_str(), nullptr));
    for (const ChartPoint& point : curve)
        if (point.lines == answer.lines && point.blocking)
            check.blocking = *point.blocking;
    check.target = answer.unknown == Quantity::Blocking
                       ? check.blocking
                       : std::strtold(PointText(answer.blocking).c_str(), nullptr);
    check.figures = trunkwise::PlannerCheck(answer, separator);
    // The check names the blocking on the answer's lines among its figures.
    const std::string onLines =
        "blocking with " + std::to_string(answer.lines) + (answer.lines == 1 ? " line" : " lines");
    std::string blockingOnLines;
    for (const trunkwise::CheckFigure& figure : check.figures)
        if (figure.name == onLines)
            blockingOnLines = figure.value;
    const bool retries = !answer.retry.IsZero();
    const std::string percent =
        answer.unknown == Quantity::Erlang
            ? ""
            : trunkwise::PercentText(
                  answer.unknown == Quantity::Blocking ? answer.text : blockingOnLines, separator);
    Reply = JsonObject(
        {{"text", Json(answer.text)},
         {"values", JsonObject({{"traffic", Json(trafficText)},
                                {"blocking", Json(PointText(answer.blocking))},
                                {"lines", Json(std::to_string(answer.lines))},
                                {"retry", Json(retryText)}})},
         {"step", Json(answer.stepText)},
         {"defaultStep", Json(answer.stepUnits == trunkwise::planner_limits::DefaultStepUnits)},
         {"blockingOnLines", Json(blockingOnLines)},
         {"percent", Json(percent)},
         {"check", CheckJson(check, curve, retries,
                             trunkwise::MostLinesUnsettled(answer.traffic, answer.retry))}});
    return Reply.c_str();
}

} // extern "C"
