#pragma once

// Conversion between field text and numbers: the only place the program reads
// or writes number text. Reading is digit by digit in extended precision, so
// a field's text always gives the same value whatever the C library's own
// parser would do; writing rounds half away from zero on the exact value.
// The decimal separator comes from the user's locale, read once and never
// changed; the C locale of the process is left alone.

#include "calc/extended.h"

#include <string>
#include <string_view>

namespace trunkwise {

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed };

struct TFormatSettings {
    char DecimalSeparator = '.';
    // Read with the decimal separator but never used: no grouping is read or written.
    char ThousandSeparator = ',';
};

// The separators of the user's locale (LC_ALL, LC_NUMERIC, LANG, as the C
// library resolves them), with "." and "," wherever the locale gives none or
// more than one character.
TFormatSettings LocaleFormatSettings();

// The process-wide settings, taken from the locale on first use and kept.
const TFormatSettings& DefaultFormatSettings();

// Reads a field's text as a number. Throws EConvertError for a text that is
// not a number and EOverflow for one beyond the extended range.
Extended StrToFloat(std::string_view S, const TFormatSettings& Settings);
Extended StrToFloat(std::string_view S);

std::string FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits,
                        const TFormatSettings& Settings);
std::string FloatToStrF(Extended Value, TFloatFormat Format, int Precision, int Digits);

// The general format: a whole number as its plain digits.
std::string FloatToStr(Extended Value, const TFormatSettings& Settings);
std::string FloatToStr(Extended Value);

} // namespace trunkwise
