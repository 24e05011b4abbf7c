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
    ToggleField(front, checked);
    ToggleField(front, pressed);
}

std::string ExceptionReportText(const std::string& message) {
    std::string text = message;
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text + "\r\rPress Ok to ignore.\rPress Cancel to stop the program.";
}

} // namespace trunkwise
