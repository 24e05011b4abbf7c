#pragma once

// The command-line front end: turns one command line into one calculation
// request and its outcome into output and an exit code. The subcommand names
// the unknown quantity and the options carry the two known field texts, so
// the request runs the very code the window runs, through the core's TextFront,
// which holds three texts instead of three edit fields.

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace trunkwise {

// One rule for every subcommand: a well-formed command line whose value is
// refused ends with 1, a command line that is not well formed with 2.
namespace exit_code {
inline constexpr int Success = 0;
// A value was refused: a request's message, or a table option out of range.
inline constexpr int RequestMessage = 1;
// Unknown subcommand or option, a missing or doubled option, a stray word.
inline constexpr int BadUsage = 2;
inline constexpr int UncaughtError = 3;
// The output could not be written; a closed pipe instead ends the program
// quietly by its signal.
inline constexpr int WriteFailure = 4;
} // namespace exit_code

// A write to the output failed; cause is the errno value that says why.
class OutputFailure : public std::runtime_error {
public:
    explicit OutputFailure(int cause)
        : std::runtime_error("cannot write the output")
        , cause(cause) {}
    int cause;
};

// Flushes out and throws OutputFailure when the output did not take it all.
void FlushOrThrow(std::ostream& out);

// Runs the command line given as argc/argv, writing answers, help and version
// to out and every complaint to err; returns the process exit code. out is
// flushed before the return; when a write to it fails, errno names the cause.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trunkwise
