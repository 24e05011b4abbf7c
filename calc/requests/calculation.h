#pragma once

// One calculation request: which quantity is unknown, reading and checking
// the two known fields, solving with Erlang B and writing the answer. The
// request talks to its front end only through CalculationFront, so the window
// and the command line run exactly the same code.

#include <string>

namespace trunkwise {

enum class Quantity { Erlang, Blocking, Lines };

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

// Runs one request against front. Shows at most one message, and writes no
// field after one. EOverflow from a typed value beyond the number range is
// passed out uncaught.
void DoCalculation(CalculationFront& front);

} // namespace trunkwise
