// The functions the page's script calls. The numbers the script passes for
// the core's enums (quantities, outcomes, table options, call inputs) are the
// ones tw_contract gives it at start, taken from the enums themselves, so a
// reordered enum moves the script's numbers with it. Texts travel as UTF-8,
// a field's with its length, so that it reaches the core whole; every
// reply is JSON (page_replies.h), what the script needs after a press in one.

#include "calc/numbers/number_text.h"
#include "calc/requests/answer_check.h"
#include "calc/requests/call_traffic.h"
#include "calc/requests/planner.h"
#include "calc/requests/planner_form.h"
#include "calc/requests/trunk_bandwidth.h"
#include "calc/tables/table_request.h"
#include "web/busy_hour_session.h"
#include "web/page_form.h"
#include "web/page_replies.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using trunkwise::page::Json;
using trunkwise::page::JsonArray;
using trunkwise::page::JsonObject;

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

// The busy hour's reading, fed by the section's script between its yields.
trunkwise::page::BusyHourSession BusyHour;

const char* Replied(std::string reply) {
    Reply = std::move(reply);
    return Reply.c_str();
}

char Separator() {
    return trunkwise::DefaultFormatSettings().DecimalSeparator;
}

// The last table's CSVs, for its download links (page::TableReply).
std::string TableCsv;
std::string TableCsvLocal;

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

std::string Check() {
    return trunkwise::page::CheckJson(
        trunkwise::CheckAnswer(Form1->Unknown(),
                               {Form1->Text(trunkwise::Quantity::Erlang),
                                Form1->Text(trunkwise::Quantity::Blocking),
                                Form1->Text(trunkwise::Quantity::Lines)},
                               trunkwise::DefaultFormatSettings()),
        Separator());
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
// the script to read once at start (page::Contract).
EMSCRIPTEN_KEEPALIVE const char* tw_contract() {
    Reply = trunkwise::page::Contract(Separator());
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

// The table section's defaults (page::TableDefaults).
EMSCRIPTEN_KEEPALIVE const char* tw_table_defaults() {
    Reply = trunkwise::page::TableDefaults(Separator());
    return Reply.c_str();
}

// A table of line counts, or with reverse of traffic values, from the texts
// of the fields (page::Table). Its CSVs wait for tw_table_csv and
// tw_table_csv_local.
EMSCRIPTEN_KEEPALIVE const char* tw_table(int reverse, const char* lines, const char* traffic,
                                          const char* targets, const char* step,
                                          const char* retry) {
    trunkwise::page::TableReply table =
        trunkwise::page::Table({reverse != 0, lines, traffic, targets, step, retry}, Separator());
    TableCsv = std::move(table.csv);
    TableCsvLocal = std::move(table.csvLocal);
    Reply = std::move(table.reply);
    return Reply.c_str();
}

// The last table's CSV, for its download link, as one JSON string; the same
// for a spreadsheet set to the browser's separator.
EMSCRIPTEN_KEEPALIVE const char* tw_table_csv() {
    Reply = trunkwise::page::Json(TableCsv);
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tw_table_csv_local() {
    Reply = trunkwise::page::Json(TableCsvLocal);
    return Reply.c_str();
}

// The bandwidth section's choices (page::BandwidthChoices).
EMSCRIPTEN_KEEPALIVE const char* tw_bandwidth_choices() {
    Reply = trunkwise::page::BandwidthChoices();
    return Reply.c_str();
}

// The bandwidth of the lines typed (page::Bandwidth).
EMSCRIPTEN_KEEPALIVE const char* tw_bandwidth(const char* lines, const char* codec,
                                              const char* packetTime, const char* link, int srtp) {
    Reply = trunkwise::page::Bandwidth({lines, codec, packetTime, link, srtp != 0}, Separator());
    return Reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void tw_stop() {
    Form1->Stop();
}

// The planner's request on its form, the one place where its rule meets the
// page: page::PlanReply, or page::PlanRefusal.
EMSCRIPTEN_KEEPALIVE const char* tw_plan() {
    const char separator = Separator();
    try {
        Reply = trunkwise::page::PlanReply(Planner->Calculate(separator), separator);
    } catch (const trunkwise::RequestRefused& refused) {
        Reply = trunkwise::page::PlanRefusal(refused);
    }
    return Reply.c_str();
}

// The busy hour's option by its number (tw_contract's busyHourOptions), as
// typed; columns, match and exclude gather one more a call.
EMSCRIPTEN_KEEPALIVE void tw_busy_option(int option, const char* text, int length) {
    if (length >= 0)
        BusyHour.Option(option, std::string(text, std::size_t(length)));
}

EMSCRIPTEN_KEEPALIVE void tw_busy_skip_bad(int on) {
    BusyHour.SkipBad(on != 0);
}

// A reading of call logs: tw_busy_begin, then each file's bytes between
// tw_busy_file and tw_busy_end_file in slices of any size, then
// tw_busy_finish (page::BusyHourSession).
EMSCRIPTEN_KEEPALIVE const char* tw_busy_begin() {
    return Replied(BusyHour.Begin(Separator()));
}

EMSCRIPTEN_KEEPALIVE const char* tw_busy_file(const char* name, int length) {
    return Replied(BusyHour.File(std::string(name, std::size_t(std::max(length, 0)))));
}

EMSCRIPTEN_KEEPALIVE const char* tw_busy_feed(const char* bytes, int length) {
    return Replied(BusyHour.Feed(std::string_view(bytes, std::size_t(std::max(length, 0)))));
}

EMSCRIPTEN_KEEPALIVE const char* tw_busy_end_file() {
    return Replied(BusyHour.EndFile());
}

EMSCRIPTEN_KEEPALIVE const char* tw_busy_finish() {
    return Replied(BusyHour.Finish());
}

// which 0 for the quarter hours, 1 for the daily peaks; local 1 for the
// browser's separator.
EMSCRIPTEN_KEEPALIVE const char* tw_busy_download(int which, int local) {
    return Replied(BusyHour.Download(which == 0 ? trunkwise::page::BusyHourDownload::QuarterHours
                                                : trunkwise::page::BusyHourDownload::DailyPeaks,
                                     local != 0));
}

// The sentence of the heat map's cell: day an index into the answer's days,
// quarter 0 to 95.
EMSCRIPTEN_KEEPALIVE const char* tw_busy_cell(int day, int quarter) {
    return Replied(BusyHour.Cell(day, quarter));
}

EMSCRIPTEN_KEEPALIVE void tw_busy_reset() {
    BusyHour.Reset();
}

} // extern "C"
