/*
 * Switches the three fields between known and unknown, holding no state of its own: the enabled
 * flag kept by the front decides what the next toggle does. ShowFirstSight therefore has to come
 * before ChangeUnknown, leaving just one field disabled.
 */
#include "calc/requests/form_rules.h"

namespace trunkwise {

void ShowFirstSight(FormFront& front) {
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines}) {
        const bool known = field != FirstUnknown;
        front.SetFieldEnabled(field, known);
        front.SetFieldText(field, known && field == Quantity::Blocking ? BlockingWhenKnown : "");
    }
}

void ToggleField(FormFront& front, Quantity field) {
    if (front.IsFieldEnabled(field)) {
        front.SetFieldEnabled(field, false);
        front.SetFieldText(field, "");
        return;
    }
    front.SetFieldEnabled(field, true);
    if (field == Quantity::Blocking)
        front.SetFieldText(field, BlockingWhenKnown);
}

void ChangeUnknown(FormFront& front, Quantity checked, Quantity pressed) {
    if (pressed == checked)
        return;
    // From Lines to Blocking, the lines field is enabled first, then blocking is disabled and
    // emptied.
    ToggleField(front, checked);
    ToggleField(front, pressed);
}

std::vector<Quantity> ShowFirstSightKeeping(FormFront& front,
                                            const std::array<std::string, 3>& texts) {
    // Done first, so a blocking text that FieldAccepts turns down leaves "0.001" standing.
    ShowFirstSight(front);
    std::vector<Quantity> dropped;
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines}) {
        const std::string& text = texts[static_cast<std::size_t>(field)];
        // A text for the unknown is dropped even when in range.
        if (field != FirstUnknown && FieldAccepts(field, text))
            front.SetFieldText(field, text);
        else if (!text.empty())
            dropped.push_back(field);
    }
    return dropped;
}

bool UseAsTraffic(CalculatorForm& form, const std::string& traffic) {
    if (form.Unknown() == Quantity::Erlang)
        return false;
    form.Write(Quantity::Erlang, traffic);
    return true;
}

std::string ExceptionReportText(const std::string& message) {
    std::string text = message;
    // Calling back() on an empty string is undefined, hence the emptiness test first.
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text + "\r\rPress Ok to ignore.\rPress Cancel to stop the program.";
}

} // namespace trunkwise
