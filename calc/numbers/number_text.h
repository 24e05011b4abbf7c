#pragma once

// Conversion between number text and numbers. Every number a user types is
// read here or in this header's exact half, exact_decimal.h, so that every
// front accepts the same texts. Here: the syntax every reader shares
// (ParseNumber, the blanks around a number, the separator read as a point,
// the exponent), the trim of a fraction's trailing zeros, and the window's
// own reader and writers of extended values. The window reads digit by digit
// in extended precision, so a field's text always gives the same value
// whatever the C library's own parser would do, and refuses a text longer
// than 255 characters; it writes by rounding half away from zero on the
// exact value. There: decimals kept exactly as typed, for the tables, the
// planner, the bandwidth and traffic from calls. The program's own numbers
// are written elsewhere too, such as the planner's five-digit figures
// (significant_text.h) and whole numbers (line counts, a table's counts, the
// limits a message names), written with std::to_string where they are used:
// digits alone need no separator. The decimal separator comes from the
// user's locale, read once and never changed; the C locale of the process is
// left alone.

#include "calc/numbers/extended.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // The exponent's value, 0 without one. Its magnitude saturates at
    // SaturatedExponent, so an exponent of any length is read in one pass.
    std::int64_t exponent = 0;
};

// Far beyond any number a reader accepts, and far from overflowing when
// digit counts are added to it.
inline constexpr std::int64_t SaturatedExponent = std::int64_t(1) << 40;

// [sign] (digits [. [digits]] | . digits) [(E|e) [sign] digits], nothing else,
// with no blanks; nullopt for any other text.
std::optional<NumberParts> ParseNumber(std::string_view text);

// A copy of text with its first decimal separator made a point, as every
// reader takes it; later ones stay and make the text no number.
std::string PointForSeparator(std::string_view text, char separator);

// The program's own numbers, written with points ("0.000001 to 10000"), with
// separator in each point's place, as a message or header shows them.
std::string SeparatorForPoints(std::string text, char separator);

// text without the tabs, line feeds, carriage returns and spaces around it.
std::string_view TrimBlanks(std::string_view text);

// The texts one after another, between before each that follows a text not
// empty: {"0.01", "0.05"} gives "0.01 0.05".
std::string Joined(const std::vector<std::string>& texts, char between = ' ');

// A number written with separator, without the zeros that end its fraction,
// and without the separator when no decimal is left: "1.500" gives "1.5" and
// "2.000" gives "2". A text without the separator is returned as it is.
std::string WithoutTrailingZeros(std::string text, char separator);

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
