/*
 * Runs one reading of call logs as a small state machine and turns its results, refusals and
 * errors into JSON text. Begin builds the request and the reader from the gathered option texts,
 * File, Feed and EndFile pass bytes to that reader, and Finish uses it up and keeps the report
 * that Download and Cell answer from. Three members tell where the reading stands: reader_ is set
 * while a reading is open, inFile_ is true between File and EndFile, and report_ is filled once
 * Finish succeeds. The option texts outlive a reading, failed or finished, until Reset.
 */
#include "web/busy_hour_session.h"

#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/requests/busy_hour_text.h"
#include "web/page_replies.h"

namespace trunkwise::page {

namespace {

// The upper bound for both Option's range check and the contract's loop. It must name the
// enumerator with the highest number: one placed after it would be ignored by Option and missing
// from the contract.
constexpr BusyHourOption LastOption = BusyHourOption::Exclude;

const std::string Ok = JsonObject({{"ok", Json(true)}});

std::string Strings(const std::vector<std::string>& texts) {
    std::vector<std::string> items;
    for (const std::string& text : texts)
        items.push_back(Json(text));
    return JsonArray(items);
}

// An absent text becomes a bare null, so the script can tell it from a text that is present but
// empty.
std::string TextOr(const std::optional<std::string>& text) {
    return text ? Json(*text) : "null";
}

std::string ErrorReply(const std::string& message, const std::optional<std::string>& file,
                       std::optional<std::uint64_t> line, const std::string& reason,
                       bool layoutUnknown) {
    // JsonObject takes values that are JSON already, hence Json around the texts and to_string for
    // the line. A raw text here would break the reply.
    return JsonObject({{"error", JsonObject({{"message", Json(message)},
                                             {"file", TextOr(file)},
                                             {"line", line ? std::to_string(*line) : "null"},
                                             {"reason", Json(reason)},
                                             {"layoutUnknown", Json(layoutUnknown)}})}});
}

// The script called out of order: a fault of the page, not of the log.
std::string OutOfOrder(const std::string& reason) {
    // The callers return this before changing any member, so a misplaced call leaves a running
    // reading as it was.
    return ErrorReply(reason, std::nullopt, std::nullopt, reason, false);
}

std::string Refusal(const RequestRefused& refused) {
    return JsonObject(
        {{"refused", Json(refused.Reason())}, {"option", Json(refused.FieldOf<BusyHourOption>())}});
}

// Gives the members rather than a finished object, so that AnswerJson can append the heat map
// beside them.
std::vector<std::pair<const char*, std::string>> TextMembers(const BusyHourText& text) {
    std::vector<std::string> lines;
    for (const BusyHourLine& line : text.lines)
        lines.push_back(JsonArray({Json(line.label), Json(line.text)}));
    std::vector<std::string> rows;
    for (const std::vector<std::string>& row : text.rows)
        rows.push_back(Strings(row));
    std::vector<std::string> loads;
    for (const BusyHourSizing& load : text.loads)
        loads.push_back(JsonObject({{"name", Json(load.name)},
                                    {"offeredFill", TextOr(load.offeredFill)},
                                    {"lines", load.lines ? std::to_string(*load.lines) : "null"},
                                    {"note", TextOr(load.note)}}));
    return {{"report", JsonArray(lines)},
            {"table", JsonObject({{"header", Strings(text.header)}, {"rows", JsonArray(rows)}})},
            {"loads", JsonArray(loads)},
            {"notes", Strings(text.notes)},
            {"warnings", Strings(text.warnings)},
            {"target", Json(text.target)},
            {"retry", Json(text.retry)}};
}

std::string HeatJson(const BusyHourHeat& heat) {
    std::vector<std::string> days;
    for (const HeatDay& day : heat.days) {
        std::vector<std::string> seconds;
        for (const std::int64_t value : day.seconds)
            seconds.push_back(std::to_string(value));
        days.push_back(JsonObject({{"date", Json(day.date)},
                                   {"weekday", Json(day.weekday)},
                                   {"counted", Json(day.counted)},
                                   {"seconds", JsonArray(seconds)}}));
    }
    std::vector<std::string> legend;
    // Each step is a pair of a bare number and a text, because the erlangs arrive already written
    // with the separator.
    for (const HeatStep& step : heat.legend)
        legend.push_back(JsonArray({std::to_string(step.seconds), Json(step.erlangs)}));
    return JsonObject(
        {{"days", JsonArray(days)},
         {"most", std::to_string(heat.most)},
         {"legend", JsonArray(legend)},
         {"busiest", heat.busiest ? JsonObject({{"day", std::to_string(heat.busiest->day)},
                                                {"start", std::to_string(heat.busiest->quarter)}})
                                  : "null"},
         {"timeConsistent", heat.timeConsistent
                                ? JsonObject({{"start", std::to_string(*heat.timeConsistent)}})
                                : "null"}});
}

// The words and the heat map get the same separator, so numbers look alike throughout the answer.
std::string AnswerJson(const BusyHourReport& report, char separator) {
    std::vector<std::pair<const char*, std::string>> members =
        TextMembers(BusyHourTextOf(report, separator));
    members.emplace_back("heat", HeatJson(BusyHourHeatOf(report, separator)));
    return JsonObject({{"answer", JsonObject(members)}});
}

} // namespace

std::vector<std::pair<const char*, std::string>> BusyHourContract(char separator) {
    std::string numbers = "{";
    // Builds {"name":0,"name":1,...}, with a comma before each entry but the first. Counting up
    // from 0 relies on the enumerators being numbered without gaps.
    for (int option = 0; option <= static_cast<int>(LastOption); ++option)
        numbers += (option > 0 ? "," : "") +
                   Json(BusyHourOptionName(static_cast<BusyHourOption>(option))) + ":" +
                   std::to_string(option);
    // The same struct a fresh session starts from, so the defaults shown are those that apply when
    // an option is not sent.
    const BusyHourTexts defaults;
    return {{"busyHourOptions", numbers + "}"},
            {"busyHourDefaults",
             JsonObject({{"blocking", Json(PlainText(DecimalOf(defaults.blocking), separator))},
                         {"high-days", Json(defaults.highDays)},
                         {"normal-days", Json(defaults.normalDays)},
                         {"days", Json(defaults.days)},
                         {"format", Json(defaults.format)},
                         {"trunk-side", Json(defaults.trunkSide)}})},
            {"logFormats", Strings(LogFormatChoices())},
            {"countedDays", Strings(CountedDaysChoices())},
            {"trunkSides", Strings(TrunkSideChoices())}};
}

void BusyHourSession::Option(int option, std::string text) {
    // Checked on the plain int, before the cast, so the switch sees no number outside the enum's
    // range. The text itself is stored unjudged; a bad one shows as a refusal from Begin.
    if (option < 0 || option > static_cast<int>(LastOption))
        return;
    switch (static_cast<BusyHourOption>(option)) {
    case BusyHourOption::Blocking:
        texts_.blocking = std::move(text);
        break;
    case BusyHourOption::Retry:
        texts_.retry = std::move(text);
        break;
    case BusyHourOption::HighDays:
        texts_.highDays = std::move(text);
        break;
    case BusyHourOption::NormalDays:
        texts_.normalDays = std::move(text);
        break;
    case BusyHourOption::Days:
        texts_.days = std::move(text);
        break;
    case BusyHourOption::From:
        texts_.from = std::move(text);
        break;
    case BusyHourOption::To:
        texts_.to = std::move(text);
        break;
    case BusyHourOption::Shift:
        texts_.shift = std::move(text);
        break;
    case BusyHourOption::Format:
        texts_.format = std::move(text);
        break;
    case BusyHourOption::Columns:
        // Appends where the single options overwrite. Sending the same columns twice without a
        // Reset between leaves two entries, and the next Begin gets both.
        texts_.columns.push_back(std::move(text));
        break;
    case BusyHourOption::TrunkSide:
        texts_.trunkSide = std::move(text);
        break;
    case BusyHourOption::Blocked:
        texts_.blocked = std::move(text);
        break;
    case BusyHourOption::Match:
        texts_.match.push_back(std::move(text));
        break;
    case BusyHourOption::Exclude:
        texts_.exclude.push_back(std::move(text));
        break;
    }
}

void BusyHourSession::SkipBad(bool on) {
    texts_.skipBad = on;
}

std::string BusyHourSession::Begin(char separator) {
    separator_ = separator;
    // The old reading and report go before the new options are tried. After a refusal, File and
    // Download therefore answer as out of order instead of working on stale data.
    request_.reset();
    reader_.reset();
    inFile_ = false;
    report_.reset();
    try {
        request_.emplace(texts_, separator);
    } catch (const RequestRefused& refused) {
        return Refusal(refused);
    }
    // Made after the request stands, so a set reader_ implies a set request_, which Finish relies
    // on.
    reader_ = std::make_unique<CallLogReader>(request_->LogOptions());
    return Ok;
}

std::string BusyHourSession::Failed(const CallLogError& error) {
    // Dropping the reader ends the reading: further files, slices or a Finish are out of order
    // until the next Begin.
    reader_.reset();
    inFile_ = false;
    return ErrorReply(error.what(), error.File(),
                      error.Line() > 0 ? std::optional(error.Line()) : std::nullopt, error.Reason(),
                      error.LayoutUnknown());
}

std::string BusyHourSession::File(std::string name) {
    if (!reader_ || inFile_)
        return OutOfOrder("a file begins only after the reading has begun or a file has ended");
    try {
        reader_->BeginFile(std::move(name));
    } catch (const CallLogError& error) {
        return Failed(error);
    }
    inFile_ = true;
    return Ok;
}

std::string BusyHourSession::Feed(std::string_view bytes) {
    // Checking inFile_ is enough, since it is true only while reader_ is set: File sets it after
    // checking the reader, and whatever drops the reader leaves it false.
    if (!inFile_)
        return OutOfOrder("a slice comes only inside a file");
    try {
        reader_->Feed(bytes);
    } catch (const CallLogError& error) {
        return Failed(error);
    }
    return Ok;
}

std::string BusyHourSession::EndFile() {
    if (!inFile_)
        return OutOfOrder("a file ends only after it has begun");
    inFile_ = false;
    try {
        reader_->EndFile();
    } catch (const CallLogError& error) {
        return Failed(error);
    }
    return Ok;
}

std::string BusyHourSession::Finish() {
    // A reading with no file at all passes this check and goes on to the reader's Finish.
    if (!reader_ || inFile_)
        return OutOfOrder("the reading finishes only after its last file has ended");
    try {
        // Moving the reader into a local ends the reading on every way out, success, error or
        // refusal, so a second Finish is out of order. The local still lives while Report runs.
        const std::unique_ptr<CallLogReader> reader = std::move(reader_);
        // Assigned only when both calls succeed; otherwise report_ stays empty, as Begin left it,
        // and there is nothing to download.
        report_ = request_->Report(reader->Finish());
    } catch (const CallLogError& error) {
        return Failed(error);
    } catch (const RequestRefused& refused) {
        return Refusal(refused);
    }
    return AnswerJson(*report_, separator_);
}

std::string BusyHourSession::Download(BusyHourDownload which, bool local) const {
    if (!report_)
        return OutOfOrder("there is nothing to download before an answer");
    std::string csv;
    // Adds the newline after each line it is handed, so the last row ends with one too.
    const auto line = [&csv](const std::string& text) {
        csv += text;
        csv += '\n';
    };
    const char separator = local ? separator_ : '.';
    if (which == BusyHourDownload::QuarterHours)
        WriteQuarterHours(*report_, separator, line);
    else
        WriteDailyPeaks(*report_, separator, line);
    return JsonObject(
        {{"csv", Json(csv)},
         {"name", Json(which == BusyHourDownload::QuarterHours ? "quarter-hours.csv"
                                                               : "daily-peaks.csv")}});
}

std::string BusyHourSession::Cell(int day, int quarter) const {
    // The order matters: the report is tested before its days are read, and a negative day before
    // the cast, which would turn -1 into a huge index. With 7 days, day 6 passes and day 7 is
    // refused.
    if (!report_ || day < 0 || std::size_t(day) >= report_->sums.days.size() || quarter < 0 ||
        quarter >= QuarterHoursPerDay)
        return OutOfOrder("no such quarter hour in the answer");
    return JsonObject(
        {{"text", Json(HeatCellText(*report_, std::size_t(day), quarter, separator_))}});
}

// Assigning a fresh session returns each member to its initial value, the separator to '.'
// included, and covers members added later.
void BusyHourSession::Reset() {
    *this = BusyHourSession();
}

} // namespace trunkwise::page
