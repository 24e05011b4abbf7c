/*
 * Reads one typed field as an exact decimal and checks it against a range, turning each failure
 * into a refusal that quotes the typed text. Number or Fraction parses first, then Within or Count
 * checks the result; FractionWithin does both.
 */
#include "calc/numbers/typed_field.h"

#include "calc/numbers/number_text.h"

#include <utility>

namespace trunkwise {

TypedField::TypedField(RefusedField field, std::string_view typed)
    : TypedField(field, typed, typed) {}

// The part is what gets parsed, while a refusal quotes the whole, so the user sees the text as
// typed.
TypedField::TypedField(RefusedField field, std::string_view part, std::string_view whole)
    : field_(field)
    , quoted_(whole)
    , trimmed_(TrimBlanks(part)) {}

void TypedField::Refuse(const std::string& why, bool beyondLimits) const {
    RefuseTyped(field_, quoted_, why, beyondLimits);
}

Decimal TypedField::Number(char separator) const {
    DecimalReading reading = ReadTrimmedDecimal(trimmed_, separator);
    // Refuse throws, so the value is taken only when there is one.
    if (!reading.value)
        Refuse(FaultReason(reading.fault));
    return std::move(*reading.value);
}

Decimal TypedField::Fraction(char separator) const {
    DecimalReading reading = ReadTrimmedFraction(trimmed_, separator);
    if (!reading.value)
        Refuse(FaultReason(reading.fault));
    return std::move(*reading.value);
}

// Returns the reference it was given, so value must outlive the use of the result.
const Decimal& TypedField::Within(const Decimal& value, std::string_view noun,
                                  const AcceptedRange& range, char separator,
                                  bool beyondLimits) const {
    if (!range.Contains(value))
        Refuse(OutsideReason(noun, range, separator), beyondLimits);
    return value;
}

std::uint64_t TypedField::Count(const Decimal& value, std::string_view noun,
                                const AcceptedRange& range, char separator,
                                bool beyondLimits) const {
    // The range must be a Whole one: its check has already refused a value for which WholeUnits is
    // empty, so the result is used untested.
    return *WholeUnits(Within(value, noun, range, separator, beyondLimits), 0);
}

Decimal TypedField::FractionWithin(char separator, std::string_view noun,
                                   const AcceptedRange& range) const {
    Decimal value = Fraction(separator);
    if (range.Contains(value))
        return value;
    std::string guess;
    // Guesses a forgotten percent sign: in a range of 0.01 to 0.5, "5" is refused, but 0.05 fits,
    // so "5%" is suggested. "60" gets no guess, since 0.6 is outside too.
    if (!trimmed_.ends_with('%') && Compare(value, DecimalOf("1")) >= 0) {
        Decimal percentage = value;
        percentage.exponent -= 2;
        if (range.Contains(percentage))
            guess = DidYouMean(std::string(trimmed_) + "%");
    }
    Refuse(OutsideReason(noun, range, separator) + guess);
}

} // namespace trunkwise
