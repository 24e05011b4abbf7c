#pragma once

// Runs a program as a child process the way a shell user would, and hands
// back its exit code and what it wrote to each output stream separately, so
// end-to-end tests can tell an answer on stdout from a complaint on stderr.

#include <string>
#include <vector>

namespace trunkwise::testing {

struct ChildResult {
    // The exit status, or minus the signal number if a signal ended the child.
    int exitCode = 0;
    std::string out;
    std::string err;
};

// The child inherits the environment except for the locale variables, which
// give way to LC_ALL=locale; stdin is empty.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& locale);

} // namespace trunkwise::testing
