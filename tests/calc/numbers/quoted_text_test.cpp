// User text in messages: what a terminal would show as typed stays, every
// byte that could move the cursor, change colours or garble the line is
// written as \xHH, and a long argument gives way to an ellipsis.
#include "calc/numbers/quoted_text.h"

#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using trunkwise::cases::CaseName;
using trunkwise::cases::PrintTo;

using namespace std::string_literals;
using trunkwise::QuotedText;
using trunkwise::ShownText;

std::string Repeat(const std::string& text, std::size_t count) {
    std::string out;
    for (std::size_t index = 0; index < count; ++index)
        out += text;
    return out;
}

// A text, then the message's quote of it and the message that has it inside.
struct Quote {
    const char* name;
    std::string text;
    std::string quoted;
    std::string shown;
};

class Quoting : public testing::TestWithParam<Quote> {};

TEST_P(Quoting, KeepsWhatATerminalShowsAndEscapesTheRest) {
    const Quote& c = GetParam();
    EXPECT_EQ(QuotedText(c.text), c.quoted);
    EXPECT_EQ(ShownText(c.text), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    ValidUtf8, Quoting,
    testing::Values(Quote{"Empty", "", R"("")", ""},
                    Quote{"Ascii", "10 erlangs", R"("10 erlangs")", "10 erlangs"},
                    // Between quotes a quote or a backslash could be taken
                    // for the end or for an escape; inside a message it is
                    // itself.
                    Quote{"QuoteAndBackslash", R"(say "5" \ 6)", R"("say \"5\" \\ 6")",
                          R"(say "5" \ 6)"},
                    Quote{"TwoBytes", "Gr\u00FC\u00DFe", "\"Gr\u00FC\u00DFe\"", "Gr\u00FC\u00DFe"},
                    Quote{"ThreeBytes", "5 \u20AC", "\"5 \u20AC\"", "5 \u20AC"},
                    Quote{"FourBytes", "\U0001F4DE", "\"\U0001F4DE\"", "\U0001F4DE"},
                    // The first character past the C1 controls.
                    Quote{"NoBreakSpace", "5\u00A0%", "\"5\u00A0%\"", "5\u00A0%"},
                    // The ends of each length's range, and either side of
                    // the surrogates.
                    Quote{"EdgesOfEachLength",
                          "\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                          "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
                          "\"\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                          "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"",
                          "\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"
                          "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"}),
    CaseName());

INSTANTIATE_TEST_SUITE_P(
    ControlCharacters, Quoting,
    testing::Values(
        // A pasted escape sequence would clear the screen.
        Quote{"Escape", "\x1B[2J5", R"("\x1B[2J5")", R"(\x1B[2J5)"},
        Quote{"LineBreaksAndTab", "5\r\n6\t", R"("5\x0D\x0A6\x09")", R"(5\x0D\x0A6\x09)"},
        Quote{"NulInside",
              "5\0"s
              "6",
              R"("5\x006")", R"(5\x006)"},
        Quote{"BellAndBackspace", "\a\b", R"("\x07\x08")", R"(\x07\x08)"},
        Quote{"UnitSeparatorAndDelete", "\x1F\x7F", R"("\x1F\x7F")", R"(\x1F\x7F)"},
        // C1 controls are valid UTF-8, but U+009B starts a sequence as ESC [
        // does: both of its bytes are escaped.
        Quote{"C1Controls",
              "\xC2\x80\xC2\x9B"
              "2J\xC2\x9F",
              R"("\xC2\x80\xC2\x9B2J\xC2\x9F")", R"(\xC2\x80\xC2\x9B2J\xC2\x9F)"}),
    CaseName());

// Bytes that are not UTF-8 are escaped one by one, and the text after them
// is read afresh: a broken sequence takes no valid character with it.
INSTANTIATE_TEST_SUITE_P(
    InvalidBytes, Quoting,
    testing::Values(Quote{"LoneContinuation", "5\x80", R"("5\x80")", R"(5\x80)"},
                    // Typed in Latin-1, as an older terminal sends it.
                    Quote{"Latin1",
                          "Gr\xFC\xDF"
                          "e",
                          R"("Gr\xFC\xDFe")", R"(Gr\xFC\xDFe)"},
                    Quote{"NeverInUtf8", "\xC0\xC1\xF5\xFE\xFF", R"("\xC0\xC1\xF5\xFE\xFF")",
                          R"(\xC0\xC1\xF5\xFE\xFF)"},
                    Quote{"OverlongSlash", "\xC0\xAF", R"("\xC0\xAF")", R"(\xC0\xAF)"},
                    Quote{"OverlongThreeBytes", "\xE0\x9F\xBF", R"("\xE0\x9F\xBF")",
                          R"(\xE0\x9F\xBF)"},
                    Quote{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", R"("\xF0\x8F\xBF\xBF")",
                          R"(\xF0\x8F\xBF\xBF)"},
                    Quote{"Surrogate", "\xED\xA0\x80", R"("\xED\xA0\x80")", R"(\xED\xA0\x80)"},
                    Quote{"PastTheLastCodePoint", "\xF4\x90\x80\x80", R"("\xF4\x90\x80\x80")",
                          R"(\xF4\x90\x80\x80)"},
                    Quote{"CutAtTheEnd", "5 \xE2\x82", R"("5 \xE2\x82")", R"(5 \xE2\x82)"},
                    Quote{"CutBeforeAscii",
                          "\xE2\x82"
                          "A",
                          R"("\xE2\x82A")", R"(\xE2\x82A)"},
                    Quote{"CutBeforeAValidCharacter", "\xF0\x9F\x93\u00FC",
                          "\"\\xF0\\x9F\\x93\u00FC\"", "\\xF0\\x9F\\x93\u00FC"},
                    Quote{"ControlAsContinuation", "\xC3\x1B", R"("\xC3\x1B")", R"(\xC3\x1B)"}),
    CaseName());

// Forty characters are quoted whole; past them the rest gives way to an
// ellipsis, counted in characters as the user sees them, an escaped byte or
// C1 control as one, and never cutting a character apart. A message that
// has the text inside it shows it all.
INSTANTIATE_TEST_SUITE_P(
    Length, Quoting,
    testing::Values(
        Quote{"FortyCharacters", Repeat("5", 40), "\"" + Repeat("5", 40) + "\"", Repeat("5", 40)},
        Quote{"FortyOne", Repeat("5", 41), "\"" + Repeat("5", 40) + "\u2026\"", Repeat("5", 41)},
        Quote{"FortyOneOfTwoBytes", Repeat("\u00FC", 41), "\"" + Repeat("\u00FC", 40) + "\u2026\"",
              Repeat("\u00FC", 41)},
        Quote{"FortyOneEscapes", Repeat("\x1B", 41), "\"" + Repeat(R"(\x1B)", 40) + "\u2026\"",
              Repeat(R"(\x1B)", 41)},
        Quote{"FortyOneC1Controls", Repeat("\xC2\x9B", 41),
              "\"" + Repeat(R"(\xC2\x9B)", 40) + "\u2026\"", Repeat(R"(\xC2\x9B)", 41)},
        Quote{"FortyOneQuotes", Repeat("\"", 41), "\"" + Repeat(R"(\")", 40) + "\u2026\"",
              Repeat("\"", 41)},
        Quote{"FortiethOfFourBytes", Repeat("5", 39) + "\U0001F4DE6",
              "\"" + Repeat("5", 39) + "\U0001F4DE\u2026\"", Repeat("5", 39) + "\U0001F4DE6"},
        Quote{"WholeFile", Repeat("0.01\n", 2000), "\"" + Repeat(R"(0.01\x0A)", 8) + "\u2026\"",
              Repeat(R"(0.01\x0A)", 2000)}),
    CaseName());

// Every text of up to four bytes drawn from the bytes where the rules
// change: within the quotes only printable UTF-8 remains, and undoing the
// escapes gives the text back byte for byte, so a message loses nothing.
const std::vector<std::uint8_t> EdgeBytes{0x00, 0x09, 0x1B, 0x1F, 0x20, '"',  '\\', 'A',  0x7E,
                                          0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1,
                                          0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};

// The code points of well-formed UTF-8 (the Unicode standard's table of
// well-formed byte sequences), or nullopt.
std::optional<std::vector<char32_t>> Decoded(const std::string& text) {
    std::vector<char32_t> points;
    std::size_t index = 0;
    const auto at = [&](std::size_t offset) -> unsigned {
        return index + offset < text.size() ? static_cast<std::uint8_t>(text[index + offset])
                                            : 0x100;
    };
    const auto continues = [&](std::size_t offset, unsigned low = 0x80, unsigned high = 0xBF) {
        return at(offset) >= low && at(offset) <= high;
    };
    while (index < text.size()) {
        const unsigned lead = at(0);
        std::size_t length = 0;
        if (lead <= 0x7F)
            length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF && continues(1))
            length = 2;
        else if ((lead == 0xE0 && continues(1, 0xA0) && continues(2)) ||
                 (lead >= 0xE1 && lead <= 0xEC && continues(1) && continues(2)) ||
                 (lead == 0xED && continues(1, 0x80, 0x9F) && continues(2)) ||
                 (lead >= 0xEE && lead <= 0xEF && continues(1) && continues(2)))
            length = 3;
        else if ((lead == 0xF0 && continues(1, 0x90) && continues(2) && continues(3)) ||
                 (lead >= 0xF1 && lead <= 0xF3 && continues(1) && continues(2) && continues(3)) ||
                 (lead == 0xF4 && continues(1, 0x80, 0x8F) && continues(2) && continues(3)))
            length = 4;
        else
            return std::nullopt;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t next = 1; next < length; ++next)
            point = point << 6 | (at(next) & 0x3F);
        points.push_back(point);
        index += length;
    }
    return points;
}

// The quoted text's body with its escapes undone; nullopt if the quotes are
// missing or an escape is malformed.
std::optional<std::string> Unquoted(const std::string& quoted) {
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    const std::string body = quoted.substr(1, quoted.size() - 2);
    std::string text;
    for (std::size_t index = 0; index < body.size(); ++index) {
        if (body[index] != '\\') {
            if (body[index] == '"')
                return std::nullopt;
            text += body[index];
        } else if (body.compare(index, 2, "\\x") == 0 && index + 3 < body.size()) {
            text += static_cast<char>(std::stoi(body.substr(index + 2, 2), nullptr, 16));
            index += 3;
        } else if (index + 1 < body.size() && (body[index + 1] == '"' || body[index + 1] == '\\'))
            text += body[++index];
        else
            return std::nullopt;
    }
    return text;
}

std::string Bytes(const std::string& text) {
    std::string bytes = "bytes";
    for (const char byte : text)
        bytes += ' ' + std::to_string(static_cast<std::uint8_t>(byte));
    return bytes;
}

TEST(QuotedTextOfEdgeBytes, IsPrintableUtf8AndGivesTheTextBack) {
    std::vector<std::string> texts{""};
    for (std::size_t from = 0; texts[from].size() < 4; ++from)
        for (const std::uint8_t byte : EdgeBytes)
            texts.push_back(texts[from] + static_cast<char>(byte));
    for (const std::string& text : texts) {
        const std::string quoted = QuotedText(text);
        const std::optional<std::vector<char32_t>> points = Decoded(quoted);
        ASSERT_TRUE(points) << "not UTF-8 for " << Bytes(text);
        for (const char32_t point : *points)
            ASSERT_TRUE(point >= 0x20 && point != 0x7F && (point < 0x80 || point > 0x9F))
                << "U+" << std::hex << unsigned(point) << " for " << Bytes(text);
        ASSERT_EQ(Unquoted(quoted), text) << "for " << Bytes(text);
    }
}

} // namespace
