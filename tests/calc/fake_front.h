/*
 * Overrides the CalculationFront calls so a test can run a request and then inspect what it did.
 * Each override appends to one shared log, so reads, writes and messages keep their relative
 * order. Written texts replace the starting ones, and later reads return them.
 */
#pragma once

// A front end for requests without a window: three field texts, the choice
// of unknown, and a log of every operation the request asks for, in order.

#include "calc/calculation.h"

#include <array>
#include <string>
#include <vector>

namespace trunkwise::testing {

// Lines leaves the switch by break, so the final return also covers a value outside the
// enumeration.
inline const char* FieldName(Quantity field) {
    switch (field) {
    case Quantity::Erlang:
        return "Erlang";
    case Quantity::Blocking:
        return "Blocking";
    case Quantity::Lines:
        break;
    }
    return "Lines";
}

class FakeFront final : public CalculationFront {
public:
    FakeFront(Quantity unknown, std::string erlang, std::string blocking, std::string lines)
        : unknown_(unknown)
        , texts_{std::move(erlang), std::move(blocking), std::move(lines)} {}

    // With Lines as the unknown, this and IsBlockingChecked both answer false.
    bool IsErlangChecked() const override {
        log_.push_back("ask Erlang");
        return unknown_ == Quantity::Erlang;
    }
    bool IsBlockingChecked() const override {
        log_.push_back("ask Blocking");
        return unknown_ == Quantity::Blocking;
    }
    std::string FieldText(Quantity field) const override {
        log_.push_back(std::string("read ") + FieldName(field));
        return texts_[Index(field)];
    }
    // Writing "0.01" to Blocking logs "write Blocking 0.01".
    void SetFieldText(Quantity field, const std::string& text) override {
        log_.push_back(std::string("write ") + FieldName(field) + " " + text);
        texts_[Index(field)] = text;
    }
    void ShowMessage(const std::string& text) override {
        log_.push_back("message " + text);
        messages_.push_back(text);
    }

    // These accessors add no log entry, so checking results leaves the recorded sequence
    // unchanged.
    const std::string& Text(Quantity field) const { return texts_[Index(field)]; }
    const std::array<std::string, 3>& Texts() const { return texts_; }
    const std::vector<std::string>& Messages() const { return messages_; }
    const std::vector<std::string>& Log() const { return log_; }

private:
    static std::size_t Index(Quantity field) { return static_cast<std::size_t>(field); }

    Quantity unknown_;
    std::array<std::string, 3> texts_;
    std::vector<std::string> messages_;
    // Mutable because the const questions and reads are logged too.
    mutable std::vector<std::string> log_;
};

} // namespace trunkwise::testing
