/*
 * Holds the state of the page's calculator: four field texts, which of them the program wrote, and
 * which quantity is unknown. Changes to the request end in EmptyTheUnknown, and Calculate alone
 * puts text into that field, through Plan.
 */
#include "calc/requests/planner_form.h"

#include <stdexcept>
#include <utility>

namespace trunkwise {

PlannerField PlannerFieldOf(Quantity quantity) {
    switch (quantity) {
    case Quantity::Erlang:
        return PlannerField::Traffic;
    case Quantity::Blocking:
        return PlannerField::Blocking;
    case Quantity::Lines:
        return PlannerField::Lines;
    }
    throw std::invalid_argument("no such quantity");
}

const PlannerForm::Field& PlannerForm::At(PlannerField field) const {
    // The retry share sits at index 3 although Step comes before it in PlannerField, so the enum's
    // value must not serve as the index.
    switch (field) {
    case PlannerField::Traffic:
        return fields_[0];
    case PlannerField::Blocking:
        return fields_[1];
    case PlannerField::Lines:
        return fields_[2];
    case PlannerField::Retry:
        return fields_[3];
    case PlannerField::Step:
        break;
    }
    throw std::invalid_argument("the planner's form shows no step");
}

PlannerForm::Field& PlannerForm::At(PlannerField field) {
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<Field&>(std::as_const(*this).At(field));
}

void PlannerForm::EmptyTheUnknown() {
    At(PlannerFieldOf(unknown_)) = {};
}

bool PlannerForm::Type(PlannerField field, const std::string& text) {
    // Typing the same text again changes nothing, so an answer already shown stays.
    if (field == PlannerFieldOf(unknown_) || Text(field) == text)
        return false;
    At(field) = {text, false};
    EmptyTheUnknown();
    return true;
}

void PlannerForm::Press(Quantity radio) {
    if (radio == unknown_)
        return;
    // The field emptied is the new unknown's. The old answer keeps its text and written mark and
    // becomes a known value of the next request.
    unknown_ = radio;
    EmptyTheUnknown();
}

PlannerAnswer PlannerForm::Calculate(char separator) {
    // Emptied before Plan runs, because Plan throws on a refusal and the earlier answer would
    // otherwise remain.
    EmptyTheUnknown();
    PlannerAnswer answer = Plan(unknown_,
                                {Text(PlannerField::Traffic), Text(PlannerField::Blocking),
                                 Text(PlannerField::Lines), "", Text(PlannerField::Retry)},
                                separator, separator);
    At(PlannerFieldOf(unknown_)) = {answer.text, true};
    return answer;
}

void PlannerForm::Write(Quantity field, const std::string& text) {
    if (field == unknown_)
        return;
    At(PlannerFieldOf(field)) = {text, true};
    EmptyTheUnknown();
}

void PlannerForm::Open(Quantity unknown, const PlannerTexts& texts) {
    unknown_ = unknown;
    // An empty text is not marked as written. The unknown's text is copied too, then cleared by
    // the last call.
    for (const auto& [field, text] : {std::pair{PlannerField::Traffic, &texts.traffic},
                                      std::pair{PlannerField::Blocking, &texts.blocking},
                                      std::pair{PlannerField::Lines, &texts.lines},
                                      std::pair{PlannerField::Retry, &texts.retry}})
        At(field) = {*text, !text->empty()};
    EmptyTheUnknown();
}

void PlannerForm::TakeOver(Quantity unknown, const std::array<std::string, 3>& texts) {
    unknown_ = unknown;
    for (const Quantity field : {Quantity::Erlang, Quantity::Blocking, Quantity::Lines})
        At(PlannerFieldOf(field)) = {texts[static_cast<std::size_t>(field)], false};
    EmptyTheUnknown();
}

} // namespace trunkwise
