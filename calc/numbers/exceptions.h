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
        : std::runtime_error(message)
        , message_(message) {}
    // Kept whole: what() ends at the first NUL, and a field's text may hold one.
    const std::string& Message() const { return message_; }

private:
    std::string message_;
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
