#pragma once

// Text for people at a terminal: help laid out in 80 columns, and the near
// misses behind a "did you mean" when a subcommand or option is mistyped.
// command_line.cpp collects the names and descriptions from the parser and
// passes them here, so that whatever the parser learns shows up in the help
// and the suggestions without a second list.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

inline constexpr std::size_t HelpWidth = 80;

// One entry of a list: term at column 2, text from column indent, wrapped at
// HelpWidth with every further line at indent. A term that reaches indent
// puts the text on the lines below it.
std::string ListEntry(std::string_view term, std::string_view text, std::size_t indent);

// text wrapped at HelpWidth after lead, later lines indented to lead's width.
std::string Wrapped(std::string_view lead, std::string_view text);

// The same for a synopsis, whose words in brackets or parentheses stay
// together, so that a group such as "[--lines RANGE | --lines-for ERLANGS...]"
// is split only when it is too long for a line of its own, and then after a "|".
std::string WrappedSynopsis(std::string_view lead, std::string_view synopsis);

// The candidates nearest to word, if any is near enough to be what was
// meant: one or two typing slips away (one for short names, none for
// one-letter options), or else the candidates that word begins. Options are compared with their
// value cut off, so "--trafic=9" finds "--traffic".
std::vector<std::string> NearMisses(std::string_view word,
                                    const std::vector<std::string>& candidates);

// "; did you mean "a"?" or "; did you mean "a" or "b"?" for the near
// misses, and nothing when there are none.
std::string Suggestion(std::string_view word, const std::vector<std::string>& candidates);

} // namespace trunkwise
