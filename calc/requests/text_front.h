#pragma once

// A front end made of three field texts instead of a window. The command line
// runs its requests through it; the tests, the benchmark and the fuzzer run
// theirs through it too and then read what the request did: the texts it left,
// the messages it showed, and every read, write and message in order.

#include "calc/requests/calculation.h"

#include <array>
#include <string>
#include <vector>

namespace trunkwise {

class TextFront final : public CalculationFront {
public:
    // One thing the request did to the front. field is unused for a message,
    // text for a read.
    struct Event {
        enum class Kind { Read, Write, Message };
        Kind kind;
        Quantity field;
        std::string text;
    };

    // texts are the traffic, blocking and lines fields, in the order of Quantity.
    explicit TextFront(Quantity unknown, std::array<std::string, 3> texts = {});

    Quantity Unknown() const override { return unknown_; }
    std::string FieldText(Quantity field) const override;
    void SetFieldText(Quantity field, const std::string& text) override;
    void ShowMessage(const std::string& text) override;

    const std::string& Text(Quantity field) const;
    const std::array<std::string, 3>& Texts() const { return texts_; }
    const std::string& Answer() const { return Text(unknown_); }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<Event>& Events() const { return events_; }

private:
    Quantity unknown_;
    std::array<std::string, 3> texts_;
    std::vector<std::string> messages_;
    // Reading a field is part of what a request does, so a const read is
    // recorded too.
    mutable std::vector<Event> events_;
};

} // namespace trunkwise
