#include "cli/table_command.h"

#include "calc/erlang_table.h"
#include "calc/exceptions.h"
#include "calc/number_text.h"
#include "cli/command_line.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace trunkwise {

namespace {

constexpr int MostLines = 10000;
constexpr double MostTraffic = 10000;
// Below this the grid would barely move and a search could run for hours.
constexpr double FinestStep = 0.000001;
constexpr double CoarsestStep = 1000;
constexpr int FewestDecimals = 3;
constexpr int MostDecimals = 6;

// CSV is for programs: always a point, whatever the user's locale.
const TFormatSettings CsvSettings{'.'};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double ReadNumber(const std::string& text, const char* what) {
    try {
        const Extended value = StrToFloat(text);
        if (std::isfinite(static_cast<double>(value)))
            return static_cast<double>(value);
    } catch (const EConvertError&) {
    } catch (const EMathError&) {
    }
    throw UsageError(std::string(what) + " \"" + text + "\" is not a number");
}

double ReadInRange(const std::string& text, const char* what, double low, double high,
                   const char* range) {
    const double value = ReadNumber(text, what);
    if (!(value > low && value <= high))
        throw UsageError(std::string(what) + " \"" + text + "\" must be " + range);
    return value;
}

double ReadTarget(const std::string& text) {
    const double value = ReadNumber(text, "blocking target");
    if (!(value > 0 && value < 1))
        throw UsageError("blocking target \"" + text + "\" must lie between 0 and 1, exclusive");
    return value;
}

int ReadLineCount(const std::string& text) {
    const double value = ReadNumber(text, "line count");
    if (value < 1 || value > MostLines || value != std::floor(value))
        throw UsageError("line count \"" + text + "\" must be a whole number from 1 to " +
                         std::to_string(MostLines));
    return static_cast<int>(value);
}

struct LineRange {
    int first;
    int last;
};

LineRange ReadLineRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        const int lines = ReadLineCount(text);
        return {lines, lines};
    }
    const LineRange range{ReadLineCount(text.substr(0, dash)),
                          ReadLineCount(text.substr(dash + 1))};
    if (range.first > range.last)
        throw UsageError("line range \"" + text + "\" is empty");
    return range;
}

// The grid starts at the double nearest the step and adds the step as read,
// in extended, as the window's grid does with 0.05.
GridSpacing ReadStep(const std::string& text) {
    const double step = ReadInRange(text, "step", 0, CoarsestStep, "positive and at most 1000");
    if (step < FinestStep)
        throw UsageError("step \"" + text + "\" is finer than 0.000001");
    return {step, StrToFloat(text)};
}

// Enough decimals to show every grid value of the step, and never fewer than
// the window's three.
int DecimalsFor(double step) {
    int decimals = FewestDecimals;
    while (decimals < MostDecimals) {
        const double scaled = step * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * scaled)
            break;
        ++decimals;
    }
    return decimals;
}

using Table = std::vector<std::vector<std::string>>;

void PrintCsv(const Table& table, std::ostream& out) {
    for (const auto& row : table) {
        for (std::size_t column = 0; column < row.size(); ++column)
            out << (column == 0 ? "" : ",") << row[column];
        out << '\n';
    }
}

void PrintAligned(const Table& table, std::ostream& out) {
    std::vector<std::size_t> widths(table.front().size(), 0);
    for (const auto& row : table)
        for (std::size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    for (const auto& row : table) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            line += column == 0 ? "" : "  ";
            line += std::string(widths[column] - row[column].size(), ' ') + row[column];
        }
        out << line << '\n';
    }
}

// A one-line count of rows done on a terminal, once a table has taken more
// than a second; never where the output goes to a file or a program.
class Progress {
public:
    Progress(bool wanted, std::ostream& err)
        : wanted_(wanted && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        , err_(err)
        , start_(std::chrono::steady_clock::now()) {}
    ~Progress() {
        if (shown_)
            err_ << "\r\033[K" << std::flush;
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void operator()(std::size_t done, std::size_t total) {
        using namespace std::chrono_literals;
        if (!wanted_ || std::chrono::steady_clock::now() - start_ < 1s)
            return;
        shown_ = true;
        err_ << "\rrow " << done << " of " << total << std::flush;
    }

private:
    bool wanted_;
    std::ostream& err_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

struct Columns {
    std::vector<double> targets;
    std::vector<std::string> header;
};

Columns ReadColumns(const TableOptions& options, const char* rowTitle,
                    const TFormatSettings& settings) {
    Columns columns{{}, {rowTitle}};
    for (const std::string& text : options.blocking) {
        columns.targets.push_back(ReadTarget(text));
        columns.header.push_back(FloatToStr(columns.targets.back(), settings));
    }
    return columns;
}

Table TrafficTableText(const TableOptions& options, const TFormatSettings& settings,
                       Progress& progress) {
    const LineRange range = ReadLineRange(options.lines);
    const GridSpacing spacing = ReadStep(options.step);
    const Columns columns = ReadColumns(options, "lines", settings);
    const int decimals = DecimalsFor(spacing.start);

    const auto cells =
        TrafficTable(range.first, range.last, columns.targets, spacing, std::ref(progress));
    Table table{columns.header};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        auto& line = table.emplace_back();
        line.push_back(std::to_string(range.first + static_cast<int>(row)));
        for (Extended traffic : cells[row])
            line.push_back(FloatToStrF(traffic, decimals, settings));
    }
    return table;
}

Table LinesTableText(const TableOptions& options, const TFormatSettings& settings,
                     Progress& progress) {
    std::vector<double> traffics;
    for (const std::string& text : options.linesFor)
        traffics.push_back(
            ReadInRange(text, "traffic", 0, MostTraffic, "positive and at most 10000 erlangs"));
    const Columns columns = ReadColumns(options, "erlangs", settings);

    const auto cells = LinesTable(traffics, columns.targets, std::ref(progress));
    Table table{columns.header};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        auto& line = table.emplace_back();
        line.push_back(FloatToStr(traffics[row], settings));
        for (double lines : cells[row])
            line.push_back(FloatToStr(lines, settings));
    }
    return table;
}

} // namespace

int RunTable(const TableOptions& options, std::ostream& out, std::ostream& err) {
    const TFormatSettings& settings = options.csv ? CsvSettings : DefaultFormatSettings();
    Table table;
    try {
        Progress progress(!options.csv, err);
        table = options.linesFor.empty() ? TrafficTableText(options, settings, progress)
                                         : LinesTableText(options, settings, progress);
    } catch (const UsageError& error) {
        err << "trunkwise-cli table: " << error.what() << '\n';
        return exit_code::BadUsage;
    }
    if (options.csv)
        PrintCsv(table, out);
    else
        PrintAligned(table, out);
    return exit_code::Success;
}

} // namespace trunkwise
