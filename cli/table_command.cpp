#include "cli/table_command.h"

#include "calc/erlang_table.h"
#include "calc/exceptions.h"
#include "calc/number_text.h"
#include "cli/command_line.h"
#include "cli/quoted_text.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace trunkwise {

namespace {

namespace limits = table_limits;

constexpr int FewestDecimals = 3;
constexpr int MostDecimals = 6;

// CSV is for programs: always a point, whatever the user's locale.
const TFormatSettings CsvSettings{'.'};

// A value the table cannot answer for; the text names the option and the range.
class ValueRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// value in plain decimals, with as few digits as read back to the same double:
// "0.000001", never "1E-06". value is positive and finite.
std::string PlainDecimal(double value, char separator = '.') {
    char scientific[32];
    for (int precision = 0;; ++precision) {
        std::snprintf(scientific, sizeof scientific, "%.*e", precision, value);
        if (std::strtod(scientific, nullptr) == value || precision == 16)
            break;
    }
    std::string digits;
    const char* cursor = scientific;
    for (; *cursor != 'e'; ++cursor)
        if (*cursor >= '0' && *cursor <= '9')
            digits += *cursor;
    const int exponent = std::atoi(cursor + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    // The decimal point goes after exponent + 1 digits.
    const int point = exponent + 1;
    if (point <= 0)
        return std::string("0") + separator + std::string(static_cast<std::size_t>(-point), '0') +
               digits;
    if (static_cast<std::size_t>(point) >= digits.size())
        return digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    return digits.substr(0, static_cast<std::size_t>(point)) + separator +
           digits.substr(static_cast<std::size_t>(point));
}

std::string Refusal(const char* option, const std::string& text, const std::string& why) {
    return std::string(option) + ": " + QuotedText(text) + " " + why;
}

double ReadNumber(const std::string& text, const char* option) {
    try {
        const Extended value = StrToFloat(text);
        if (std::isfinite(static_cast<double>(value)))
            return static_cast<double>(value);
    } catch (const EConvertError&) {
    } catch (const EMathError&) {
    }
    throw ValueRefused(Refusal(option, text, "is not a number"));
}

// low and high are the doubles nearest the bounds as written, so typing a
// bound itself is accepted.
double ReadInRange(const std::string& text, const char* option, double low, double high,
                   const std::string& accepted) {
    const double value = ReadNumber(text, option);
    if (!(value >= low && value <= high))
        throw ValueRefused(Refusal(option, text, "is outside the accepted " + accepted));
    return value;
}

double ReadTarget(const std::string& text) {
    return ReadInRange(text, "--blocking", limits::LowestTarget, limits::HighestTarget,
                       "targets, " + PlainDecimal(limits::LowestTarget) + " to " +
                           PlainDecimal(limits::HighestTarget));
}

int ReadLineCount(const std::string& text, const std::string& range) {
    const double value = ReadNumber(text, "--lines");
    if (value < 1 || value > limits::MostLines || value != std::floor(value))
        throw ValueRefused(Refusal("--lines", range,
                                   "is outside the accepted line counts, whole numbers from 1 "
                                   "to " +
                                       std::to_string(limits::MostLines)));
    return static_cast<int>(value);
}

struct LineRange {
    int first;
    int last;
};

LineRange ReadLineRange(const std::string& text) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos) {
        const int lines = ReadLineCount(text, text);
        return {lines, lines};
    }
    if (dash == 0)
        throw ValueRefused(Refusal("--lines", text, "has no line count before the \"-\""));
    if (dash + 1 == text.size())
        throw ValueRefused(Refusal("--lines", text, "has no line count after the \"-\""));
    const LineRange range{ReadLineCount(text.substr(0, dash), text),
                          ReadLineCount(text.substr(dash + 1), text)};
    if (range.first > range.last)
        throw ValueRefused(Refusal("--lines", text, "is empty: its first count is above its last"));
    return range;
}

// Enough decimals to show every grid value of the step, and never fewer than
// the window's three; none when six do not.
std::optional<int> DecimalsFor(double step) {
    for (int decimals = FewestDecimals; decimals <= MostDecimals; ++decimals) {
        const double scaled = step * std::pow(10.0, decimals);
        // The step was read from decimal text, so within a rounding of the
        // double it is a whole number of units of its last decimal.
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            return decimals;
    }
    return std::nullopt;
}

// The grid starts at the double nearest the step and adds the step as read,
// in extended, as the window's grid does with 0.05. A step finer than the
// printed decimals would print cells rounded up past the exact answer, so it
// is refused.
struct Step {
    GridSpacing spacing;
    int decimals;
};

Step ReadStep(const std::string& text) {
    const double step = ReadInRange(text, "--step", limits::FinestStep, limits::CoarsestStep,
                                    "steps, " + PlainDecimal(limits::FinestStep) + " to " +
                                        PlainDecimal(limits::CoarsestStep) + " erlangs");
    const std::optional<int> decimals = DecimalsFor(step);
    if (!decimals)
        throw ValueRefused(Refusal("--step", text,
                                   "has more than six decimals; the accepted steps are whole "
                                   "millionths of an erlang, " +
                                       PlainDecimal(limits::FinestStep) + " to " +
                                       PlainDecimal(limits::CoarsestStep)));
    return {{step, StrToFloat(text)}, *decimals};
}

// The finest step is also bounded by the rows and targets together.
void CheckStepReach(const std::string& text, double step, int lastLines,
                    const std::vector<double>& targets) {
    const double highest = *std::max_element(targets.begin(), targets.end());
    const double finest = FinestStepFor(lastLines, highest);
    if (step < finest)
        throw ValueRefused(Refusal("--step", text,
                                   "is too fine for targets up to " + PlainDecimal(highest) +
                                       " on up to " + std::to_string(lastLines) +
                                       " lines; there the accepted steps start at " +
                                       PlainDecimal(finest)));
}

using Row = std::vector<std::string>;

// A one-line count of rows done on a terminal, once a table has taken more
// than a second; never where the output goes to a file or a program. Each
// row written wipes it first, so it always stands below the rows.
class Progress {
public:
    Progress(bool wanted, std::ostream& err)
        : wanted_(wanted && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        , err_(err)
        , start_(std::chrono::steady_clock::now()) {}
    ~Progress() { Wipe(); }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Wipe() {
        if (shown_)
            err_ << "\r\033[K" << std::flush;
        shown_ = false;
    }

    void Show(std::size_t done, std::size_t total) {
        using namespace std::chrono_literals;
        if (!wanted_ || done == total || std::chrono::steady_clock::now() - start_ < 1s)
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

// Writes rows as they come: CSV, or aligned in widths fixed from the start.
class RowWriter {
public:
    RowWriter(std::ostream& out, std::ostream& err, bool csv, std::size_t total)
        : out_(out)
        , csv_(csv)
        , total_(total)
        , progress_(!csv, err) {}

    // The widest text of each column, known before the rows are.
    void FitColumns(const Row& widest) {
        widths_.resize(std::max(widths_.size(), widest.size()), 0);
        for (std::size_t column = 0; column < widest.size(); ++column)
            widths_[column] = std::max(widths_[column], widest[column].size());
    }

    void WriteHeader(const Row& header) {
        FitColumns(header);
        Write(header);
    }

    void WriteRow(const Row& row) {
        progress_.Wipe();
        Write(row);
        progress_.Show(++done_, total_);
    }

private:
    void Write(const Row& row) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (csv_)
                line += column == 0 ? "" : ",";
            else {
                line += column == 0 ? "" : "  ";
                line += std::string(widths_[column] - std::min(widths_[column], row[column].size()),
                                    ' ');
            }
            line += row[column];
        }
        out_ << line << '\n';
        FlushOrThrow(out_);
    }

    std::ostream& out_;
    bool csv_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::vector<std::size_t> widths_;
    Progress progress_;
};

struct Columns {
    std::vector<double> targets;
    Row header;
};

Columns ReadColumns(const TableOptions& options, const char* rowTitle,
                    const TFormatSettings& settings) {
    Columns columns{{}, {rowTitle}};
    for (const std::string& text : options.blocking) {
        columns.targets.push_back(ReadTarget(text));
        columns.header.push_back(PlainDecimal(columns.targets.back(), settings.DecimalSeparator));
    }
    return columns;
}

void PrintTrafficTable(const TableOptions& options, const TFormatSettings& settings,
                       std::ostream& out, std::ostream& err) {
    const LineRange range = ReadLineRange(options.lines);
    const Step step = ReadStep(options.step);
    const GridSpacing& spacing = step.spacing;
    const Columns columns = ReadColumns(options, "lines", settings);
    CheckStepReach(options.step, spacing.start, range.last, columns.targets);
    const int decimals = step.decimals;

    int lines = range.first;
    const auto rowText = [&](const std::vector<Extended>& cells) {
        Row row{std::to_string(lines)};
        // Where even the first grid value reaches the target, the cell is the
        // start less the step, which the step's rounding can leave a hair below
        // zero; no traffic is negative, so it prints as 0, never as "-0.000".
        for (Extended traffic : cells)
            row.push_back(FloatToStrF(std::max(traffic, Extended(0)), decimals, settings));
        return row;
    };
    RowWriter writer(out, err, options.csv, static_cast<std::size_t>(range.last - range.first + 1));
    if (!options.csv) {
        // More lines carry more traffic: the last row is the widest.
        lines = range.last;
        TrafficTable(
            range.last, range.last, columns.targets, spacing,
            [&](const std::vector<Extended>& cells) { writer.FitColumns(rowText(cells)); });
        lines = range.first;
    }
    writer.WriteHeader(columns.header);
    TrafficTable(range.first, range.last, columns.targets, spacing,
                 [&](const std::vector<Extended>& cells) {
                     writer.WriteRow(rowText(cells));
                     ++lines;
                 });
}

void PrintLinesTable(const TableOptions& options, const TFormatSettings& settings,
                     std::ostream& out, std::ostream& err) {
    std::vector<double> traffics;
    for (const std::string& text : options.linesFor)
        traffics.push_back(ReadInRange(
            text, "--lines-for", std::numeric_limits<double>::denorm_min(), limits::MostTraffic,
            "traffic, above 0 and up to " + PlainDecimal(limits::MostTraffic) + " erlangs"));
    const Columns columns = ReadColumns(options, "erlangs", settings);

    std::size_t row = 0;
    const auto rowText = [&](const std::vector<int>& cells) {
        Row text{PlainDecimal(traffics[row], settings.DecimalSeparator)};
        for (int lines : cells)
            text.push_back(std::to_string(lines));
        return text;
    };
    RowWriter writer(out, err, options.csv, traffics.size());
    if (!options.csv) {
        // More traffic needs more lines: the largest traffic's row is the widest.
        row = static_cast<std::size_t>(std::max_element(traffics.begin(), traffics.end()) -
                                       traffics.begin());
        LinesTable({traffics[row]}, columns.targets,
                   [&](const std::vector<int>& cells) { writer.FitColumns(rowText(cells)); });
        for (row = 0; row < traffics.size(); ++row)
            writer.FitColumns({PlainDecimal(traffics[row], settings.DecimalSeparator)});
        row = 0;
    }
    writer.WriteHeader(columns.header);
    LinesTable(traffics, columns.targets, [&](const std::vector<int>& cells) {
        writer.WriteRow(rowText(cells));
        ++row;
    });
}

} // namespace

int RunTable(const TableOptions& options, std::ostream& out, std::ostream& err) {
    const TFormatSettings& settings = options.csv ? CsvSettings : DefaultFormatSettings();
    try {
        if (options.linesFor.empty())
            PrintTrafficTable(options, settings, out, err);
        else
            PrintLinesTable(options, settings, out, err);
    } catch (const ValueRefused& refusal) {
        err << "trunkwise-cli table: " << refusal.what() << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

} // namespace trunkwise
