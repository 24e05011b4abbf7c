#pragma once

// The main window's own rules, apart from any toolkit, so that the desktop
// window and the web page behave alike: the state at first sight, the toggle
// rule that flips a field when its "Unknown" radio button gains or loses the
// check, and the text of the report for an error that escaped a handler. A
// front end supplies its fields through FormFront, which is the request's
// CalculationFront plus the fields' enabled state.

#include "calc/requests/calculation.h"

#include <array>
#include <string>
#include <vector>

namespace trunkwise {

class FormFront : public CalculationFront {
public:
    virtual bool IsFieldEnabled(Quantity field) const = 0;
    // A known field is enabled and coloured as an edit field; the unknown one
    // is disabled and coloured as a button face.
    virtual void SetFieldEnabled(Quantity field, bool enabled) = 0;
};

// Whose radio button is checked, and which field has the keyboard focus,
// when the window first shows.
inline constexpr Quantity FirstUnknown = Quantity::Lines;
inline constexpr Quantity FirstFocus = Quantity::Erlang;

// What the blocking field shows whenever it becomes known, at first sight too.
inline constexpr const char* BlockingWhenKnown = "0.001";

// Puts the three fields in their first-sight state: the unknown's disabled and
// empty, the other two enabled, blocking "0.001" and traffic empty. Runs no
// change handler.
void ShowFirstSight(FormFront& front);

// What a radio button's change handler does to its own field. It decides by
// the field's enabled state, not by the radio button: an enabled field is
// disabled and emptied; a disabled one is enabled and keeps its text, except
// that the blocking field shows "0.001" again.
void ToggleField(FormFront& front, Quantity field);

// A press on the radio button of `pressed` while that of `checked` holds the
// check: the handler of the button that lost it runs first, then that of the
// one that gained it. Pressing the checked button runs neither.
void ChangeUnknown(FormFront& front, Quantity checked, Quantity pressed);

// The window's first sight, keeping the text that another form's field held
// wherever a request would read it and find it within range: the page
// changing to the window's mode. The unknown's field is empty as at first
// sight. Returns the fields whose text, not empty, was not kept.
std::vector<Quantity> ShowFirstSightKeeping(FormFront& front,
                                            const std::array<std::string, 3>& texts);

// A calculator as the sections around it on the page see it, the window's
// form and the planner's alike.
class CalculatorForm {
public:
    virtual ~CalculatorForm() = default;
    virtual Quantity Unknown() const = 0;
    // The program's text in a known field, read as if the user had typed it.
    virtual void Write(Quantity field, const std::string& text) = 0;
};

// "Use as BHT": the traffic from calls goes into the traffic field, unless
// the traffic is the unknown, whose field only an answer fills. Returns
// whether it was written.
bool UseAsTraffic(CalculatorForm& form, const std::string& traffic);

// The report for an exception that escaped a handler: its message with a full
// stop unless it ends with one or is empty, then the two choices, on lines
// broken by bare carriage returns.
std::string ExceptionReportText(const std::string& message);

} // namespace trunkwise
