/*
 * Builds refusal sentences by nesting small string functions, tests values against accepted
 * ranges, and throws the finished refusal. RangeText is the innermost wording: Accepted wraps it,
 * OutsideReason wraps Accepted, and AnswerOutsideReason wraps that, so changing one changes each
 * sentence built on it. No state is kept between calls, and RefuseTyped is where a reason becomes
 * an exception.
 */
#include "calc/numbers/refusal.h"

#include "calc/numbers/number_text.h"
#include "calc/numbers/quoted_text.h"

#include <optional>
#include <utility>

namespace trunkwise {

// The base class is initialised first and copies reason, so moving it into reason_ afterwards
// leaves what() and Reason() with the same sentence.
RequestRefused::RequestRefused(RefusedField field, std::string reason, bool answer,
                               bool beyondLimits)
    : std::runtime_error(reason)
    , field_(field)
    , reason_(std::move(reason))
    , answer_(answer)
    , beyondLimits_(beyondLimits) {}

void RefuseTyped(RefusedField field, std::string_view typed, const std::string& why,
                 bool beyondLimits) {
    // The quoted text and one space come first, so why must start as the rest of a sentence, such
    // as "is not a number".
    throw RequestRefused(field, QuotedText(typed) + " " + why, false, beyondLimits);
}

bool AcceptedRange::Contains(const Decimal& value) const {
    // Closed and Whole leave the switch for the inclusive test at the end; AboveLow returns its
    // own, where low itself is refused: with bounds 0 and 1000000, 0 fails and 1000000 passes.
    switch (bounds) {
    case Bounds::Closed:
        break;
    case Bounds::AboveLow:
        return Compare(value, DecimalOf(low)) > 0 && Compare(value, DecimalOf(high)) <= 0;
    case Bounds::Whole:
        // Wholeness is tested before the bounds, so 2.5 is refused in 1 to 10000 although it lies
        // between them.
        if (!WholeUnits(value, 0))
            return false;
        break;
    }
    return Compare(value, DecimalOf(low)) >= 0 && Compare(value, DecimalOf(high)) <= 0;
}

AcceptedRange WholeNumbers(int low, int high) {
    return {AcceptedRange::Bounds::Whole, std::to_string(low), std::to_string(high), ""};
}

std::string RangeText(const AcceptedRange& range, char separator) {
    const std::string unit = range.unit.empty() ? "" : " " + range.unit;
    switch (range.bounds) {
    case AcceptedRange::Bounds::Closed:
        break;
    case AcceptedRange::Bounds::AboveLow:
        // The unit is added after the separator is replaced, so a point inside the unit stays a
        // point.
        return SeparatorForPoints("above " + range.low + " and up to " + range.high, separator) +
               unit;
    case AcceptedRange::Bounds::Whole:
        // WholeNumbers makes bounds without a point and an empty unit, so neither separator nor
        // unit is used here.
        return "whole numbers from " + range.low + " to " + range.high;
    }
    return SeparatorForPoints(range.low + " to " + range.high, separator) + unit;
}

std::string Accepted(std::string_view noun, const AcceptedRange& range, char separator) {
    return "the accepted " + std::string(noun) + ", " + RangeText(range, separator);
}

std::string OutsideReason(std::string_view noun, const AcceptedRange& range, char separator) {
    return "is outside " + Accepted(noun, range, separator);
}

std::string AnswerOutsideReason(std::string_view answer, std::string_view noun,
                                const AcceptedRange& range, char separator) {
    return "the answer, " + std::string(answer) + ", " + OutsideReason(noun, range, separator);
}

std::string NotOneOfReason(std::string_view nouns, std::string_view choices) {
    return "is not one of the " + std::string(nouns) + ": " + std::string(choices);
}

std::string ChoicesText(const std::vector<std::string>& choices) {
    std::string list;
    for (std::size_t index = 0; index < choices.size(); ++index) {
        // The last choice takes " or " and the earlier ones a comma: two choices give "a or b",
        // one stands alone, and none gives an empty string.
        if (index > 0)
            list += index + 1 == choices.size() ? " or " : ", ";
        list += choices[index];
    }
    return list;
}

std::string TooFineReason(std::string_view reach, std::string_view finest) {
    return "is too fine for " + std::string(reach) + "; there the accepted steps start at " +
           std::string(finest);
}

std::string AmbiguousReason(std::string_view one, std::string_view other) {
    const std::string readings = std::string(one) + " or " + std::string(other);
    // The same readings serve as the doubt and as the advice, in the same order.
    return WriteInstead("could be " + readings, readings);
}

std::string TooManyDigitsReason(int digits) {
    return "has more than " + std::to_string(digits) + " significant digits";
}

std::string TooManyPlacesReason(int places) {
    return "has more than " + std::to_string(places) + " decimal places";
}

std::string WriteInstead(std::string reason, std::string_view instead) {
    return std::move(reason) + ": write " + std::string(instead);
}

std::string DidYouMean(std::string_view guess) {
    return "; did you mean " + std::string(guess) + "?";
}

} // namespace trunkwise
