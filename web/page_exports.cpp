// The functions the page's script calls. Quantities travel as their numbers
// (0 traffic, 1 blocking, 2 lines) and texts as UTF-8 with their length, so
// that a field's text reaches the core whole.

#include "calc/numbers/number_text.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/trunk_bandwidth.h"
#include "calc/tables/table_request.h"
#include "web/page_form.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The page's main window, made once the separator is known.
std::optional<trunkwise::PageForm> Form1;

trunkwise::Quantity QuantityOf(int number) {
    return static_cast<trunkwise::Quantity>(number);
}

bool IsQuantity(int number) {
    return number >= 0 && number <= 2;
}

// The texts handed to the script live here until its next call.
std::string Reply;
// The last answer's check, which the chart's curve belongs to.
trunkwise::AnswerCheck LastCheck;

// A number for the script to compute with, not for the user to read.
std::string Number(long double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    return buffer;
}

char Separator() {
    return trunkwise::DefaultFormatSettings().DecimalSeparator;
}

// The last table's CSV, for its download link.
std::string TableCsv;

// A field of several values, as a shell splits the command line's words.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(" \t\r\n", at)) != std::string_view::npos) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", at), text.size());
        words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string Joined(const std::vector<std::string>& texts, char between) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty())
            joined += between;
        joined += text;
    }
    return joined;
}

// The page's own limits, within which every table it accepts appears well
// within two seconds in a browser on a slow, busy machine. The cost of a
// table grows with its last line count, or with its traffic values, and
// with its targets.
constexpr int PageMostLines = 500;
constexpr std::size_t PageMostTrafficValues = 500;
constexpr double PageMostTraffic = 2000;
constexpr std::size_t PageMostTargets = 10;

// The largest whole number in a range the core has accepted, its last line.
long LastLine(const std::string& range) {
    long last = 0;
    long number = 0;
    for (const char c : range + ' ') {
        if (c >= '0' && c <= '9')
            number = std::min(number * 10 + (c - '0'), 1'000'000L);
        else {
            last = std::max(last, number);
            number = 0;
        }
    }
    return last;
}

// The reason the page refuses a table the core accepts, or empty.
std::string BeyondThePage(const trunkwise::TableOptions& options, int& option) {
    const std::string larger = "; trunkwise-cli table makes larger ones";
    if (options.blocking.size() > PageMostTargets) {
        option = static_cast<int>(trunkwise::TableOption::Blocking);
        return std::to_string(options.blocking.size()) +
               " targets: the page makes tables of up to " + std::to_string(PageMostTargets) +
               " targets" + larger;
    }
    if (options.linesFor.empty()) {
        option = static_cast<int>(trunkwise::TableOption::Lines);
        if (LastLine(options.lines) > PageMostLines)
            return "\"" + options.lines + "\" goes past " + std::to_string(PageMostLines) +
                   " lines, the most the page makes tables of" + larger;
        return {};
    }
    option = static_cast<int>(trunkwise::TableOption::LinesFor);
    if (options.linesFor.size() > PageMostTrafficValues)
        return std::to_string(options.linesFor.size()) +
               " traffic values: the page makes tables of up to " +
               std::to_string(PageMostTrafficValues) + " traffic values" + larger;
    for (const std::string& value : options.linesFor) {
        // The core has read every value as an exact decimal already; this
        // reading only compares it with the page's limit.
        double traffic = 0;
        try {
            traffic = static_cast<double>(trunkwise::StrToFloat(value));
        } catch (const std::exception&) {
            continue;
        }
        if (traffic > PageMostTraffic)
            return "\"" + value + "\" is above " + Number(PageMostTraffic) +
                   " erlangs, the most the page makes tables for" + larger;
    }
    return {};
}

} // namespace

extern "C" {

// The browser's decimal separator for its language, read once; anything but a
// single character gives ".".
EMSCRIPTEN_KEEPALIVE void tw_start(const char* decimalSeparator) {
    if (Form1)
        return;
    trunkwise::UseDefaultFormatSettings(trunkwise::FormatSettingsOf(decimalSeparator));
    Form1.emplace();
}

EMSCRIPTEN_KEEPALIVE int tw_checked() {
    return static_cast<int>(Form1->Unknown());
}

EMSCRIPTEN_KEEPALIVE int tw_first_focus() {
    return static_cast<int>(trunkwise::FirstFocus);
}

EMSCRIPTEN_KEEPALIVE int tw_enabled(int field) {
    return IsQuantity(field) && Form1->Enabled(QuantityOf(field)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tw_text(int field) {
    return IsQuantity(field) ? Form1->Text(QuantityOf(field)).c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void tw_type(int field, const char* text, int length) {
    if (IsQuantity(field) && length >= 0)
        Form1->Type(QuantityOf(field), std::string(text, std::size_t(length)));
}

EMSCRIPTEN_KEEPALIVE void tw_press(int radio) {
    if (IsQuantity(radio))
        Form1->Press(QuantityOf(radio));
}

// 0: the answer is in its field; 1: show the information message; 2: show
// the error report.
EMSCRIPTEN_KEEPALIVE int tw_calculate() {
    return static_cast<int>(Form1->Calculate());
}

EMSCRIPTEN_KEEPALIVE const char* tw_outcome_text() {
    return Form1->OutcomeText().c_str();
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

// "answer", the traffic text and 1 when rounded; or "refused", the input (0
// calls, 1 holding time) and the complaint; tab-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_call_traffic(const char* calls, const char* holding) {
    try {
        const trunkwise::CallTraffic traffic =
            trunkwise::TrafficFromCalls(calls, holding, Separator());
        Reply = "answer\t" + traffic.text + (traffic.rounded ? "\t1" : "\t0");
    } catch (const trunkwise::CallTrafficRefused& refused) {
        Reply = "refused\t" + std::to_string(static_cast<int>(refused.input)) + "\t" +
                refused.complaint;
    }
    return Reply.c_str();
}

// After an answer: a line of traffic, lines, blocking and target as numbers,
// then a line of name and value for each figure, tab-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_check() {
    LastCheck = trunkwise::CheckAnswer(Form1->Unknown(),
                                       {Form1->Text(trunkwise::Quantity::Erlang),
                                        Form1->Text(trunkwise::Quantity::Blocking),
                                        Form1->Text(trunkwise::Quantity::Lines)},
                                       trunkwise::DefaultFormatSettings());
    Reply = Number(LastCheck.traffic) + "\t" + std::to_string(LastCheck.lines) + "\t" +
            Number(LastCheck.blocking) + "\t" + Number(LastCheck.target) + "\n";
    for (const trunkwise::CheckFigure& figure : LastCheck.figures)
        Reply += figure.name + "\t" + figure.value + "\n";
    return Reply.c_str();
}

// The blocking of the last answer's traffic on 1 to lastLines lines, a line
// each: the number, then the text to show.
EMSCRIPTEN_KEEPALIVE const char* tw_curve(int lastLines) {
    Reply.clear();
    for (const long double blocking : trunkwise::BlockingCurve(LastCheck.traffic, lastLines))
        Reply += Number(blocking) + "\t" +
                 trunkwise::FigureText(blocking, trunkwise::DefaultFormatSettings()) + "\n";
    return Reply.c_str();
}

// The default lines, targets and step, tab-separated; the targets
// space-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_table_defaults() {
    const trunkwise::TableOptions defaults;
    Reply = defaults.lines + "\t" + Joined(defaults.blocking, ' ') + "\t" + defaults.step;
    return Reply.c_str();
}

// A table of line counts, or with reverse of traffic values, from the texts
// of the fields; empty lines, targets or step take the defaults, as omitted
// options do on the command line. Either "refused", the option (0 lines, 1
// traffic values, 2 targets, 3 step) and the reason, tab-separated; or
// "table", then the header and every row, a line each, tab-separated, as the
// CSV prints them. The CSV itself waits for tw_table_csv.
EMSCRIPTEN_KEEPALIVE const char* tw_table(int reverse, const char* lines, const char* traffic,
                                          const char* targets, const char* step) {
    trunkwise::TableOptions options;
    if (reverse)
        options.linesFor = Words(traffic);
    else {
        if (!Words(lines).empty())
            options.lines = lines;
        if (!Words(step).empty())
            options.step = step;
    }
    if (!Words(targets).empty())
        options.blocking = Words(targets);
    TableCsv.clear();
    try {
        // Refused, the reason quotes numbers as the command line does for a
        // table in the locale's separator; accepted, the texts are the CSV's.
        trunkwise::TableRequest(options, Separator(), Separator());
        const trunkwise::TableRequest request(options, Separator(), '.');
        int option = 0;
        const std::string beyond = BeyondThePage(options, option);
        if (!beyond.empty()) {
            Reply = "refused\t" + std::to_string(option) + "\t" + beyond;
            return Reply.c_str();
        }
        const auto add = [](const trunkwise::TableRow& row) {
            Reply += row.key;
            for (const std::string& cell : row.cells)
                Reply += "\t" + cell;
            Reply += "\n";
            TableCsv += trunkwise::CsvLine(row) + "\n";
        };
        Reply = "table\n";
        add(request.Header());
        request.Rows(add);
    } catch (const trunkwise::TableRefused& refused) {
        Reply = "refused\t" + std::to_string(static_cast<int>(refused.Refusal().option)) + "\t" +
                refused.Refusal().reason;
        TableCsv.clear();
    }
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_table_csv() {
    return TableCsv.c_str();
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
                 "\t" + Joined(others, ',') + "\n";
    }
    for (const int milliseconds : trunkwise::BandwidthPacketTimes)
        Reply += "ptime\t" + std::to_string(milliseconds) + "\n";
    for (const trunkwise::BandwidthLink& link : trunkwise::BandwidthLinks)
        Reply += "link\t" + std::string(link.name) + "\t" + std::to_string(link.bytes) + "\t" +
                 std::string(link.counts) + "\n";
    return Reply.c_str();
}

// The bandwidth of the lines typed: "answer", the kbit/s for the lines and
// for a call, then a line of name and value for each figure; or "refused",
// the option (0 lines, 1 codec, 2 packet time, 3 link) and the reason;
// tab-separated.
EMSCRIPTEN_KEEPALIVE const char* tw_bandwidth(const char* lines, const char* codec,
                                              const char* packetTime, const char* link, int srtp) {
    try {
        const trunkwise::TrunkBandwidth bandwidth =
            trunkwise::BandwidthFor({lines, codec, packetTime, link, srtp != 0}, Separator());
        Reply = "answer\t" + bandwidth.total + "\t" + bandwidth.perCall + "\n";
        for (const trunkwise::BandwidthFigure& figure : bandwidth.figures)
            Reply += figure.name + "\t" + figure.value + "\n";
    } catch (const trunkwise::BandwidthRefused& refused) {
        Reply =
            "refused\t" + std::to_string(static_cast<int>(refused.option)) + "\t" + refused.reason;
    }
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void tw_stop() {
    Form1->Stop();
}

EMSCRIPTEN_KEEPALIVE int tw_stopped() {
    return Form1->Stopped() ? 1 : 0;
}

} // extern "C"
