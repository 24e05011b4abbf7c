#pragma once

// The web page's main window, kept in the core so that the page holds no rule
// of its own: the checked "Unknown", the three fields' texts and states, the
// request and the stop after Cancel in the error report. The page's script
// shows this state, passes typing and presses in, and shows the box that a
// request asks for once the request has returned. A request shows at most one
// message and touches no field after it, so showing the box afterwards looks
// the same to the user as showing it from inside the request.

#include "calc/requests/form_rules.h"

#include <array>
#include <string>
#include <vector>

namespace trunkwise {

enum class Outcome { Answer, Message, Report };

class PageForm final : public FormFront, public CalculatorForm {
public:
    // Starts at first sight.
    PageForm();

    // The quantity whose radio button is checked.
    Quantity Unknown() const override { return checked_; }
    bool Stopped() const { return stopped_; }
    const std::string& Text(Quantity field) const { return fields_[Index(field)].text; }
    bool Enabled(Quantity field) const { return fields_[Index(field)].enabled; }

    // What the user typed into a known field.
    void Type(Quantity field, const std::string& text);
    // A press on the "Unknown" radio button of radio.
    void Press(Quantity radio);
    // Runs one request. The outcome's text is the message, or the error
    // report, that the page must show; an answer is already in its field.
    Outcome Calculate();
    const std::string& OutcomeText() const { return outcomeText_; }
    // Cancel in the error report: nothing runs any more.
    void Stop() { stopped_ = true; }
    // The page changing to the window's mode: first sight again, keeping
    // the texts of the planner's fields that the window would take
    // (ShowFirstSightKeeping). Returns the fields whose text was not kept.
    std::vector<Quantity> TakeOver(const std::array<std::string, 3>& texts);
    // The traffic from calls, as typed.
    void Write(Quantity field, const std::string& text) override { Type(field, text); }

private:
    struct Field {
        bool enabled = true;
        std::string text;
    };

    static std::size_t Index(Quantity field) { return static_cast<std::size_t>(field); }

    std::string FieldText(Quantity field) const override { return Text(field); }
    void SetFieldText(Quantity field, const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    bool IsFieldEnabled(Quantity field) const override { return Enabled(field); }
    void SetFieldEnabled(Quantity field, bool enabled) override;

    Quantity checked_ = FirstUnknown;
    std::array<Field, 3> fields_;
    bool stopped_ = false;
    bool messageShown_ = false;
    std::string outcomeText_;
};

} // namespace trunkwise
