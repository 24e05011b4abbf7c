#pragma once

// Runs a program as a child process the way a shell user would, and hands
// back its exit code and what it wrote to each output stream separately, so
// end-to-end tests can tell an answer on stdout from a complaint on stderr.

#include <cstddef>
#include <string>
#include <vector>

namespace trunkwise::testing {

struct ChildResult {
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

// Reads two descriptors until each reports its end (end of file, or an
// error such as a pseudo-terminal's EIO once no process holds its other
// side), appending what each gave to its text.
void ReadUntilBothClose(int first, std::string& firstText, int second, std::string& secondText);

struct FirstLines {
    std::vector<std::string> lines;
    // Whether the child had not yet ended when the last of them arrived.
    bool stillRunning = false;
    // How the child ended once the reader went away, as ChildResult counts it.
    int exitCode = 0;
    std::string err;
};

// Reads the child's first wanted lines of stdout, then closes the pipe, as
// "| head -n wanted" does, and waits for the child to end. The pipe holds a
// mebibyte, so that a child is never kept running by a reader that has not
// yet read: if it is still running, it is still at work.
FirstLines ReadFirstLines(const std::string& program, const std::vector<std::string>& arguments,
                          std::size_t wanted);

} // namespace trunkwise::testing
