#pragma once

// One calculation request: which quantity is unknown, reading and checking
// the two known fields, solving with Erlang B and writing the answer. The
// request talks to its front end only through CalculationFront, so the window
// and the command line run exactly the same code.

#include "calc/numbers/extended.h"

#include <array>
#include <exception>
#include <string>

namespace trunkwise {

enum class Quantity { Erlang, Blocking, Lines };

// The two known fields of a request, in the order it reads and checks them,
// which decides whose message comes first.
constexpr std::array<Quantity, 2> KnownFields(Quantity unknown) {
    switch (unknown) {
    case Quantity::Erlang:
        return {Quantity::Lines, Quantity::Blocking};
    case Quantity::Blocking:
        return {Quantity::Erlang, Quantity::Lines};
    case Quantity::Lines:
        return {Quantity::Erlang, Quantity::Blocking};
    }
    std::terminate();
}

// The values a known field accepts, and the words its message writes them in.
// The bounds are extended constants: the doubles nearest "0.1" and "0.001" lie
// just above them and the one nearest "0.999" just below, so typing a bound
// itself is always accepted.
struct FieldRange {
    Extended lowest;
    Extended highest;
    const char* lowestText;
    const char* highestText;
};

namespace field_ranges {
inline constexpr FieldRange Traffic{0.1L, 180.0L, "0.1", "180"};
inline constexpr FieldRange Blocking{0.001L, 0.999L, "0.001", "0.999"};
// Whole numbers only.
inline constexpr FieldRange Lines{1.0L, 180.0L, "1", "180"};
} // namespace field_ranges

// What a request needs from whoever shows the three fields.
class CalculationFront {
public:
    virtual ~CalculationFront() = default;
    // The quantity the request solves for; it reads the other two.
    virtual Quantity Unknown() const = 0;
    virtual std::string FieldText(Quantity field) const = 0;
    virtual void SetFieldText(Quantity field, const std::string& text) = 0;
    // Returns once the user has dismissed the message.
    virtual void ShowMessage(const std::string& text) = 0;
};

namespace messages {
inline constexpr const char* InvalidNumber = "You must enter a valid number!";
inline constexpr const char* TrafficRange = "Busy Hour Traffic must be between 0.1 and 180.";
inline constexpr const char* BlockingRange = "Blocking rate must be between 0.001 and 0.999.";
inline constexpr const char* LinesRange = "Line count must be between 1 and 180.";
inline constexpr const char* LinesWhole = "Line count must be a whole number.";
} // namespace messages

// Whether a request would read text as field's value and find it within the
// field's range, without a message: the page keeps a text that the window
// would take when it changes to the window's mode.
bool FieldAccepts(Quantity field, const std::string& text);

// Runs one request against front. Shows at most one message, and writes no
// field after one. EOverflow from a typed value beyond the number range is
// passed out uncaught.
void DoCalculation(CalculationFront& front);

} // namespace trunkwise
