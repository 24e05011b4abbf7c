#pragma once

// A table request, as DoCalculation is a single one: the options of an Erlang
// B table exactly as the user typed them, read and checked, then the rows as
// the texts every front prints. The command line and the web page both make
// their tables here, so they refuse the same values for the same reasons and
// print the same cells. A refusal names its option's value and why; each
// front puts its own name for the option in front of it.

#include "calc/tables/erlang_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trunkwise {

// The option texts as typed, with the user's decimal separator or a point.
struct TableOptions {
    // FIRST-LAST, FIRST-LAST/STEP (every STEP-th count from FIRST, up to
    // LAST), or a single count.
    std::string lines = "1-180";
    // Traffic values; when given, the reverse table. Each text is a list
    // (ListSeparatorsText) of values and of ranges FIRST-LAST/STEP, which
    // stand for FIRST, FIRST + STEP and on up to LAST.
    std::vector<std::string> linesFor;
    // Each text a list, as those of linesFor, of targets.
    std::vector<std::string> blocking{"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1"};
    // Empty for the default, table_limits::DefaultStepUnits.
    std::string step;
    // The share of blocked callers who try again, a fraction or a
    // percentage; empty for none. Above zero, the cells are the fresh traffic
    // (or the lines for it) at the blocking per attempt (retries.h), and the
    // header's key says so: "lines (retry 0.4)", the share as typed.
    std::string retry;
};

enum class TableOption { Lines, LinesFor, Blocking, Step, Retry };

// How the values of a list are separated under the decimal separator
// separator, as a hint says it: "spaces, semicolons or commas", the commas
// only where they are no decimal separator. A percent sign after a space
// stays with the number before it ("5 %").
std::string ListSeparatorsText(char separator);

// Bounds a front sets below the table's own, so that every table it accepts
// stays quick where it runs (a page in a browser); each one left empty adds
// none, as on the command line. They are checked on the decimals the request
// has read, so "1-1e3" goes past a bound of 500 lines just as "1-1000" does.
struct TableLimits {
    std::optional<int> mostLines;
    std::optional<std::size_t> mostTrafficValues;
    // Erlangs, as a decimal literal.
    std::optional<std::string> mostTraffic;
    std::optional<std::size_t> mostTargets;
};

// A row's key (its line count or traffic) and its cells, as printed.
struct TableRow {
    std::string key;
    std::vector<std::string> cells;
};

// What a request has read: its rows, columns and how to print them.
struct TablePlan;

class TableRequest {
public:
    // Reads and checks every option before any cell is computed; throws
    // RequestRefused (refusal.h) naming its TableOption, BeyondLimits when
    // only the front's limits refuse it. typedSeparator is accepted in the
    // texts beside the point, and writes the program's own numbers in a
    // refusal; printedSeparator goes into every cell, key and header the
    // request makes.
    TableRequest(const TableOptions& options, char typedSeparator, char printedSeparator,
                 const TableLimits& limits = {});
    ~TableRequest();
    TableRequest(const TableRequest&) = delete;
    TableRequest& operator=(const TableRequest&) = delete;

    // Key "lines" or "erlangs", then the targets as typed.
    const TableRow& Header() const;
    // Whether blocked callers retry: the cells are then the fresh traffic,
    // or the lines for it, at the blocking per attempt.
    bool Retries() const;
    std::size_t RowCount() const;
    // The width of each column's widest text, the header's included. It costs
    // one row: the widest, which is the last or the largest traffic's. The
    // request keeps that row, and Rows hands it out in its place instead of
    // computing it again.
    std::vector<std::size_t> ColumnWidths() const;
    // Every row in order, each handed out as soon as it is computed.
    void Rows(const std::function<void(const TableRow&)>& row) const;

private:
    struct Widest {
        std::size_t index;
        TableRow row;
    };
    const Widest& WidestRow() const;

    std::unique_ptr<const TablePlan> plan_;
    mutable std::optional<Widest> widest_;
};

// A row printed with the point as values for a spreadsheet whose decimal
// separator is decimalSeparator: the decimals written with it, and the fields
// separated by semicolons where it is the comma, by commas elsewhere. With
// the point, it is the CSV that programs read.
std::string CsvLine(const TableRow& row, char decimalSeparator = '.');

// A row as columns right-aligned in widths two spaces apart; neither line
// ends in a newline.
std::string AlignedLine(const TableRow& row, const std::vector<std::size_t>& widths);

} // namespace trunkwise
