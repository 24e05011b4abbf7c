#pragma once

// The exit codes of trunkwise-cli, one rule for every subcommand: a
// well-formed command line whose value is refused ends with 1, a command line
// that is not well formed with 2.

#include <string>

namespace trunkwise::exit_code {

inline constexpr int Success = 0;
// A value was refused: a request's message, or a table option out of range.
inline constexpr int RequestMessage = 1;
// Unknown subcommand or option, a missing or doubled option, a stray word.
inline constexpr int BadUsage = 2;
inline constexpr int UncaughtError = 3;
// The output could not be written; a closed pipe instead ends the program
// quietly by its signal.
inline constexpr int WriteFailure = 4;

// The codes as every help ends with them, so that a new code and its words
// are written together.
inline std::string HelpNote() {
    return "Exit status: " + std::to_string(Success) + " answer printed, " +
           std::to_string(RequestMessage) + " a value was refused (the reason is printed),\n" +
           std::to_string(BadUsage) + " bad usage, " + std::to_string(UncaughtError) +
           " an error the calculation did not expect (such as an overflow),\n" +
           std::to_string(WriteFailure) + " the output could not be written.";
}

} // namespace trunkwise::exit_code
