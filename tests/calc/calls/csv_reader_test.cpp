/*
 * Feeds text to CsvReader in slices, writes each row it reports as a short string and compares the
 * list with the expected one. One Rows cuts a text into equal slices and hands them to the other,
 * which owns the reader and its callback. The list is complete only after Finish, since the end of
 * the input can't be known from a slice alone.
 */
#include "calc/calls/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trunkwise {
namespace {

std::string Fault(CsvFault fault) {
    return "fault " + std::to_string(static_cast<int>(fault));
}

// Each row as "line: field|field", a fault as "line: fault N", a row without
// its newline marked " (no newline)".
std::vector<std::string> Rows(const std::vector<std::string_view>& slices) {
    // The callback turns the fields into strings of its own, so the result doesn't depend on the
    // row or the slices afterwards.
    std::vector<std::string> rows;
    CsvReader reader([&](const CsvRow& row) {
        std::string shown = std::to_string(row.line) + ":";
        if (row.fault != CsvFault::None)
            shown += " " + Fault(row.fault);
        for (std::size_t i = 0; i < row.fields.size(); ++i)
            shown += (i ? "|" : " ") + std::string(row.fields[i]);
        if (!row.ended)
            shown += " (no newline)";
        rows.push_back(shown);
    });
    for (const std::string_view slice : slices)
        reader.Feed(slice);
    reader.Finish();
    return rows;
}

std::vector<std::string> Rows(std::string_view text, std::size_t slice) {
    std::vector<std::string_view> slices;
    // The step must not be zero, or the loop would never end. The last slice may be shorter, as
    // substr stops at the end: five bytes by two give 2, 2 and 1.
    for (std::size_t at = 0; at < text.size(); at += slice)
        slices.push_back(text.substr(at, slice));
    return Rows(slices);
}

// The name becomes part of the test's name, so it must be unique in the suite and free of spaces
// and punctuation.
struct CsvCase {
    std::string name;
    std::string text;
    std::vector<std::string> rows;
};

class CsvReading : public testing::TestWithParam<CsvCase> {};

// Every split of the input into two slices and into slices of one byte reads
// as the input in one slice does.
TEST_P(CsvReading, GivesTheRowsWhereverTheSlicesSplit) {
    const CsvCase& c = GetParam();
    EXPECT_EQ(Rows(c.text, c.text.size() + 1), c.rows);
    EXPECT_EQ(Rows(c.text, 1), c.rows);
    const std::string_view text = c.text;
    // Splits run from 1 to size - 1, so neither slice is empty.
    for (std::size_t split = 1; split < text.size(); ++split)
        ASSERT_EQ(Rows({text.substr(0, split), text.substr(split)}), c.rows)
            << "split at " << split;
}

INSTANTIATE_TEST_SUITE_P(
    Quirks, CsvReading,
    testing::Values(CsvCase{"QuotedAndBare", "\"a\",1,,\"\"\n", {"1: a|1||"}},
                    CsvCase{"CommasInQuotes",
                            "\"Dial\",\"SIP/301&SIP/200@pbx,60,t\",5\n",
                            {"1: Dial|SIP/301&SIP/200@pbx,60,t|5"}},
                    CsvCase{"DoubledQuotes",
                            "\"\"\"Ann\"\" <201>\",\"x\"\"\",\"\"\"\"\n",
                            {"1: \"Ann\" <201>|x\"|\""}},
                    CsvCase{"QuoteInsideABareField", "ab\"c,d\n", {"1: ab\"c|d"}},
                    CsvCase{"CrLfAndBlankLines", "a,b\r\n\r\n\nc,d\r\n", {"1: a|b", "4: c|d"}},
                    CsvCase{"BytesThatAreNotUtf8", "\"\xff\xfe name\",2\n", {"1: \xff\xfe name|2"}},
                    CsvCase{"UnterminatedQuoteEndsAtTheLine",
                            "\"a,b\n\"c\",\"d\n\"e\",f\n",
                            {"1: " + Fault(CsvFault::UnterminatedQuote),
                             "2: " + Fault(CsvFault::UnterminatedQuote), "3: e|f"}},
                    CsvCase{"TextAfterAClosingQuote",
                            "\"a\"b,c\nd,e\n",
                            {"1: " + Fault(CsvFault::TextAfterQuote), "2: d|e"}},
                    CsvCase{
                        "LastLineWithoutNewline",
                        "a,b\nc,\"d",
                        {"1: a|b", "2: " + Fault(CsvFault::UnterminatedQuote) + " (no newline)"}},
                    CsvCase{"SemicolonsWhereTheFirstLineHasNoComma",
                            "date;start\n2024-03-04;0,5\n",
                            {"1: date|start", "2: 2024-03-04|0,5"}}),
    [](const auto& info) { return info.param.name; });

TEST(CsvLongLine, IsAFaultOfItsOwnLineOnly) {
    // The x line is one byte over the limit and must fault; the y line has exactly LongestLine
    // bytes before its newline and must be read.
    const std::string longLine(CsvReader::LongestLine + 1, 'x');
    const std::string text =
        "a,b\n" + longLine + "\nc,d\n" + std::string(CsvReader::LongestLine, 'y') + "\n";
    for (const std::size_t slice : {std::size_t{4096}, text.size()}) {
        const auto rows = Rows(text, slice);
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0], "1: a|b");
        EXPECT_EQ(rows[1], "2: " + Fault(CsvFault::LongLine));
        EXPECT_EQ(rows[2], "3: c|d");
        // Four characters are enough to tell a row that was read from a fault, which would begin
        // "4: f".
        EXPECT_EQ(rows[3].substr(0, 4), "4: y");
    }
}

} // namespace
} // namespace trunkwise
