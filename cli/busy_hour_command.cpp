/*
 * Reads call logs into one report and prints it as text, JSON or CSV. BusyHourCommand ties the
 * options to a shared state, which its stored closure passes to RunBusyHourState. That function
 * rejects contradictory flags, builds the request from the option texts, feeds the files in turn
 * to a single reader through ReadLog, and only then writes warnings to err and the chosen output
 * to out. Refused options and log errors end as a message and an exit code, while usage faults
 * pass on to the caller.
 */
#include "cli/busy_hour_command.h"

#include "calc/calls/call_log.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/requests/busy_hour.h"
#include "calc/requests/busy_hour_text.h"
#include "calc/requests/planner.h"
#include "cli/exit_codes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace trunkwise {

namespace {

// Adds the dashes to the core's bare name, for the registration and for the refusal messages
// alike.
std::string OptionName(BusyHourOption option) {
    return "--" + std::string(BusyHourOptionName(option));
}

// What the messages and the report call standard input.
constexpr const char* StandardInput = "(standard input)";

// The read buffer: large enough that a read costs little beside the parsing.
constexpr std::size_t ReadBytes = std::size_t(1) << 20;

// Lets unique_ptr close the file on every way out of ReadLog, exceptions included. unique_ptr does
// not call its deleter on a null pointer, so a failed fopen never reaches fclose.
struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Passes one file to the reader in chunks, between BeginFile and EndFile. Chunks end wherever the
// buffer is full, so a row may be split across two Feed calls. The buffer belongs to the caller
// and is reused for the next file; it must not be empty, as fread would then return 0 at once and
// the file would seem to have no content.
void ReadLog(CallLogReader& reader, const std::string& path, std::vector<char>& buffer) {
    // A file that is really called "-" can still be read by giving it as "./-".
    const bool standardInput = path == "-";
    const std::string name = standardInput ? StandardInput : path;
    std::unique_ptr<std::FILE, CloseFile> opened;
    // Standard input is used but not owned: opened stays empty for it, so it is not closed on
    // return.
    std::FILE* file = stdin;
    if (!standardInput) {
        // Binary mode hands the bytes on unchanged, which compressed logs depend on.
        opened.reset(std::fopen(path.c_str(), "rb"));
        if (!opened)
            throw CallLogError(name, 0, std::strerror(errno));
        file = opened.get();
    }
    reader.BeginFile(name);
    // fread returns 0 at the end of the file and on an error alike, so the loop cannot tell them
    // apart and ferror decides afterwards. EndFile is reached only when the file was read without
    // an error.
    while (const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file))
        reader.Feed(std::string_view(buffer.data(), read));
    if (std::ferror(file))
        throw CallLogError(name, 0, std::strerror(errno));
    reader.EndFile();
}

// Warnings go to err, so JSON or CSV redirected from out stays free of them.
void WriteWarnings(const BusyHourText& text, std::ostream& err) {
    for (const std::string& warning : text.warnings)
        Complain(err) << "warning: " << warning << '\n';
}

// Columns two spaces apart, the first three on the left, the rest on the right.
std::string TableText(const std::vector<std::vector<std::string>>& rows) {
    // The first row sets the number of columns: rows must hold at least one row, and no later row
    // may have more cells than the first.
    std::vector<std::size_t> widths(rows.front().size(), 0);
    for (const auto& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Cannot go below zero, since the first pass made each width the largest size in its
            // column. In a column 5 wide, "12" gets three spaces, after it in the first three
            // columns and before it in the others.
            const std::string pad(widths[column] - row[column].size(), ' ');
            line += (column > 0 ? "  " : "") + (column < 3 ? row[column] + pad : pad + row[column]);
        }
        // Drops the padding that a left-aligned last cell leaves. For a line of spaces alone the
        // search gives npos, which wraps to 0 when 1 is added, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    return text;
}

void WriteReport(const BusyHourText& text, std::ostream& out) {
    for (const BusyHourLine& line : text.lines)
        out << line.label << ": " << line.text << '\n';
    // The header goes in as the first row, so it is measured together with the data, and TableText
    // has a row even when the report has none.
    std::vector<std::vector<std::string>> table{text.header};
    table.insert(table.end(), text.rows.begin(), text.rows.end());
    out << '\n' << TableText(table) << '\n';
    for (const std::string& note : text.notes)
        out << note << '\n';
}

// Holds the options as typed; their texts are not interpreted until BusyHourRequest is built from
// them.
struct BusyHourState {
    std::vector<std::string> files;
    SingleOption format;
    SingleOption columns;
    SingleOption trunkSide;
    SingleOption shift;
    SingleOption from;
    SingleOption to;
    SingleOption days;
    SingleOption highDays;
    SingleOption normalDays;
    SingleOption blocking;
    SingleOption retry;
    SingleOption blocked;
    std::vector<std::string> match;
    std::vector<std::string> exclude;
    bool skipBad = false;
    bool json = false;
    bool quarterHours = false;
    bool daily = false;
    bool csvLocale = false;
};

int RunBusyHourState(const BusyHourState& state, std::ostream& out, std::ostream& err) {
    if (state.files.empty())
        throw UsageFault("FILE is missing");
    // Counts the chosen output forms: --json with --daily makes 2 and is refused, while 0 means
    // the plain report. Like the other usage checks it runs before any log is opened.
    const int outputs = int(state.json) + int(state.quarterHours) + int(state.daily);
    if (outputs > 1)
        throw UsageFault("one of --json, --quarter-hours and --daily at a time");
    // The flag changes nothing but the CSV separator, so without a CSV output it is refused rather
    // than silently ignored.
    if (state.csvLocale && !state.quarterHours && !state.daily)
        throw UsageFault("--csv-locale needs --quarter-hours or --daily");
    BusyHourTexts texts;
    // Leaves the default in texts alone when the option was not given.
    const auto take = [](const SingleOption& option, std::string& text) {
        if (option.Given())
            text = option.Value();
    };
    take(state.format, texts.format);
    if (state.columns.Given())
        texts.columns = {state.columns.Value()};
    take(state.trunkSide, texts.trunkSide);
    take(state.shift, texts.shift);
    take(state.from, texts.from);
    take(state.to, texts.to);
    take(state.days, texts.days);
    take(state.highDays, texts.highDays);
    take(state.normalDays, texts.normalDays);
    take(state.blocking, texts.blocking);
    take(state.retry, texts.retry);
    take(state.blocked, texts.blocked);
    texts.match = state.match;
    texts.exclude = state.exclude;
    texts.skipBad = state.skipBad;
    // One separator serves both the reading of the option texts and the wording of the report, so
    // numbers are typed the way they are printed.
    const char separator = DefaultFormatSettings().DecimalSeparator;
    try {
        // Built before the reader, so an option refused here is reported without reading a log
        // that may be long.
        const BusyHourRequest request(texts, separator);
        // A single reader takes all the files before Finish, which is what lets rotated logs count
        // together in one report. The files are fed in the order given.
        CallLogReader reader(request.LogOptions());
        std::vector<char> buffer(ReadBytes);
        for (const std::string& file : state.files)
            ReadLog(reader, file, buffer);
        // Nothing has been written to out up to here, so a file that fails to open or a row that
        // stops the reading leaves no partial output.
        const BusyHourReport report = request.Report(reader.Finish());
        const BusyHourText text = BusyHourTextOf(report, separator);
        // The text form is built whichever output was chosen, because the warnings come from it.
        WriteWarnings(text, err);
        // The CSV writers hand over one line at a time, and its line end is added here.
        const auto line = [&out](const std::string& text) {
            out << text << '\n';
        };
        // CSV keeps the decimal point under every locale unless --csv-locale asks otherwise, so by
        // default the same logs give the same file on differently set machines.
        const char csvSeparator = state.csvLocale ? separator : '.';
        if (state.json)
            out << BusyHourJson(report);
        else if (state.quarterHours)
            WriteQuarterHours(report, csvSeparator, line);
        else if (state.daily)
            WriteDailyPeaks(report, csvSeparator, line);
        else
            WriteReport(text, out);
    } catch (const RequestRefused& refused) {
        Complain(err) << OptionName(refused.FieldOf<BusyHourOption>()) << ": " << refused.Reason()
                      << '\n';
        return exit_code::RequestMessage;
    } catch (const CallLogError& error) {
        // The hint about --format is added only when the error says the layout is unknown; for
        // other errors it would mislead.
        Complain(err) << error.what() << (error.LayoutUnknown() ? "; name one with --format" : "")
                      << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

} // namespace

Subcommand BusyHourCommand() {
    Subcommand subcommand;
    subcommand.name = "busy-hour";
    subcommand.description =
        "Read call logs and print their busy hour (four consecutive quarter hours, ITU-T E.500), "
        "its offered traffic (E.501) and the lines it needs";
    // Shared with the closure at the end, so the members registered below still exist when the
    // options are parsed and the command runs.
    auto state = std::make_shared<BusyHourState>();
    // The same type that RunBusyHourState starts from, so the defaults quoted from it in the help
    // are those that apply when an option is left out.
    const BusyHourTexts defaults;
    using namespace busy_hour_limits;
    AddOperands(subcommand, state->files, "FILE",
                "Call logs, rotated logs together, or the sums of --quarter-hours; - for "
                "standard input; gzip-compressed as they are");
    AddSingle(subcommand, state->format, OptionName(BusyHourOption::Format),
              "The logs' layout: " + AcceptedLogFormats() + " (default: " + defaults.format + ")",
              "FORMAT");
    AddSingle(subcommand, state->columns, OptionName(BusyHourOption::Columns),
              "A csv log's columns as start=NAME,end=NAME,duration=NAME,id=NAME,blocked=NAME; "
              "or the fields of an Asterisk log configured otherwise, in order",
              "LIST");
    AddSingle(subcommand, state->trunkSide, OptionName(BusyHourOption::TrunkSide),
              "The trunk's channel in an Asterisk log, " + AcceptedTrunkSides() +
                  ": channel for calls coming in, dstchannel for calls going out (default: " +
                  defaults.trunkSide + ")",
              "SIDE");
    AddSingle(subcommand, state->shift, OptionName(BusyHourOption::Shift),
              "Add +HH:MM or -HH:MM to every time first, such as +08:00 for a log in UTC at a "
              "site at UTC+8",
              "OFFSET");
    AddSingle(subcommand, state->from, OptionName(BusyHourOption::From),
              "The period's first day, YYYY-MM-DD (default: the day of the earliest call)", "DATE");
    AddSingle(subcommand, state->to, OptionName(BusyHourOption::To),
              "The period's last day, YYYY-MM-DD (default: the day of the latest end)", "DATE");
    AddSingle(subcommand, state->days, OptionName(BusyHourOption::Days),
              "The days of the period that count: " + AcceptedCountedDays() +
                  " (default: " + defaults.days + ")",
              "WHICH");
    AddSingle(subcommand, state->highDays, OptionName(BusyHourOption::HighDays),
              "The high load is the mean of this many busiest days, 1 to " +
                  std::to_string(MostDays) + " (default: " + defaults.highDays + ")",
              "N");
    AddSingle(subcommand, state->normalDays, OptionName(BusyHourOption::NormalDays),
              "The normal load is the mean of this many busiest days, 1 to " +
                  std::to_string(MostDays) + " (default: " + defaults.normalDays + ")",
              "N");
    // The range is asked for with '.' and not the locale's separator, so this help text does not
    // vary with the locale.
    AddSingle(subcommand, state->blocking, OptionName(BusyHourOption::Blocking),
              "The blocking the lines are for, " + PlannerRangeText(PlannerField::Blocking, '.') +
                  " or a percentage (default: " + defaults.blocking + ")",
              "TARGET");
    // The default is spelled out here instead of being taken from defaults, so changing it there
    // does not change this text.
    AddSingle(subcommand, state->retry, OptionName(BusyHourOption::Retry),
              RetryDescription() + " (default: 0)", "SHARE");
    AddSingle(subcommand, state->blocked, OptionName(BusyHourOption::Blocked),
              "Rows whose COLUMN matches REGEX are blocked bids, as COLUMN=REGEX, in place of "
              "the layout's rule",
              "RULE");
    // Collects its values in a vector, so giving the option again adds a rule, where the options
    // above hold a single value.
    AddRepeatable(subcommand, state->match, OptionName(BusyHourOption::Match),
                  "Keep only the rows whose COLUMN matches REGEX, as COLUMN=REGEX, such as "
                  "channel=^SIP/carrier (repeatable)",
                  "RULE");
    AddRepeatable(subcommand, state->exclude, OptionName(BusyHourOption::Exclude),
                  "Leave out the rows whose COLUMN matches REGEX, as COLUMN=REGEX, such as "
                  "channel=^Local/ (repeatable)",
                  "RULE");
    AddFlag(subcommand, state->skipBad, "--skip-bad",
            "Skip rows that cannot be read and count them by reason, instead of stopping");
    AddFlag(subcommand, state->json, "--json", "The report as one JSON object");
    AddFlag(subcommand, state->quarterHours, "--quarter-hours",
            "CSV of every quarter hour of the period: date,start,seconds,erlangs,bids,blocked, "
            "which --format quarter-hours reads back");
    AddFlag(subcommand, state->daily, "--daily",
            "CSV of each day's peak hour: date,peak_start,seconds,erlangs");
    AddFlag(subcommand, state->csvLocale, "--csv-locale",
            "With --quarter-hours or --daily, for a spreadsheet set to the locale: under a "
            "decimal comma, semicolons between fields and decimal commas");
    subcommand.synopsis = " FILE... [--format FORMAT] [--columns LIST] [--trunk-side SIDE] "
                          "[--shift OFFSET] [--from DATE] [--to DATE] [--days WHICH] "
                          "[--high-days N] [--normal-days N] [--blocking TARGET] [--retry SHARE] "
                          "[--blocked RULE] [--match RULE]... [--exclude RULE]... [--skip-bad] "
                          "[--json | --quarter-hours | --daily] [--csv-locale]";
    subcommand.run = [state](std::ostream& out, std::ostream& err) {
        return RunBusyHourState(*state, out, err);
    };
    return subcommand;
}

} // namespace trunkwise
