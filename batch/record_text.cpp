/*
 * Turns raw bytes into printable, tab-free fields and back, and cuts a line at its tabs. A line
 * must be split before its fields are unescaped, since a decoded tab would pass for a separator.
 */
#include "batch/record_text.h"

namespace trunkwise::batch {

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string Escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, byte 0xe9 would be negative; as unsigned it is 233, and the shift
        // below gives index 14.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += "\\x";
            text += HexDigits[byte >> 4];
            text += HexDigits[byte & 0xf];
        }
    }
    return text;
}

std::optional<std::string> Unescaped(std::string_view field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            bytes += field[i];
            continue;
        }
        if (i + 1 < field.size() && field[i + 1] == '\\') {
            bytes += '\\';
            i += 1;
            continue;
        }
        // The length test comes first, so the reads up to i + 3 stay inside the field.
        if (i + 3 >= field.size() || field[i + 1] != 'x')
            return std::nullopt;
        const int high = HexValue(field[i + 2]);
        const int low = HexValue(field[i + 3]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
        i += 3;
    }
    return bytes;
}

// The views point into the caller's buffer, which must outlive them. An empty line gives one empty
// field, and a trailing tab adds an empty last one.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return fields;
        line.remove_prefix(tab + 1);
    }
}

} // namespace trunkwise::batch
