#pragma once

// The one refusal every request throws, and the sentences it is made of. A
// request refuses the text of one of its fields or options, or its answer;
// the refusal names the field by the request's own enum, so each front puts
// its own name for it in front ("--traffic: ", "BHT (Erl.): "), and quotes
// the text once, through QuotedText. The reasons follow one set of
// templates, so that every request says the same thing the same way:
//
//   "5000" is outside the accepted line counts, whole numbers from 1 to 10000
//   "0" is outside the accepted calls, above 0 and up to 1000000
//   "nine" is not a number
//   "g723" is not one of the codecs: G.711 (also PCMU, PCMA), ...
//
// The program's own numbers in a reason are written with the decimal
// separator the user types in that locale, whichever one the request prints
// its answers with.

#include "calc/numbers/exact_decimal.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

// A field or option of any request, as that request's enum names it: one
// refusal type serves them all, and reading one as another request's enum is
// a fault of the program, not of the user.
class RefusedField {
public:
    template <typename Field>
    RefusedField(Field field)
        : kind_(&Kind<Field>)
        , value_(static_cast<int>(field)) {}

    template <typename Field> Field As() const {
        if (kind_ != &Kind<Field>)
            throw std::logic_error("a refusal read as another request's");
        return static_cast<Field>(value_);
    }

private:
    // One address per enum, the same in every translation unit.
    template <typename Field> static constexpr char Kind = 0;

    const char* kind_;
    int value_;
};

class RequestRefused : public std::runtime_error {
public:
    // reason: the whole sentence after the front's name for the field.
    // answer: no typed text is at fault but the answer, so a front may leave
    // the field's name out. beyondLimits: only the front's own limits refuse
    // it (table_request.h).
    RequestRefused(RefusedField field, std::string reason, bool answer = false,
                   bool beyondLimits = false);

    template <typename Field> Field FieldOf() const { return field_.As<Field>(); }
    const std::string& Reason() const { return reason_; }
    bool Answer() const { return answer_; }
    bool BeyondLimits() const { return beyondLimits_; }

private:
    RefusedField field_;
    std::string reason_;
    bool answer_;
    bool beyondLimits_;
};

// Refuses typed, quoted, followed by why: "\"nine\" is not a number".
[[noreturn]] void RefuseTyped(RefusedField field, std::string_view typed, const std::string& why,
                              bool beyondLimits = false);

// What a field accepts, its bounds written with points as the program's
// constants are.
struct AcceptedRange {
    enum class Bounds {
        // "LOW to HIGH[ UNIT]", both included.
        Closed,
        // "above LOW and up to HIGH[ UNIT]".
        AboveLow,
        // "whole numbers from LOW to HIGH".
        Whole,
    };
    Bounds bounds;
    std::string low;
    std::string high;
    std::string unit;

    bool Contains(const Decimal& value) const;
};

AcceptedRange WholeNumbers(int low, int high);

// The range as a refusal and a help text write it, with separator.
std::string RangeText(const AcceptedRange& range, char separator);

// "the accepted NOUN, RANGE".
std::string Accepted(std::string_view noun, const AcceptedRange& range, char separator);

// "is outside the accepted NOUN, RANGE".
std::string OutsideReason(std::string_view noun, const AcceptedRange& range, char separator);

// "the answer, ANSWER, is outside the accepted NOUN, RANGE".
std::string AnswerOutsideReason(std::string_view answer, std::string_view noun,
                                const AcceptedRange& range, char separator);

// "is not one of the NOUNS: CHOICES".
std::string NotOneOfReason(std::string_view nouns, std::string_view choices);

// Choices as NotOneOfReason and a help text list them: "a, b or c".
std::string ChoicesText(const std::vector<std::string>& choices);

// A step too fine for the rows it would reach: "is too fine for REACH;
// there the accepted steps start at FINEST".
std::string TooFineReason(std::string_view reach, std::string_view finest);

// A number with two readings: "could be ONE or OTHER: write ONE or OTHER".
std::string AmbiguousReason(std::string_view one, std::string_view other);

// "has more than N significant digits", "has more than N decimal places".
std::string TooManyDigitsReason(int digits);
std::string TooManyPlacesReason(int places);

// What to type instead, after a reason: "REASON: write INSTEAD".
std::string WriteInstead(std::string reason, std::string_view instead);

// A guess at what was meant, after a reason: "; did you mean GUESS?".
std::string DidYouMean(std::string_view guess);

} // namespace trunkwise
