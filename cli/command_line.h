#pragma once

// The command-line front end: turns one command line into one of the core's
// requests and its outcome into output and an exit code. Each subcommand, its
// options, synopsis and run, lives in its own file (request_command.h for
// lines, blocking and traffic, table_command.h, bandwidth_command.h); this
// dispatcher parses, checks the words, prints the help and reports usage
// faults for them all.

#include <iosfwd>

namespace trunkwise {

// Runs the command line given as argc/argv, writing answers, help and version
// to out and every complaint to err; returns the process exit code. out is
// flushed before the return; when a write to it fails, errno names the cause.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trunkwise
