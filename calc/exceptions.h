#pragma once

// The failures of the calculation core. A request catches EConvertError
// itself; everything else (EOverflow above all) travels out to whichever
// front end called it, which reports it as an unexpected error.

#include <stdexcept>
#include <string>

namespace trunkwise {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

// A result beyond the range of the format it is computed or stored in.
// Deliberately not an EConvertError: a handler for bad input must not
// swallow it.
class EOverflow : public EMathError {
public:
    EOverflow()
        : EMathError("Floating point overflow") {}
};

} // namespace trunkwise
