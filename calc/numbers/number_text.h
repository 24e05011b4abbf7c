#pragma once

// Conversion between field text and numbers: the only place the program reads
// or writes number text. Reading is digit by digit in extended precision, so
// a field's text always gives the same value whatever the C library's own
// parser would do; writing rounds half away from zero on the exact value.
// The decimal separator comes from the user's locale, read once and never
// changed; the C locale of the process is left alone.

#include "calc/numbers/extended.h"

#include <optional>
#include <string>
#include <string_view>

namespace trunkwise {

// No grouping is read or written, so the decimal separator is the only setting.
struct TFormatSettings {
    char DecimalSeparator = '.';
};

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG, as the
// C library resolves them), or "." where the locale gives none or more than
// one character.
TFormatSettings LocaleFormatSettings();

// Settings from the decimal separator a locale gives: a single character, or
// "." stands in.
TFormatSettings FormatSettingsOf(const char* decimal);

// The process-wide settings, taken from the locale on first use and kept.
const TFormatSettings& DefaultFormatSettings();

// For a front end that learns the user's separators elsewhere than from the C
// library's locale, such as a web page from its browser. Call it at start-up:
// once a conversion has used the process-wide settings they never change.
void UseDefaultFormatSettings(const TFormatSettings& settings);

// The pieces of a number text, as views into the text, for the readers that
// keep its decimal digits exactly instead of forming a value.
struct NumberParts {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    bool hasExponent = false;
    bool exponentNegative = false;
    std::string_view exponentDigits;
};

// [sign] (digits [. [digits]] | . digits) [(E|e) [sign] digits], nothing else,
// with no blanks; nullopt for any other text.
std::optional<NumberParts> ParseNumber(std::string_view text);

// A copy of text with its first decimal separator made a point, as every
// reader takes it; later ones stay and make the text no number.
std::string PointForSeparator(std::string_view text, char separator);

// text without the tabs, line feeds, carriage returns and spaces around it.
std::string_view TrimBlanks(std::string_view text);

// snprintf of one long double with one precision argument ("%.*Lf"), in the
// C locale whatever setlocale has made of the process's own: digits that the
// code takes apart at "." must have a ".".
std::string CLocaleText(const char* format, int precision, long double value);

// Reads a field's text as a number. Throws EConvertError for a text that is
// not a number and EOverflow for one beyond the extended range.
Extended StrToFloat(std::string_view S, const TFormatSettings& Settings);
Extended StrToFloat(std::string_view S);

// The fixed format, for traffic and blocking answers: Digits decimals, -1
// standing for 2 and anything above 18 for 18.
std::string FloatToStrF(Extended Value, int Digits, const TFormatSettings& Settings);
std::string FloatToStrF(Extended Value, int Digits);

// The general format, for line counts: a whole number as its plain digits.
std::string FloatToStr(Extended Value, const TFormatSettings& Settings);
std::string FloatToStr(Extended Value);

} // namespace trunkwise
