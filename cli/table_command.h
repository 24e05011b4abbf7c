#pragma once

// The table subcommand of the command line: prints the core's table request
// (table_request.h) as aligned text in the user's locale or as CSV, each row
// written and flushed as soon as it is known, with a count of rows on a
// terminal for a table that takes a while.

#include "calc/tables/table_request.h"

#include <chrono>
#include <iosfwd>

namespace trunkwise {

// Prints the table to out and returns 0, or the refusal, with the option's
// name, to err and the refused-value exit code. A failed write throws
// OutputFailure. The count of rows appears on err once the table has taken
// progressDelay, when the process's stdout and stderr are both terminals; a
// test that has no table slow enough passes zero.
int RunTable(const TableOptions& options, bool csv, std::ostream& out, std::ostream& err,
             std::chrono::steady_clock::duration progressDelay = std::chrono::seconds(1));

} // namespace trunkwise
