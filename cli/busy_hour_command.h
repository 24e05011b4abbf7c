#pragma once

// The busy-hour subcommand of the command line: reads call logs, or the
// quarter-hour sums of earlier runs, through the core's busy hour
// (busy_hour.h) and prints its report's words (busy_hour_text.h) for a
// person in the user's locale, or the JSON, or the quarter-hour or daily
// CSV; a row that cannot be read, a file that cannot be opened or an option
// refused ends it with exit code 1.

#include "cli/subcommand.h"

namespace trunkwise {

Subcommand BusyHourCommand();

} // namespace trunkwise
