#pragma once

// The line format of the batch driver's requests and answers: one record a
// line, fields split by tabs, each field's bytes written so that tabs,
// newlines, NULs and any byte outside printable ASCII survive the trip. The
// driver reads it, and the request generator of the differential test writes
// it; both sides of a comparison therefore see the very same bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise::batch {

// Printable ASCII but the backslash stands for itself; "\\" is a backslash
// and "\xHH" any other byte.
std::string Escaped(std::string_view bytes);

// The bytes a field stands for, or nothing for a malformed escape.
std::optional<std::string> Unescaped(std::string_view field);

// The fields of one line, still escaped.
std::vector<std::string_view> SplitFields(std::string_view line);

} // namespace trunkwise::batch
