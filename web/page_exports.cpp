// The functions the page's script calls. Quantities travel as their numbers
// (0 traffic, 1 blocking, 2 lines) and texts as UTF-8 with their length, so
// that a field's text reaches the core whole.

#include "calc/answer_check.h"
#include "calc/call_traffic.h"
#include "calc/number_text.h"
#include "web/page_form.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <optional>
#include <string>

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
// the first long request of a fresh browser took 10 to 25 ms. Running the
// longest request once, on a form of its own, right after start-up moves
// that work out of the user's way.
EMSCRIPTEN_KEEPALIVE void tw_warm_up() {
    trunkwise::PageForm form;
    form.Press(trunkwise::Quantity::Erlang);
    form.Type(trunkwise::Quantity::Lines, "180");
    form.Type(trunkwise::Quantity::Blocking, "0.999");
    form.Calculate();
    form.Press(trunkwise::Quantity::Lines);
    form.Type(trunkwise::Quantity::Erlang, "180");
    form.Calculate();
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

EMSCRIPTEN_KEEPALIVE void tw_stop() {
    Form1->Stop();
}

EMSCRIPTEN_KEEPALIVE int tw_stopped() {
    return Form1->Stopped() ? 1 : 0;
}

} // extern "C"
