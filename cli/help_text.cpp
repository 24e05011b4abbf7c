/*
 * Lays out help text and finds the near misses for a mistyped word. The layout functions put a
 * lead or a padded term first and leave the rest to Filled, which cuts the text into units with
 * Chunks and, for a synopsis, Alternatives, then sets them greedily into lines of HelpWidth.
 * NearMisses ranks candidates by Distance, and Suggestion words its result. The pieces are views
 * into the caller's text, so that text must outlive the call.
 */
#include "cli/help_text.h"

#include "calc/numbers/quoted_text.h"

#include <algorithm>
#include <numeric>

namespace trunkwise {

namespace {

// Splits at blanks, in a synopsis only those outside brackets and parentheses.
std::vector<std::string_view> Chunks(std::string_view text, bool synopsis) {
    // The loop runs one index past the end, where a pretended blank closes the last chunk. Runs of
    // blanks give no empty chunks, so a synopsis may begin with a blank. Brackets in a synopsis
    // have to balance, since a blank at a depth above 0 ends nothing, not even at the end.
    std::vector<std::string_view> chunks;
    int depth = 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t index = 0; index <= text.size(); ++index) {
        const char c = index < text.size() ? text[index] : ' ';
        if (synopsis && (c == '[' || c == '('))
            ++depth;
        else if (synopsis && (c == ']' || c == ')') && depth > 0)
            --depth;
        if (c == ' ' && depth == 0) {
            if (start != std::string_view::npos)
                chunks.push_back(text.substr(start, index - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos)
            start = index;
    }
    return chunks;
}

// A group too long for a line of its own breaks after each of its "|"s.
std::vector<std::string_view> Alternatives(std::string_view group) {
    // "[a | b]" gives "[a |" and "b]": the bar stays with the piece before it, and the blank after
    // it is dropped because Filled puts in its own.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t bar = group.find(" | "); bar != std::string_view::npos;
         bar = group.find(" | ", start)) {
        pieces.push_back(group.substr(start, bar + 2 - start));
        start = bar + 3;
    }
    pieces.push_back(group.substr(start));
    return pieces;
}

// Expects the caller to have written indent columns already, so only further lines are indented
// here. A unit wider than the line is not cut but stands alone and runs over; empty text gives
// just the line end.
std::string Filled(std::string_view text, std::size_t indent, bool synopsis = false) {
    std::vector<std::string_view> units;
    for (const std::string_view chunk : Chunks(text, synopsis)) {
        // A group of 53 characters at indent 27 ends exactly at column 80 and stays whole; at
        // indent 28 it is broken up.
        if (synopsis && indent + chunk.size() > HelpWidth) {
            const std::vector<std::string_view> pieces = Alternatives(chunk);
            units.insert(units.end(), pieces.begin(), pieces.end());
        } else
            units.push_back(chunk);
    }
    std::string filled;
    std::size_t column = indent;
    for (const std::string_view chunk : units) {
        // The 1 is the blank before the unit. Column above indent means the line already holds
        // something, so the first unit is placed without a blank or a break.
        if (column > indent && column + 1 + chunk.size() > HelpWidth) {
            filled += '\n' + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            filled += ' ';
            ++column;
        }
        filled += chunk;
        column += chunk.size();
    }
    return filled + '\n';
}

// Optimal string alignment distance: insertions, deletions, substitutions
// and swaps of neighbours, the slips a typist makes.
std::size_t Distance(std::string_view a, std::string_view b) {
    // d[i][j] is the distance between the first i characters of a and the first j of b; row and
    // column 0 count pure insertions or deletions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    std::iota(d[0].begin(), d[0].end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // Counts swapped neighbours as one slip: "ilnes" is 1 from "lines", where
            // substitutions alone would make it 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string_view Bare(std::string_view name) {
    // For a word of dashes alone the search returns npos; the min turns that into an empty result
    // where substr would throw.
    return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

} // namespace

std::string ListEntry(std::string_view term, std::string_view text, std::size_t indent) {
    std::string entry = "  " + std::string(term);
    // The 1 keeps at least one blank between term and text: at indent 26 a term of 23 characters
    // still has its text beside it, one of 24 does not.
    if (entry.size() + 1 > indent)
        entry += '\n' + std::string(indent, ' ');
    else
        entry.resize(indent, ' ');
    return entry + Filled(text, indent);
}

std::string Wrapped(std::string_view lead, std::string_view text) {
    return std::string(lead) + Filled(text, lead.size());
}

std::string WrappedSynopsis(std::string_view lead, std::string_view synopsis) {
    return std::string(lead) + Filled(synopsis, lead.size(), true);
}

std::vector<std::string> NearMisses(std::string_view word,
                                    const std::vector<std::string>& candidates) {
    const std::string_view typed = word.substr(0, word.find('='));
    std::vector<std::string> nearest;
    // Larger than any real distance, so the first candidate within reach is taken.
    std::size_t best = std::string_view::npos;
    for (const std::string& candidate : candidates) {
        // Any letter is one slip away from "-h".
        if (Bare(candidate).size() < 3)
            continue;
        // Dashes do not count towards the length: "--step" allows one slip, "--lines" two.
        const std::size_t reach = Bare(candidate).size() < 5 ? 1 : 2;
        // No fewer slips than the lengths differ by, so a long word is no
        // near miss and needs no table of its length.
        if (typed.size() > candidate.size() + reach || candidate.size() > typed.size() + reach)
            continue;
        const std::size_t distance = Distance(typed, candidate);
        if (distance > reach || distance > best)
            continue;
        // A closer candidate drops the ones found before; an equally close one joins them, in the
        // order of candidates.
        if (distance < best)
            nearest.clear();
        best = distance;
        nearest.push_back(candidate);
    }
    if (!nearest.empty())
        return nearest;
    // A name cut short: "--block" for "--blocking".
    if (Bare(typed).size() >= 3)
        for (const std::string& candidate : candidates)
            if (candidate.starts_with(typed))
                nearest.push_back(candidate);
    return nearest;
}

std::string Suggestion(std::string_view word, const std::vector<std::string>& candidates) {
    const std::vector<std::string> nearest = NearMisses(word, candidates);
    if (nearest.empty())
        return {};
    std::string suggestion = "; did you mean ";
    for (std::size_t index = 0; index < nearest.size(); ++index)
        suggestion += (index == 0 ? "" : " or ") + QuotedText(nearest[index]);
    return suggestion + "?";
}

} // namespace trunkwise
