#include "cli/table_command.h"

#include "calc/numbers/number_text.h"
#include "cli/exit_codes.h"
#include "cli/output.h"

#include <unistd.h>

#include <chrono>
#include <ostream>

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
    return "";
}

// A one-line count of rows done on a terminal, once a table has taken its
// delay; never where the output goes to a file or a program. Each row
// written wipes it first, so it always stands below the rows.
class Progress {
public:
    Progress(bool wanted, std::ostream& err, std::chrono::steady_clock::duration delay)
        : wanted_(wanted && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        , err_(err)
        , shownFrom_(std::chrono::steady_clock::now() + delay) {}
    ~Progress() { Wipe(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Wipe() {
        if (shown_)
            err_ << "\r\033[K" << std::flush;
        shown_ = false;
    }

    void Show(std::size_t done, std::size_t total) {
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

void WriteLine(std::ostream& out, const std::string& line) {
    out << line << '\n';
    FlushOrThrow(out);
}

} // namespace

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
        const std::vector<std::size_t> widths = request.ColumnWidths();
        WriteLine(out, AlignedLine(request.Header(), widths));
        std::size_t done = 0;
        request.Rows([&](const TableRow& row) {
            progress.Wipe();
            WriteLine(out, AlignedLine(row, widths));
            progress.Show(++done, request.RowCount());
        });
    } catch (const TableRefused& refused) {
        err << "trunkwise-cli: " << OptionName(refused.Refusal().option) << ": "
            << refused.Refusal().reason << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

} // namespace trunkwise
