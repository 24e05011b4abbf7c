#pragma once

// A field of a request as the user typed it, and the one way every request
// reads one. The text is trimmed once: the trimmed text is what is read, what
// is empty or not and what an echo shows; the text as typed is what a
// refusal quotes. Ranges are checked against the core's constants, and every
// refusal is a RequestRefused built from refusal.h's templates.

#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/refusal.h"

#include <cstdint>
#include <string_view>

namespace trunkwise {

class TypedField {
public:
    TypedField(RefusedField field, std::string_view typed);
    // A part of a text whose refusals quote the whole, as a range's count is
    // refused as the range ("1-1e9" for its "1e9").
    TypedField(RefusedField field, std::string_view part, std::string_view whole);

    std::string_view Trimmed() const { return trimmed_; }
    bool Empty() const { return trimmed_.empty(); }

    [[noreturn]] void Refuse(const std::string& why, bool beyondLimits = false) const;

    // The decimal typed, separator read beside the point; refused when it is
    // no number or too long.
    Decimal Number(char separator) const;
    // A fraction or a percentage ("0.05", "5%").
    Decimal Fraction(char separator) const;

    // The value when range holds it; refused as outside the accepted noun
    // otherwise.
    const Decimal& Within(const Decimal& value, std::string_view noun, const AcceptedRange& range,
                          char separator, bool beyondLimits = false) const;
    // A whole number within a range of whole numbers.
    std::uint64_t Count(const Decimal& value, std::string_view noun, const AcceptedRange& range,
                        char separator, bool beyondLimits = false) const;
    // A fraction within range; a plain number of 1 or more that would be
    // within as a percentage gets the guess that it was meant as one
    // ("; did you mean 5%?").
    Decimal FractionWithin(char separator, std::string_view noun, const AcceptedRange& range) const;

private:
    RefusedField field_;
    std::string_view quoted_;
    std::string_view trimmed_;
};

} // namespace trunkwise
