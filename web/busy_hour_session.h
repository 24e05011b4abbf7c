#pragma once

// The page's busy hour: one reading of call logs at a time, fed by the
// script in the slices the browser's file reader gives, and the replies the
// section reads, as JSON (page_replies.h). The options arrive as typed, each
// by its BusyHourOption number; the request, the reader and the report's
// words are the core's (busy_hour.h, call_log.h, busy_hour_text.h), so the
// page says what the command line says for the same files and options. The
// page's exports (page_exports.cpp) hand the replies out; natively the
// session is built for its tests alone.

#include "calc/calls/call_log.h"
#include "calc/requests/busy_hour.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trunkwise::page {

// tw_contract's members for the section: "busyHourOptions" (each option's
// number by its command-line name), "busyHourDefaults" (the texts an empty
// field stands for, with separator), "logFormats", "countedDays" and
// "trunkSides" (the words each choice accepts, in order).
std::vector<std::pair<const char*, std::string>> BusyHourContract(char separator);

// Which CSV a download is: the command line's --quarter-hours and --daily.
enum class BusyHourDownload { QuarterHours, DailyPeaks };

// A call that cannot go on replies with {"error": {"message": "FILE:LINE:
// reason", "file", "line" (null for the whole file), "reason",
// "layoutUnknown"}}: the command line's words, without its hint where to
// name a layout, which the page gives in its own. A call out of order (a
// slice with no file begun) gets the same shape, with file and line null.
class BusyHourSession {
public:
    // An option's text, by its number; columns, match and exclude gather one
    // more on each call. A number that names no option changes nothing.
    void Option(int option, std::string text);
    void SkipBad(bool on);

    // Reads the options gathered since the last Reset and starts a reading:
    // {"ok": true}, or {"refused": the reason, "option": its number}, the
    // reason's numbers written with separator, as all the session's replies
    // are.
    std::string Begin(char separator);

    // A file's bytes between File and EndFile, in slices of any size:
    // {"ok": true} or an error, after which the reading is over.
    std::string File(std::string name);
    std::string Feed(std::string_view bytes);
    std::string EndFile();

    // {"answer": {"report", "table", "loads", "notes", "warnings", "target",
    // "retry", "heat"}}, an error, or {"refused", "option"} when no day
    // counts. The report stays for the downloads and the cells.
    std::string Finish();

    // {"csv": the command line's bytes, newlines included, "name": the file
    // name to offer}; with local, for a spreadsheet set to the separator.
    std::string Download(BusyHourDownload which, bool local) const;

    // {"text": the sentence a cell of the heat map reads out}.
    std::string Cell(int day, int quarter) const;

    // Drops the reading, its report and the options.
    void Reset();

private:
    std::string Failed(const CallLogError& error);

    BusyHourTexts texts_;
    char separator_ = '.';
    std::optional<BusyHourRequest> request_;
    std::unique_ptr<CallLogReader> reader_;
    bool inFile_ = false;
    std::optional<BusyHourReport> report_;
};

} // namespace trunkwise::page
