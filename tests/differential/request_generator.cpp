// trunkwise_requests: writes calculation requests for the batch driver, the
// same ones for the same seed on every machine: valid requests in all three
// modes and hostile field texts (garbage, blanks, NULs, huge exponents, both
// separators, range bounds, fractional line counts, digit strings that sit
// exactly on or beside a rounding boundary of the double or extended format).
//
//   trunkwise_requests SEED COUNT SEPARATOR REQUESTS
//
// SEPARATOR is the one the driver will read with; valid numbers are written
// with it or with ".", which every reading accepts.

#include "batch/record_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace trunkwise::batch {
namespace {

// splitmix64: fixed output for a fixed seed, unlike the standard
// distributions, whose algorithms each library chooses. Draws are made in
// separate statements wherever two meet, since the operands of one
// expression may be evaluated in either order.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        return z ^ (z >> 31);
    }
    // From 0 to count - 1.
    std::uint64_t Below(std::uint64_t count) { return Next() % count; }
    bool OneIn(std::uint64_t count) { return Below(count) == 0; }

    template <std::size_t N> std::string_view Pick(const std::array<std::string_view, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

enum class Field { Erlang, Blocking, Lines };

class Generator {
public:
    Generator(std::uint64_t seed, char separator)
        : random_(seed)
        , separator_(separator) {}

    std::string Request() {
        static constexpr std::array<std::string_view, 3> Names{"erlang", "blocking", "lines"};
        const std::size_t unknown = random_.Below(3);
        std::string line(Names[unknown]);
        for (std::size_t field = 0; field < 3; ++field) {
            // The unknown's own field is never read; whatever it holds must
            // not matter.
            const std::string text = field == unknown ? UnknownText() : Text(Field(field));
            line += '\t' + Escaped(text);
        }
        return line;
    }

private:
    std::string UnknownText() { return random_.OneIn(2) ? std::string() : Garbage(); }

    std::string Text(Field field) {
        const std::uint64_t kind = random_.Below(100);
        if (kind < 45)
            return Valid(field);
        if (kind < 55)
            return Bound(field);
        if (kind < 63)
            return Boundary(field);
        if (kind < 70)
            return WithExponent(field);
        if (kind < 78)
            return Garbage();
        if (kind < 82)
            return Blanked(Valid(field));
        if (kind < 87)
            return MixedSeparators(field);
        if (kind < 93)
            return LongDigits(field);
        return Signed(field);
    }

    char Separator() { return random_.OneIn(3) ? '.' : separator_; }

    std::string Digits(std::size_t count) {
        std::string digits;
        for (std::size_t i = 0; i < count; ++i)
            digits += char('0' + random_.Below(10));
        return digits;
    }

    // Mostly inside the field's range, now and then just outside it.
    std::string Valid(Field field) {
        switch (field) {
        case Field::Erlang: {
            std::string text = std::to_string(random_.Below(random_.OneIn(4) ? 20 : 182));
            if (!random_.OneIn(4)) {
                text += Separator();
                text += Digits(1 + random_.Below(4));
            }
            return text;
        }
        case Field::Blocking: {
            std::string text = random_.OneIn(3) ? "" : "0";
            text += Separator();
            text += Digits(1 + random_.Below(6));
            return text;
        }
        case Field::Lines:
            break;
        }
        std::string text = std::to_string(random_.Below(random_.OneIn(3) ? 30 : 200));
        if (random_.OneIn(10)) {
            text += Separator();
            text += std::string(random_.Below(3), '0');
        }
        return text;
    }

    std::string Bound(Field field) {
        static constexpr std::array<std::string_view, 14> Erlang{"0.1",
                                                                 "0.0999999",
                                                                 "0.1000001",
                                                                 "180",
                                                                 "180.0000001",
                                                                 "179.9999999",
                                                                 ".1",
                                                                 "180.",
                                                                 "0",
                                                                 "1e-1",
                                                                 "1.8e2",
                                                                 "0.099999999999999999999",
                                                                 "180.000000000000000001",
                                                                 "0.10000000000000000001"};
        static constexpr std::array<std::string_view, 14> Blocking{"0.001",
                                                                   "0.000999999",
                                                                   "0.0010000001",
                                                                   "0.999",
                                                                   "0.9990000001",
                                                                   "0.998999999",
                                                                   "1e-3",
                                                                   "999e-3",
                                                                   "1",
                                                                   "0",
                                                                   ".999",
                                                                   "0.00099999999999999999999",
                                                                   "0.99900000000000000000001",
                                                                   "0.001000000000000000000001"};
        static constexpr std::array<std::string_view, 14> Lines{"1",
                                                                "0",
                                                                "180",
                                                                "181",
                                                                "0.5",
                                                                "14.5",
                                                                "179.5",
                                                                "180.0000001",
                                                                "0.9999999",
                                                                "1.0000000000000001",
                                                                "14.000000000000001",
                                                                "14.0000000000000000001",
                                                                "179.99999999999999999",
                                                                "2e0"};
        const std::string_view text = field == Field::Erlang     ? random_.Pick(Erlang)
                                      : field == Field::Blocking ? random_.Pick(Blocking)
                                                                 : random_.Pick(Lines);
        return WithSeparator(text);
    }

    // A value on or right beside the midpoint between two neighbouring
    // doubles near a bound or a typical value: the reading narrows an
    // extended value to double, and how that rounds decides range and
    // whole-number checks.
    std::string Boundary(Field field) {
        static constexpr std::array<double, 6> Erlang{0.1, 180, 9, 0.05, 100.25, 1};
        static constexpr std::array<double, 5> Blocking{0.001, 0.999, 0.05, 0.01, 0.5};
        static constexpr std::array<double, 5> Lines{1, 180, 14, 2, 100};
        const double centre = field == Field::Erlang     ? Erlang[random_.Below(Erlang.size())]
                              : field == Field::Blocking ? Blocking[random_.Below(Blocking.size())]
                                                         : Lines[random_.Below(Lines.size())];
        const double neighbour = std::nextafter(centre, random_.OneIn(2) ? 0.0 : 1000.0);
        std::string text = ExactMidpoint(centre, neighbour);
        switch (random_.Below(4)) {
        case 0:
            break;
        case 1:
            // A hair above the midpoint.
            text += std::string(random_.Below(40), '0') + "1";
            break;
        case 2:
            // A hair below it: the last digit is a 5, so lowering it is enough.
            text.back() = '4';
            text += std::string(random_.Below(40), '9');
            break;
        default:
            text.resize(text.size() - std::min<std::size_t>(text.size() - 4, random_.Below(20)));
            break;
        }
        return WithSeparator(text);
    }

    // The exact decimal expansion of the midpoint of two neighbouring
    // doubles, by long division on its binary digits: no floating-point
    // formatting, so no library's rounding enters.
    static std::string ExactMidpoint(double a, double b) {
        int exponent = 0;
        const double low = std::min(a, b);
        const double mantissa = std::frexp(low, &exponent);
        // low = m * 2^(exponent - 53) with a whole m; the midpoint adds half a
        // unit: (2m + 1) * 2^(exponent - 54).
        const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
        std::uint64_t numerator = 2 * m + 1;
        int power = exponent - 54;
        // Whole part and fraction: numerator * 2^power, power negative here.
        std::string whole;
        std::string fraction;
        {
            const int shift = -power;
            const std::uint64_t integer = shift >= 64 ? 0 : numerator >> shift;
            whole = std::to_string(integer);
            // The fractional bits, as a big decimal built digit by digit.
            std::string bits;
            for (int i = shift - 1; i >= 0; --i)
                bits += (i < 64 && ((numerator >> i) & 1)) ? '1' : '0';
            // fraction = sum of bits[k] * 2^-(k+1), exact in decimal.
            std::string digits(bits.size(), '0');
            for (std::size_t k = bits.size(); k-- > 0;) {
                // digits := (digits + bits[k]) / 2, on a decimal fraction.
                int carry = bits[k] - '0';
                for (char& digit : digits) {
                    const int value = carry * 10 + (digit - '0');
                    digit = char('0' + value / 2);
                    carry = value % 2;
                }
            }
            fraction = digits;
        }
        fraction.erase(fraction.find_last_not_of('0') + 1);
        return whole + "." + fraction;
    }

    std::string WithExponent(Field field) {
        static constexpr std::array<std::string_view, 24> Texts{"1e400",
                                                                "-1e400",
                                                                "1e4932",
                                                                "1e4933",
                                                                "1e-4932",
                                                                "1e-4933",
                                                                "1e308",
                                                                "1e309",
                                                                "2e308",
                                                                "1.7976931348623157e308",
                                                                "1e-400",
                                                                "1E+2",
                                                                "9e0",
                                                                "5E-2",
                                                                "0.5e1",
                                                                "1e0000000000000000000000002",
                                                                "1e99999999999",
                                                                "1e",
                                                                "e5",
                                                                "1e+",
                                                                "1e-",
                                                                "1.8e2",
                                                                "18e1",
                                                                "0.000000000001e10"};
        if (random_.OneIn(2))
            return WithSeparator(random_.Pick(Texts));
        std::string text = Valid(field);
        text += random_.OneIn(2) ? 'e' : 'E';
        if (!random_.OneIn(3))
            text += random_.OneIn(2) ? '-' : '+';
        return text + std::to_string(random_.Below(random_.OneIn(4) ? 6000 : 4));
    }

    std::string Garbage() {
        static constexpr std::string_view Alphabet{"0123456789.,eE+- \t\n\rxa\\"};
        std::string text;
        const std::size_t length = random_.Below(12);
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint64_t kind = random_.Below(10);
            if (kind == 0)
                text += '\0';
            else if (kind == 1)
                text += char(random_.Below(256));
            else
                text += Alphabet[random_.Below(Alphabet.size())];
        }
        return text;
    }

    std::string Blanked(std::string text) {
        static constexpr std::array<std::string_view, 6> Blanks{" ",  "  ", "\t",
                                                                "\n", "\r", " \t "};
        if (random_.OneIn(5))
            return std::string(random_.Pick(Blanks));
        if (!random_.OneIn(3))
            text = std::string(random_.Pick(Blanks)) + text;
        if (!random_.OneIn(3))
            text += random_.Pick(Blanks);
        return text;
    }

    std::string MixedSeparators(Field field) {
        static constexpr std::array<std::string_view, 10> Texts{
            "0,0,5", "0.0,5", "0,0.5", "9,", ",05", "1,000", "1.000,5", "0,,05", ",", "."};
        if (random_.OneIn(2))
            return std::string(random_.Pick(Texts));
        std::string text = Valid(field);
        for (char& c : text)
            if (c == '.' || c == ',')
                c = c == '.' ? ',' : '.';
        return text;
    }

    // Far more digits than any format holds, up to and beyond the 255
    // characters a number may have.
    std::string LongDigits(Field field) {
        std::string text = Valid(field);
        if (text.find_first_of(".,") == std::string::npos)
            text += Separator();
        const std::uint64_t length = random_.OneIn(8) ? 230 + random_.Below(40) : random_.Below(60);
        text += Digits(length);
        if (random_.OneIn(4))
            text = std::string(random_.Below(30), '0') + text;
        return text;
    }

    std::string Signed(Field field) {
        static constexpr std::array<std::string_view, 6> Signs{"-", "+", "--", "+-", "-0", "- "};
        std::string text(random_.Pick(Signs));
        return text + Valid(field);
    }

    std::string WithSeparator(std::string_view text) {
        std::string result(text);
        const char separator = Separator();
        for (char& c : result)
            if (c == '.')
                c = separator;
        return result;
    }

    Random random_;
    char separator_;
};

} // namespace
} // namespace trunkwise::batch

int main(int argc, char** argv) {
    if (argc != 5 || (std::string_view(argv[3]) != "." && std::string_view(argv[3]) != ",")) {
        std::fprintf(stderr, "usage: trunkwise_requests SEED COUNT SEPARATOR REQUESTS\n");
        return 2;
    }
    const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
    const long count = std::strtol(argv[2], nullptr, 10);
    std::ofstream out(argv[4], std::ios::binary);
    trunkwise::batch::Generator generator(seed, argv[3][0]);
    for (long i = 0; i < count; ++i)
        out << generator.Request() << '\n';
    out.flush();
    return out ? 0 : 1;
}
