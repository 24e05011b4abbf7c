#pragma once

// The planner's calculator on the page, kept in the core beside the window's
// rules (form_rules.h) so that the page's script holds no rule of its own:
// which quantity is unknown, the texts of its fields and which of them the
// program wrote. Its rule is not the window's: a new unknown empties its own
// field and keeps the others' texts, and whatever changes the request
// (typing, a new unknown, a refusal, the traffic from calls) empties the
// unknown's field, so that no answer stays beside a request it was not given
// for.

#include "calc/requests/form_rules.h"
#include "calc/requests/planner.h"

#include <array>
#include <string>

namespace trunkwise {

class PlannerForm final : public CalculatorForm {
public:
    // First sight: the window's unknown, every field empty.
    PlannerForm() = default;

    Quantity Unknown() const override { return unknown_; }
    // The text of the traffic, blocking, lines or retry field.
    const std::string& Text(PlannerField field) const { return At(field).text; }
    // Whether the program wrote the field's text (an answer, the traffic from
    // calls, a link's value) rather than the user, who will more likely type
    // over it than into it.
    bool Written(PlannerField field) const { return At(field).written; }
    // What the user typed; the unknown's field takes none. Returns whether
    // the text changed.
    bool Type(PlannerField field, const std::string& text);
    // A press on the "Unknown" radio button of radio.
    void Press(Quantity radio);
    // Runs the request, reading and writing numbers with separator. The
    // answer goes into the unknown's field; on a refusal (RequestRefused)
    // that field stays empty.
    PlannerAnswer Calculate(char separator);
    void Write(Quantity field, const std::string& text) override;
    // A request that the page's address gives: its unknown, and the other
    // texts and the retry share as the program wrote them there.
    void Open(Quantity unknown, const PlannerTexts& texts);
    // The window's form taken over: its unknown, and the texts of its other
    // fields. The retry share, which the window does not show, stays.
    void TakeOver(Quantity unknown, const std::array<std::string, 3>& texts);

private:
    struct Field {
        std::string text;
        bool written = false;
    };

    const Field& At(PlannerField field) const;
    Field& At(PlannerField field);
    void EmptyTheUnknown();

    Quantity unknown_ = FirstUnknown;
    // Traffic, blocking, lines and retry.
    std::array<Field, 4> fields_;
};

// The planner's field of a quantity.
PlannerField PlannerFieldOf(Quantity quantity);

} // namespace trunkwise
