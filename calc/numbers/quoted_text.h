#pragma once

// User text quoted in a message. Arguments can hold anything: terminal
// control bytes, bytes that are not UTF-8, whole files. Messages quote them
// through QuotedText, which keeps what the terminal would show as typed and
// escapes the rest, so a message never moves the cursor, changes colours or
// floods the screen.

#include <string>
#include <string_view>

namespace trunkwise {

// text in double quotes: printable UTF-8 as it is; control characters, DEL,
// C1 controls and bytes that are not valid UTF-8 as \xHH; '"' and '\' with a
// backslash. Beyond 40 characters the rest gives way to an ellipsis.
std::string QuotedText(std::string_view text);

// A message that has user text inside it, such as a parser's, whole and
// without quotes, escaped as QuotedText escapes.
std::string ShownText(std::string_view text);

} // namespace trunkwise
