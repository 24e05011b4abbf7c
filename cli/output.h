#pragma once

// Writing to the command line's output: a failed write is an error of its
// own (exit code 4), never a silent loss, so every write is flushed and checked.

#include <iosfwd>
#include <stdexcept>

namespace trunkwise {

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

} // namespace trunkwise
