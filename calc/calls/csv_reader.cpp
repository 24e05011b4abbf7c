/*
 * Cuts a byte stream into lines at newlines and each line into fields, and hands every line that
 * is not blank to a callback as one row. Feed passes on a line lying whole in its slice and
 * gathers one that spans slices in pending_; both go through Line, which settles the separator,
 * and Split, which takes off the quotes. A bad line reaches the same callback as a row with a
 * fault, not as an exception. Finish must follow the last slice, or a last line without a newline
 * is lost.
 */
#include "calc/calls/csv_reader.h"

#include <cstring>
#include <utility>

namespace trunkwise {

CsvReader::CsvReader(std::function<void(const CsvRow&)> rows)
    : rows_(std::move(rows)) {}

void CsvReader::Feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\n', bytes.size());
        if (!found) {
            if (discarding_)
                return;
            pending_.append(bytes);
            // The fault is reported before the newline is seen, so that pending_ stops growing.
            // The rest of the line is then dropped, and its newline does not raise line_ a second
            // time.
            if (pending_.size() > LongestLine) {
                ++line_;
                pending_.clear();
                discarding_ = true;
                Fault(CsvFault::LongLine, true);
            }
            return;
        }
        const std::size_t end = static_cast<const char*>(found) - bytes.data();
        if (discarding_) {
            discarding_ = false;
        } else if (pending_.empty()) {
            ++line_;
            Line(bytes.substr(0, end), true);
        } else {
            pending_.append(bytes.substr(0, end));
            ++line_;
            Line(pending_, true);
            // Cleared only after Line returns, because the row's fields may point into pending_.
            pending_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

void CsvReader::Finish() {
    if (!pending_.empty()) {
        ++line_;
        Line(pending_, false);
        pending_.clear();
    }
    discarding_ = false;
}

void CsvReader::Line(std::string_view line, bool ended) {
    if (line.size() > LongestLine)
        return Fault(CsvFault::LongLine, ended);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    // A blank line gives no row, yet it is already counted in line_, so later rows keep their true
    // line numbers.
    if (line.empty())
        return;
    if (!separator_) {
        // A first line of a;b sets the semicolon; a;b,c or a single field sets the comma.
        const bool semicolons =
            line.find(';') != std::string_view::npos && line.find(',') == std::string_view::npos;
        separator_ = semicolons ? ';' : ',';
    }
    Split(line, ended);
}

void CsvReader::Split(std::string_view line, bool ended) {
    fields_.clear();
    unquoted_.clear();
    // Views into unquoted_ must not move: it holds no more than the line.
    unquoted_.reserve(line.size());
    std::size_t at = 0;
    while (true) {
        if (at < line.size() && line[at] == '"') {
            std::size_t from = at + 1;
            std::size_t close = line.find('"', from);
            if (close == std::string_view::npos)
                return Fault(CsvFault::UnterminatedQuote, ended);
            if (close + 1 < line.size() && line[close + 1] == '"') {
                // For "a""b" the first pass copies a and one quote and moves from to b; the next
                // quote closes the field, which becomes a"b.
                const std::size_t start = unquoted_.size();
                while (close + 1 < line.size() && line[close + 1] == '"') {
                    unquoted_.append(line.substr(from, close + 1 - from));
                    from = close + 2;
                    close = line.find('"', from);
                    if (close == std::string_view::npos)
                        return Fault(CsvFault::UnterminatedQuote, ended);
                }
                unquoted_.append(line.substr(from, close - from));
                fields_.emplace_back(unquoted_.data() + start, unquoted_.size() - start);
            } else {
                fields_.push_back(line.substr(from, close - from));
            }
            at = close + 1;
            if (at == line.size())
                break;
            if (line[at] != separator_)
                return Fault(CsvFault::TextAfterQuote, ended);
            ++at;
            continue;
        }
        // After a separator that ends the line, at equals the line's size and an empty last field
        // is added, so "a," has two fields.
        const std::size_t next = line.find(separator_, at);
        if (next == std::string_view::npos) {
            fields_.push_back(line.substr(at));
            break;
        }
        fields_.push_back(line.substr(at, next - at));
        at = next + 1;
    }
    rows_(CsvRow{fields_, line_, ended, CsvFault::None});
}

void CsvReader::Fault(CsvFault fault, bool ended) {
    fields_.clear();
    rows_(CsvRow{fields_, line_, ended, fault});
}

} // namespace trunkwise
