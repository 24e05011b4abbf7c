#pragma once

// The command-line front end: turns one command line into one calculation
// request and its outcome into output and an exit code. The subcommand names
// the unknown quantity and the options carry the two known field texts, so
// the request runs the very code the window runs, through a CalculationFront
// that holds three texts instead of three edit fields.

#include "calc/calculation.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>

namespace trunkwise {

namespace exit_code {
inline constexpr int Success = 0;
inline constexpr int RequestMessage = 1;
inline constexpr int BadUsage = 2;
inline constexpr int UncaughtError = 3;
} // namespace exit_code

// Stands in for the window's fields and radio buttons: the unknown is fixed
// when the front is made, and a shown message is kept for the caller to print.
class TextFront : public CalculationFront {
public:
    explicit TextFront(Quantity unknown)
        : unknown_(unknown) {}

    bool IsErlangChecked() const override { return unknown_ == Quantity::Erlang; }
    bool IsBlockingChecked() const override { return unknown_ == Quantity::Blocking; }
    std::string FieldText(Quantity field) const override;
    void SetFieldText(Quantity field, const std::string& text) override;
    void ShowMessage(const std::string& text) override;

    std::string Answer() const { return FieldText(unknown_); }
    const std::optional<std::string>& Message() const { return message_; }

private:
    Quantity unknown_;
    std::array<std::string, 3> texts_;
    std::optional<std::string> message_;
};

// Runs the command line given as argc/argv, writing answers, help and version
// to out and every complaint to err; returns the process exit code.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

} // namespace trunkwise
