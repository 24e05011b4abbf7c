#pragma once

// Runs a program as a child process the way a shell user would, and hands
// back its exit code and what it wrote to each output stream separately, so
// end-to-end tests can tell an answer on stdout from a complaint on stderr.

#include <cstddef>
#include <string>
#include <vector>

namespace trunkwise::testing {

struct ChildResult {
    // The child's processor time, user and system, in seconds.
    double cpuSeconds = 0;
    // The exit status, or minus the signal number if a signal ended the child.
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Where the child's stdout goes: a pipe the result collects, a device that
// is always full, or nowhere, the descriptor closed as by ">&-".
enum class ChildStdout { Collected, Full, Closed };

// The child inherits the environment except for the locale variables, which
// give way to LC_ALL=locale; stdin is empty.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& locale, ChildStdout stdoutKind = ChildStdout::Collected);

struct FirstLine {
    std::string line;
    // The child's processor time, user and system, in seconds: what it did
    // before and after the reader went away.
    double cpuSeconds = 0;
    // How the child ended once the reader went away, as ChildResult counts it.
    int exitCode = 0;
    std::string err;
};

// Reads the child's first line of stdout, then closes the pipe, as "| head -1"
// does, and waits for the child to end.
FirstLine ReadFirstLine(const std::string& program, const std::vector<std::string>& arguments);

} // namespace trunkwise::testing
