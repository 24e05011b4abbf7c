#pragma once

// The lines, blocking and traffic subcommands: the subcommand names the
// unknown quantity and the options carry the two known field texts. By
// default the planner (planner.h) answers, beyond the window's limits; with
// --window the core's TextFront runs the very code the window runs, with
// three texts instead of three edit fields. The traffic may also come from
// calls and their holding time, or from CCS (call_traffic.h).

#include "cli/subcommand.h"

#include <string>
#include <vector>

namespace trunkwise {

// One subcommand for each quantity the window can find.
std::vector<Subcommand> RequestCommands();

// The two rules the requests answer by, as the program's help lists them.
std::string RequestRulesText();

} // namespace trunkwise
