/*
 * Keeps a form of three fields and one checked unknown, with its rules left to free functions that
 * are handed the form itself. The constructor, Press, Calculate and TakeOver call them, and they
 * reach back through the form's overrides, which set fields and record a message. Once stopped,
 * typing, presses and requests change no field until TakeOver.
 */
#include "web/page_form.h"

#include "calc/numbers/exceptions.h"

#include <exception>

namespace trunkwise {

PageForm::PageForm() {
    ShowFirstSight(*this);
}

void PageForm::Type(Quantity field, const std::string& text) {
    if (!stopped_ && Enabled(field))
        fields_[Index(field)].text = text;
}

void PageForm::Press(Quantity radio) {
    if (stopped_)
        return;
    // ChangeUnknown needs both quantities, and Unknown() already gives the new one when it runs.
    const Quantity before = checked_;
    checked_ = radio;
    ChangeUnknown(*this, before, radio);
}

// Every failure that escapes the request becomes the error report, as the
// desktop program's event loop reports it.
Outcome PageForm::Calculate() {
    // Otherwise the last request's message would outlive an answer.
    outcomeText_.clear();
    messageShown_ = false;
    if (stopped_)
        return Outcome::Answer;
    try {
        DoCalculation(*this);
    } catch (const Exception& error) {
        outcomeText_ = ExceptionReportText(error.Message());
        return Outcome::Report;
    } catch (const std::exception& error) {
        outcomeText_ = ExceptionReportText(error.what());
        return Outcome::Report;
    }
    return messageShown_ ? Outcome::Message : Outcome::Answer;
}

std::vector<Quantity> PageForm::TakeOver(const std::array<std::string, 3>& texts) {
    checked_ = FirstUnknown;
    stopped_ = false;
    return ShowFirstSightKeeping(*this, texts);
}

void PageForm::SetFieldText(Quantity field, const std::string& text) {
    fields_[Index(field)].text = text;
}

void PageForm::ShowMessage(const std::string& text) {
    messageShown_ = true;
    outcomeText_ = text;
}

void PageForm::SetFieldEnabled(Quantity field, bool enabled) {
    fields_[Index(field)].enabled = enabled;
}

} // namespace trunkwise
