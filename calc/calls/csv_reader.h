#pragma once

// A CSV reader fed in slices of any size, so that a file, a pipe, an inflater
// or a browser's file reader can hand it what it has. Call logs are written a
// row a line, so a line is a row: a quote left open at the end of a line is
// a fault of that row, not a field that goes on, and one bad row never takes
// the rows after it along. Memory holds one line at most.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

enum class CsvFault {
    None,
    UnterminatedQuote,
    TextAfterQuote,
    LongLine,
};

struct CsvRow {
    // Fields without their quotes, doubled quotes made single; valid until
    // the next row. Empty when the line has a fault.
    const std::vector<std::string_view>& fields;
    std::uint64_t line;
    // False for an input's last line when it has no newline: a row cut off
    // there may look whole.
    bool ended;
    CsvFault fault;
};

class CsvReader {
public:
    // A line longer than this is a fault: no call log's row comes near it,
    // and the reader keeps no more than one line.
    static constexpr std::size_t LongestLine = std::size_t{1} << 20;

    // rows receives every line that is not empty, in order.
    explicit CsvReader(std::function<void(const CsvRow&)> rows);

    void Feed(std::string_view bytes);
    // The input ended: hands out a last line that had no newline.
    void Finish();

private:
    void Line(std::string_view line, bool ended);
    void Split(std::string_view line, bool ended);
    void Fault(CsvFault fault, bool ended);

    std::function<void(const CsvRow&)> rows_;
    std::vector<std::string_view> fields_;
    std::string pending_;
    std::string unquoted_;
    std::uint64_t line_ = 0;
    // The first line decides: fields are separated by semicolons where it
    // holds one and no comma, as a spreadsheet with decimal commas writes.
    char separator_ = 0;
    // Inside a line found too long, until its newline.
    bool discarding_ = false;
};

} // namespace trunkwise
