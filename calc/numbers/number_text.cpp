/*
 * Turns typed text into Extended values and Extended values back into text, with a chosen decimal
 * separator. Reading maps the separator to a point, trims blanks, splits the text into digit runs
 * and an exponent, and only then does arithmetic. Writing goes the other way through the exact
 * decimal expansion, which is rounded as a string of digits, so no binary rounding creeps in
 * before the text is cut. The overloads without settings share one process-wide default, fixed at
 * its first use, so an override has to be given before then.
 */
#include "calc/numbers/number_text.h"

#include "calc/numbers/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <locale.h>
#include <optional>

namespace trunkwise {

namespace {

// Counted after trimming. It also keeps ComputeValue in range: neither 255 digits nor the power of
// ten for 255 decimals comes near overflowing Extended.
constexpr std::size_t MaxNumberLength = 255;
// 10 to this power no longer fits the extended range; the power is formed on
// its own, so any exponent from here on overflows whatever the mantissa.
constexpr unsigned OverflowingExponent = 4933;
constexpr int MaxFixedDigits = 18;
constexpr int MaxSignificantDigits = 17;
// The general format keeps this many decimals, and above this count of
// characters before the separator switches to the exponent form.
constexpr int GeneralDecimals = 15;
constexpr int GeneralIntegerWidth = 15;
constexpr Extended GeneralSmallest = 0.00001L;

// An empty or multibyte text gives the fallback, since the settings hold the separator as one
// char.
char SingleCharacter(const char* text, char fallback) {
    return text != nullptr && std::strlen(text) == 1 ? text[0] : fallback;
}

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The separator is added only once something has been joined, so empty texts at the start leave
// none, while later ones do: "a", "", "b" with ';' gives "a;;b".
std::string Joined(const std::vector<std::string>& texts, char between) {
    std::string joined;
    for (const std::string& text : texts) {
        if (!joined.empty())
            joined += between;
        joined += text;
    }
    return joined;
}

namespace {

// Cuts the leading digits off text and returns them, possibly none. The result is a view into the
// same characters, not a copy.
std::string_view TakeDigits(std::string_view& text) {
    std::size_t count = 0;
    while (count < text.size() && IsDigit(text[count]))
        ++count;
    std::string_view digits = text.substr(0, count);
    text.remove_prefix(count);
    return digits;
}

// Leaves negative as it was when there is no sign, so callers set it to false first.
bool TakeSign(std::string_view& text, bool& negative) {
    if (text.empty() || (text.front() != '+' && text.front() != '-'))
        return false;
    negative = text.front() == '-';
    text.remove_prefix(1);
    return true;
}

} // namespace

// Accepts an optional sign, digits with an optional point, and an optional exponent. "5." and ".5"
// pass; ".", "e5" and "1e" do not. The returned parts are views into text, which must outlive
// them.
std::optional<NumberParts> ParseNumber(std::string_view text) {
    NumberParts parts;
    TakeSign(text, parts.negative);
    parts.integerDigits = TakeDigits(text);
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        parts.fractionDigits = TakeDigits(text);
    }
    if (parts.integerDigits.empty() && parts.fractionDigits.empty())
        return std::nullopt;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        bool negative = false;
        TakeSign(text, negative);
        const std::string_view digits = TakeDigits(text);
        if (digits.empty())
            return std::nullopt;
        // Capping at each step keeps a long run of exponent digits from overflowing the integer.
        for (char digit : digits)
            parts.exponent = std::min(parts.exponent * 10 + (digit - '0'), SaturatedExponent);
        if (negative)
            parts.exponent = -parts.exponent;
    }
    // Whatever is left over makes the whole text invalid, such as a second point or a blank in the
    // middle.
    if (!text.empty())
        return std::nullopt;
    return parts;
}

std::string PointForSeparator(std::string_view text, char separator) {
    std::string copy(text);
    // Only the first separator is replaced. With ',' the text "1,5" becomes "1.5", while "1,2,3"
    // becomes "1.2,3" and is then refused by ParseNumber. A point already in the text stays valid.
    if (const std::size_t at = copy.find(separator); at != std::string::npos)
        copy[at] = '.';
    return copy;
}

std::string SeparatorForPoints(std::string text, char separator) {
    std::replace(text.begin(), text.end(), '.', separator);
    return text;
}

std::string WithoutTrailingZeros(std::string text, char separator) {
    const std::size_t point = text.find(separator);
    // Without a separator the zeros belong to the integer, so "100" must stay whole.
    if (point == std::string::npos)
        return text;
    const std::size_t last = text.find_last_not_of('0');
    // When only zeros follow the separator it goes too: "3.00" gives "3", "2.50" gives "2.5".
    text.erase(last == point ? point : last + 1);
    return text;
}

namespace {

// Powers up to 10^27 are exact in 64 bits; beyond that a step may round. Another way of
// multiplying could therefore change the last bit of a reading.
Extended PowerOfTen(unsigned exponent) {
    Extended power = 1;
    for (unsigned i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

Extended ComputeValue(const NumberParts& parts) {
    Extended value = 0;
    // Integer and fraction digits run into one whole number, and a single division then places the
    // point: "12.5" gives 125, then 125 / 10.
    for (std::string_view digits : {parts.integerDigits, parts.fractionDigits})
        for (char digit : digits)
            value = value * 10 + (digit - '0');
    if (!parts.fractionDigits.empty())
        value /= PowerOfTen(unsigned(parts.fractionDigits.size()));
    if (parts.exponent != 0) {
        const std::int64_t magnitude = parts.exponent < 0 ? -parts.exponent : parts.exponent;
        if (magnitude >= OverflowingExponent)
            throw EOverflow();
        const Extended power = PowerOfTen(unsigned(magnitude));
        // A negative exponent divides by the power instead of multiplying by its inverse, which
        // binary cannot hold exactly.
        value = parts.exponent < 0 ? value / power : value * power;
        // The power may fit while the product does not, as in 9e4932.
        if (std::isinf(value))
            throw EOverflow();
    }
    return parts.negative ? -value : value;
}

EConvertError InvalidFloat(std::string_view text) {
    std::string message(1, '"');
    message.append(text).append("\" is an invalid float");
    return EConvertError(message);
}

// The exact decimal expansion of |value|: digits with the point after
// integerLength of them. A binary fraction with n fractional bits has exactly
// n decimals, so printing that many loses nothing. snprintf is the one way
// digits are made: floating to_chars for long double is missing from some of
// the C++ libraries Trunkwise is built with.
struct DecimalDigits {
    std::string digits;
    std::size_t integerLength = 0;
};

DecimalDigits ExactDigits(Extended magnitude) {
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    // frexp gives a fraction in [0.5, 1), so the lowest of the 64 bits sits 64 - exponent places
    // after the point. For 1.5 the exponent is 1 and 63 decimals are printed. From 2^63 up none
    // are needed, and the text then has no point.
    const int fractionBits = std::max(0, std::numeric_limits<Extended>::digits - exponent);
    std::string text = CLocaleText("%.*Lf", fractionBits, static_cast<long double>(magnitude));

    DecimalDigits result;
    const std::size_t point = text.find('.');
    result.integerLength = point == std::string::npos ? text.size() : point;
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    result.digits = std::move(text);
    return result;
}

// Keeps `decimals` decimals and at most 17 significant digits, rounding half
// away from zero on the exact digits; the positions dropped become zeros.
DecimalDigits RoundDigits(DecimalDigits number, int decimals) {
    std::string& digits = number.digits;
    const std::size_t keep = number.integerLength + std::size_t(decimals);
    const std::size_t firstSignificant = std::min(digits.find_first_not_of('0'), digits.size());
    // The cut may fall inside the integer part: 123456789012345678 is cut after 17 digits and
    // becomes 123456789012345680.
    const std::size_t cut = std::min(keep, firstSignificant + MaxSignificantDigits);

    // Must be read before the digits are overwritten below. With 0.125 and 2 decimals the digits
    // are 0125..., the cut is 3, and the '5' there turns 012 into 013, or 0.13.
    const bool roundUp = cut < digits.size() && digits[cut] >= '5';
    digits.resize(std::max(keep, digits.size()), '0');
    std::fill(digits.begin() + std::ptrdiff_t(cut), digits.end(), '0');
    digits.resize(keep);
    if (roundUp) {
        std::size_t position = cut;
        while (position > 0 && digits[position - 1] == '9')
            digits[--position] = '0';
        // Every kept digit was a 9, so the number grows by one place: 9.5 with no decimals becomes
        // "10", and integerLength goes from 1 to 2.
        if (position == 0) {
            digits.insert(digits.begin(), '1');
            ++number.integerLength;
        } else {
            ++digits[position - 1];
        }
    }
    return number;
}

struct FixedText {
    std::string integerPart;
    std::string fractionPart;
};

FixedText RoundedFixed(Extended magnitude, int decimals) {
    const DecimalDigits rounded = RoundDigits(ExactDigits(magnitude), decimals);
    std::string integerPart = rounded.digits.substr(0, rounded.integerLength);
    // Drops all leading zeros, then puts a single one back if nothing remains.
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size()));
    if (integerPart.empty())
        integerPart.assign(1, '0');
    return {integerPart, rounded.digits.substr(rounded.integerLength)};
}

// Extended may be a class (extended.h); libc++ classifies only arithmetic
// types, so the tests below ask the long double beneath.
std::string NonFiniteText(Extended value) {
    if (std::isnan(value))
        return "NAN";
    return std::signbit(static_cast<long double>(value)) ? "-INF" : "INF";
}

// A negative digit count means 2 decimals, and counts above 18 are lowered to 18.
std::string FixedFormat(Extended value, int digits, char separator) {
    if (digits < 0)
        digits = 2;
    digits = std::min(digits, MaxFixedDigits);
    const FixedText fixed = RoundedFixed(std::fabs(value), digits);
    std::string text = std::signbit(static_cast<long double>(value)) ? "-" : "";
    text += fixed.integerPart;
    if (digits > 0)
        text += separator + fixed.fractionPart;
    return text;
}

// Never written by a request: only the general format's values beyond its
// reach come here.
std::string ExponentFormat(Extended value, char separator) {
    std::string text = CLocaleText("%.*LE", GeneralDecimals - 1, static_cast<long double>(value));
    const std::size_t exponentAt = text.find('E');
    // The exponent is split off first so that its own zeros, as in E+20, are not trimmed.
    // 0.0000025 becomes "2.5" and "E-06".
    std::string mantissa = WithoutTrailingZeros(text.substr(0, exponentAt), '.');
    const std::string exponent = text.substr(exponentAt);
    std::replace(mantissa.begin(), mantissa.end(), '.', separator);
    return mantissa + exponent;
}

std::string GeneralFormat(Extended value, char separator) {
    if (value > 0 && value < GeneralSmallest)
        return ExponentFormat(value, separator);
    FixedText fixed = RoundedFixed(std::fabs(value), GeneralDecimals);
    std::string text = value < 0 ? "-" : "";
    text += fixed.integerPart;
    // Measured after rounding and with the minus sign counted, so -123456789012345 already takes
    // the exponent form.
    if (int(text.size()) > GeneralIntegerWidth)
        return ExponentFormat(value, separator);
    return WithoutTrailingZeros(text + separator + fixed.fractionPart, separator);
}

} // namespace

// QApplication sets the process locale from the environment, and under de_DE
// the C library would write "," where the digits are taken apart at ".". The
// C locale object is made once and kept for the life of the process.
std::string CLocaleText(const char* format, int precision, long double value) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // uselocale changes the calling thread only, and the previous locale is put back before
    // returning.
    const locale_t previous = uselocale(cLocale);
    const int length = std::snprintf(nullptr, 0, format, precision, value);
    // The first snprintf only measures. The extra character is room for the NUL that the second
    // one writes, and is cut off afterwards.
    std::string text(std::size_t(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, precision, value);
    uselocale(previous);
    text.resize(std::size_t(length));
    return text;
}

TFormatSettings LocaleFormatSettings() {
    TFormatSettings settings;
    // A locale object of our own: the process's C locale stays untouched.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return settings;
    // The separator has to be taken out before freelocale, since the text belongs to the locale
    // object.
    settings = FormatSettingsOf(nl_langinfo_l(RADIXCHAR, locale));
    freelocale(locale);
    return settings;
}

TFormatSettings FormatSettingsOf(const char* decimal) {
    TFormatSettings settings;
    settings.DecimalSeparator = SingleCharacter(decimal, settings.DecimalSeparator);
    return settings;
}

namespace {

std::optional<TFormatSettings>& GivenFormatSettings() {
    static std::optional<TFormatSettings> given;
    return given;
}

} // namespace

const TFormatSettings& DefaultFormatSettings() {
    // Evaluated once, at the first call; settings given later no longer change it.
    static const TFormatSettings settings =
        GivenFormatSettings() ? *GivenFormatSettings() : LocaleFormatSettings();
    return settings;
}

void UseDefaultFormatSettings(const TFormatSettings& settings) {
    GivenFormatSettings() = settings;
}

Extended StrToFloat(std::string_view S, const TFormatSettings& Settings) {
    const std::string text = PointForSeparator(S, Settings.DecimalSeparator);
    const std::string_view trimmed = TrimBlanks(text);
    // Errors quote S as it was given, not the copy with its separator replaced.
    if (trimmed.size() > MaxNumberLength)
        throw InvalidFloat(S);
    const std::optional<NumberParts> parts = ParseNumber(trimmed);
    if (!parts)
        throw InvalidFloat(S);
    return ComputeValue(*parts);
}

Extended StrToFloat(std::string_view S) {
    return StrToFloat(S, DefaultFormatSettings());
}

std::string FloatToStrF(Extended Value, int Digits, const TFormatSettings& Settings) {
    // Infinities and NaN have no digits to expand, so they must be caught before the formatting.
    if (!std::isfinite(static_cast<long double>(Value)))
        return NonFiniteText(Value);
    return FixedFormat(Value, Digits, Settings.DecimalSeparator);
}

std::string FloatToStrF(Extended Value, int Digits) {
    return FloatToStrF(Value, Digits, DefaultFormatSettings());
}

std::string FloatToStr(Extended Value, const TFormatSettings& Settings) {
    if (!std::isfinite(static_cast<long double>(Value)))
        return NonFiniteText(Value);
    return GeneralFormat(Value, Settings.DecimalSeparator);
}

std::string FloatToStr(Extended Value) {
    return FloatToStr(Value, DefaultFormatSettings());
}

} // namespace trunkwise
