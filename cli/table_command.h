#pragma once

// The table subcommand of the command line: prints the core's table request
// (table_request.h) as aligned text in the user's locale or as CSV, for
// programs or for a spreadsheet in the user's locale, each row
// written and flushed as soon as it is known, with a count of rows on a
// terminal for a table that takes a while.

#include "calc/tables/table_request.h"
#include "cli/subcommand.h"

#include <chrono>
#include <iosfwd>

namespace trunkwise {

// The table's options, from the rows' line counts or traffic to the CSV
// flags, run through RunTable.
Subcommand TableCommand();

// Aligned columns in the user's locale; CSV for programs, always with a
// point; or CSV for a spreadsheet set to the user's locale.
enum class TableFormat { Aligned, Csv, LocaleCsv };

// Prints the table to out and returns 0, or the refusal, with the option's
// name, to err and the refused-value exit code. A failed write throws
// OutputFailure. The count of rows appears on err once the table has taken
// progressDelay, when the process's stdout and stderr are both terminals; a
// test that has no table slow enough passes zero.
int RunTable(const TableOptions& options, TableFormat format, std::ostream& out, std::ostream& err,
             std::chrono::steady_clock::duration progressDelay = std::chrono::seconds(1));

} // namespace trunkwise
