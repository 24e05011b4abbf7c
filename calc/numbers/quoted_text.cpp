#include "calc/numbers/quoted_text.h"

#include <cstddef>
#include <cstdint>

namespace trunkwise {

namespace {

constexpr std::size_t MostCharacters = 40;

// The length of the well-formed UTF-8 sequence at the start of text, 0 when
// it is not one: overlong forms, surrogates and values past U+10FFFF are not.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t index) {
        return static_cast<std::uint8_t>(text[index]);
    };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (byte(index) < 0x80 || byte(index) > 0xBF)
            return 0;
    return length;
}

void AppendEscaped(std::string& out, std::uint8_t byte) {
    constexpr const char* Digits = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

// Appends text to out, escaped, up to most characters, then an ellipsis;
// marks: whether '"' and '\\' take a backslash, as they do between quotes.
void AppendShown(std::string& out, std::string_view text, std::size_t most, bool marks) {
    std::size_t characters = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        if (characters == most) {
            out += "\u2026";
            break;
        }
        const auto lead = static_cast<std::uint8_t>(text[index]);
        const std::size_t length = SequenceLength(text.substr(index));
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F.
        const bool c1Control =
            length == 2 && lead == 0xC2 && static_cast<std::uint8_t>(text[index + 1]) < 0xA0;
        if (length == 0 || lead < 0x20 || lead == 0x7F) {
            AppendEscaped(out, lead);
            index += 1;
        } else if (c1Control) {
            AppendEscaped(out, lead);
            AppendEscaped(out, static_cast<std::uint8_t>(text[index + 1]));
            index += 2;
        } else {
            if (marks && (lead == '"' || lead == '\\'))
                out += '\\';
            out.append(text.substr(index, length));
            index += length;
        }
        ++characters;
    }
}

} // namespace

std::string QuotedText(std::string_view text) {
    std::string out = "\"";
    AppendShown(out, text, MostCharacters, true);
    return out + "\"";
}

std::string ShownText(std::string_view text) {
    std::string out;
    AppendShown(out, text, std::string_view::npos, false);
    return out;
}

} // namespace trunkwise
