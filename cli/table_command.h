#pragma once

// The table subcommand of the command line: the classic Erlang B table (rows
// of line counts, columns of blocking targets, the traffic carried in each
// cell) or its reverse (rows of traffic values, the lines needed in each
// cell), as aligned text in the user's locale or as CSV. Every option is
// checked against the core's table limits before any cell is computed; the
// cells come from the core's exact table functions, and each row is written
// and flushed as soon as it is known.

#include <iosfwd>
#include <string>
#include <vector>

namespace trunkwise {

struct TableOptions {
    // FIRST-LAST, or a single count.
    std::string lines = "1-180";
    // Traffic values; when given, the reverse table is printed.
    std::vector<std::string> linesFor;
    std::vector<std::string> blocking{"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1"};
    std::string step = "0.05";
    bool csv = false;
};

// Prints the table to out and returns 0, or a complaint naming the option and
// its accepted range to err and the refused-value exit code. A failed write
// throws OutputFailure.
int RunTable(const TableOptions& options, std::ostream& out, std::ostream& err);

} // namespace trunkwise
