/*
 * Takes the table's options from the command line to printed rows. The parser fills a shared state
 * through the pointers in the option list; the run then refuses options that exclude each other,
 * copies the given texts over the defaults and passes them to the core's request. The request
 * hands back its rows one at a time, and each is written and flushed before the next is asked for.
 * On a terminal, a count of rows is drawn below the aligned table and erased before anything else
 * is printed.
 */
#include "cli/table_command.h"

#include "calc/erlang/traffic_grid.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/tables/erlang_table.h"
#include "cli/exit_codes.h"
#include "cli/output.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace trunkwise {

namespace {

const char* OptionName(TableOption option) {
    switch (option) {
    case TableOption::Lines:
        return "--lines";
    case TableOption::LinesFor:
        return "--lines-for";
    case TableOption::Blocking:
        return "--blocking";
    case TableOption::Step:
        return "--step";
    case TableOption::Retry:
        return "--retry";
    }
    // Reached only by a value that none of the cases names.
    return "";
}

// A one-line count of rows done on a terminal, once a table has taken its
// delay; never where the output goes to a file or a program. Each row
// written wipes it first, so it always stands below the rows.
class Progress {
public:
    // The terminal test looks at the process's own descriptors, not at the stream passed as err.
    // Both must be terminals, because the count goes to one and the rows it stands below go to the
    // other. The delay runs from this construction.
    Progress(bool wanted, std::ostream& err, std::chrono::steady_clock::duration delay)
        : wanted_(wanted && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        , err_(err)
        , shownFrom_(std::chrono::steady_clock::now() + delay) {}
    // Matters when an exception cuts the table short: unwinding erases the count before a handler
    // prints its message, which then starts on a clean line.
    ~Progress() { Wipe(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // The carriage return goes back to the first column and the escape sequence erases to the end
    // of the line. Without a count on screen nothing is sent, so redirected output gets no control
    // characters.
    void Wipe() {
        if (shown_)
            err_ << "\r\033[K" << std::flush;
        shown_ = false;
    }

    void Show(std::size_t done, std::size_t total) {
        // After the last row there is nothing left to wait for, so no count is drawn that would
        // need erasing.
        if (!wanted_ || done == total || std::chrono::steady_clock::now() < shownFrom_)
            return;
        shown_ = true;
        err_ << "\rrow " << done << " of " << total << std::flush;
    }

private:
    bool wanted_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point shownFrom_;
    bool shown_ = false;
};

// Flushing with each line lets a reader see a row at once, and a failed write ends the table at
// that row instead of after all the remaining work.
void WriteLine(std::ostream& out, const std::string& line) {
    out << line << '\n';
    FlushOrThrow(out);
}

// What the parser fills, by pointer, and RunTableState reads afterwards.
struct TableState {
    SingleOption lines;
    SingleOption step;
    SingleOption retry;
    std::vector<std::string> linesFor;
    std::vector<std::string> blocking;
    bool csv = false;
    bool csvLocale = false;
};

int RunTableState(const TableState& state, std::ostream& out, std::ostream& err) {
    // The line counts are refused as soon as the option is given, even as "--lines=", whereas an
    // empty "--step=" passes the next check because it only asks for the default.
    if (!state.linesFor.empty() && state.lines.Given())
        throw UsageFault("--lines-for cannot be used with " + state.lines.name);
    if (!state.linesFor.empty() && state.step.Typed())
        throw UsageFault("--lines-for cannot be used with " + state.step.name);
    if (state.csv && state.csvLocale)
        throw UsageFault("--csv-locale cannot be used with --csv");
    TableOptions options;
    if (state.lines.Given())
        options.lines = state.lines.Value();
    if (state.step.Given())
        options.step = state.step.Value();
    if (state.retry.Given())
        options.retry = state.retry.Value();
    options.linesFor = state.linesFor;
    // Copied only when given, since an empty list would replace the default targets that
    // TableOptions starts with.
    if (!state.blocking.empty())
        options.blocking = state.blocking;
    return RunTable(options,
                    state.csv         ? TableFormat::Csv
                    : state.csvLocale ? TableFormat::LocaleCsv
                                      : TableFormat::Aligned,
                    out, err);
}

// The spacing of the traffic the window's request answers with, shortest.
std::string WindowGridStep() {
    std::array<char, 32> text{};
    // Without a precision, to_chars gives the shortest text that reads back as the same value,
    // with a point in any locale. It writes no terminating null, so the returned pointer marks the
    // end.
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), TrafficGridSpacing.start);
    return std::string(text.data(), end.ptr);
}

} // namespace

// A refusal raised while the request is built comes before the header, so out stays empty.
// Exceptions other than RequestRefused, such as a failed write, pass through to the caller.
int RunTable(const TableOptions& options, TableFormat format, std::ostream& out, std::ostream& err,
             std::chrono::steady_clock::duration progressDelay) {
    const char typed = DefaultFormatSettings().DecimalSeparator;
    const bool csv = format != TableFormat::Aligned;
    try {
        // CSV rows are made with the point; a spreadsheet's take the locale's
        // as they are written.
        const TableRequest request(options, typed, csv ? '.' : typed);
        Progress progress(!csv, err, progressDelay);
        if (csv) {
            const char decimals = format == TableFormat::LocaleCsv ? typed : '.';
            WriteLine(out, CsvLine(request.Header(), decimals));
            request.Rows([&](const TableRow& row) { WriteLine(out, CsvLine(row, decimals)); });
            return exit_code::Success;
        }
        // The widths must be known before the header is written, because lines already printed
        // cannot be realigned when a wider cell turns up later.
        const std::vector<std::size_t> widths = request.ColumnWidths();
        WriteLine(out, AlignedLine(request.Header(), widths));
        std::size_t done = 0;
        request.Rows([&](const TableRow& row) {
            // The order matters: the old count is erased, the row takes its line, and the new
            // count is drawn beneath it.
            progress.Wipe();
            WriteLine(out, AlignedLine(row, widths));
            progress.Show(++done, request.RowCount());
        });
    } catch (const RequestRefused& refused) {
        // The refusal carries the option it concerns, so the message reads like "trunkwise-cli:
        // --step: " followed by the reason.
        Complain(err) << OptionName(refused.FieldOf<TableOption>()) << ": " << refused.Reason()
                      << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

Subcommand TableCommand() {
    Subcommand subcommand;
    subcommand.name = "table";
    subcommand.description = "Print an Erlang B table: the traffic each line count carries at each "
                             "blocking target, or with --lines-for the lines each traffic needs";
    // The option list holds plain pointers into this state, and the run function's copy of the
    // shared pointer keeps it alive after this function returns. Copies of the subcommand share
    // the one state.
    auto state = std::make_shared<TableState>();
    using namespace table_limits;
    // The help takes these defaults from the same type the run starts from, so the two agree.
    const TableOptions defaults;
    AddSingle(subcommand, state->lines, "--lines",
              "Line counts of the rows, FIRST-LAST, every STEP-th count with FIRST-LAST/STEP, or "
              "one count, 1 to " +
                  std::to_string(MostLines) + " (default: " + defaults.lines + ")",
              "RANGE");
    AddSingle(subcommand, state->step, "--step",
              "Traffic grid step in erlangs, " + StepText(FinestStepUnits) + " to " +
                  StepText(CoarsestStepUnits) + "; the window's is " + WindowGridStep() +
                  " (default: " + StepText(DefaultStepUnits) + ")",
              "ERLANGS");
    AddList(subcommand, state->linesFor, "--lines-for",
            std::string("Traffic values of the rows of the reverse table, in "
                        "erlangs, above 0 and up to ") +
                MostTraffic + ", or ranges FIRST-LAST/STEP such as 10-200/10",
            "ERLANGS");
    AddList(subcommand, state->blocking, "--blocking",
            std::string("Blocking targets of the columns, each from ") + LowestTarget + " to " +
                HighestTarget + " (default: " + Joined(defaults.blocking) + ")",
            "TARGET");
    AddSingle(subcommand, state->retry, "--retry",
              RetryDescription() +
                  ": the cells are the fresh traffic, or the lines for it, at the blocking per "
                  "attempt, and the header says so (default: " +
                  LeastRetry + ")",
              "SHARE");
    AddFlag(subcommand, state->csv, "--csv",
            "Comma-separated values with a header row, always with a point");
    AddFlag(subcommand, state->csvLocale, "--csv-locale",
            "Values with a header row for a spreadsheet set to the locale: under "
            "a decimal comma, semicolons between fields and decimal commas; "
            "elsewhere the same as --csv");
    subcommand.synopsis = " [--lines RANGE | --lines-for ERLANGS...] [--blocking TARGET...] "
                          "[--step ERLANGS] [--retry SHARE] [--csv | --csv-locale]";
    // The state is read when the run is called, not here, where the parser has not filled it yet.
    subcommand.run = [state](std::ostream& out, std::ostream& err) {
        return RunTableState(*state, out, err);
    };
    return subcommand;
}

} // namespace trunkwise
