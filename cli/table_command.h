#pragma once

// The table subcommand of the command line: prints the core's table request
// (table_request.h) as aligned text in the user's locale or as CSV, each row
// written and flushed as soon as it is known, with a count of rows on a
// terminal for a table that takes a while.

#include "calc/tables/table_request.h"

#include <iosfwd>

namespace trunkwise {

// Prints the table to out and returns 0, or the refusal, with the option's
// name, to err and the refused-value exit code. A failed write throws
// OutputFailure.
int RunTable(const TableOptions& options, bool csv, std::ostream& out, std::ostream& err);

} // namespace trunkwise
