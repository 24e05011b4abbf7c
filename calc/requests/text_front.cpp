/*
 * Keeps three field texts in memory and logs each FieldText, SetFieldText and ShowMessage call in
 * order. Text reads a field without leaving an event, so inspecting the result does not alter the
 * log.
 */
#include "calc/requests/text_front.h"

#include <cstddef>
#include <utility>

namespace trunkwise {

namespace {

std::size_t Index(Quantity field) {
    return static_cast<std::size_t>(field);
}

} // namespace

TextFront::TextFront(Quantity unknown, std::array<std::string, 3> texts)
    : unknown_(unknown)
    , texts_(std::move(texts)) {}

std::string TextFront::FieldText(Quantity field) const {
    events_.push_back({Event::Kind::Read, field, {}});
    return texts_[Index(field)];
}

void TextFront::SetFieldText(Quantity field, const std::string& text) {
    events_.push_back({Event::Kind::Write, field, text});
    texts_[Index(field)] = text;
}

void TextFront::ShowMessage(const std::string& text) {
    // Event needs some field, so the unknown fills the place.
    events_.push_back({Event::Kind::Message, unknown_, text});
    messages_.push_back(text);
}

const std::string& TextFront::Text(Quantity field) const {
    return texts_[Index(field)];
}

} // namespace trunkwise
