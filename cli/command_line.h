#pragma once

// The command-line front end: turns one command line into one calculation
// request and its outcome into output and an exit code. The subcommand names
// the unknown quantity and the options carry the two known field texts, so
// the request runs the very code the window runs, through the core's TextFront,
// which holds three texts instead of three edit fields.

#include <iosfwd>

namespace trunkwise {

// Runs the command line given as argc/argv, writing answers, help and version
// to out and every complaint to err; returns the process exit code. out is
// flushed before the return; when a write to it fails, errno names the cause.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trunkwise
