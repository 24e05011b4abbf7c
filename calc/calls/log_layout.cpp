/*
 * Works out which column of a call log holds the start, end, duration, call id and other values,
 * as a FieldMap of indexes where -1 means no such column. Logs without a header get their map from
 * HeaderlessFields, by field count or by the column names given; csv logs get it from CsvFields,
 * by the names in their header. RowFits then checks a row against a map, so a layout can be tested
 * on sample rows. Columns that cannot give a start and an end or duration raise LayoutFault.
 */
#include "calc/calls/log_layout.h"

#include "calc/calls/log_time.h"
#include "calc/numbers/quoted_text.h"

#include <algorithm>

namespace trunkwise {

namespace {

// Indexed by the value of LogLayout, so the order here must be that of the enum.
constexpr std::array<std::string_view, 5> LayoutNames = {"asterisk", "asterisk-custom",
                                                         "freeswitch", "csv", "quarter-hours"};

const std::vector<std::string> AsteriskFirst16 = {
    "accountcode", "src",   "dst",    "dcontext", "clid",     "channel", "dstchannel",  "lastapp",
    "lastdata",    "start", "answer", "end",      "duration", "billsec", "disposition", "amaflags"};

// Needs a count from 16 to 21, which HeaderlessFields checks first: count - 16 picks the columns
// that follow the fixed sixteen. A row of 18 ends in uniqueid and userfield, while one of 19 ends
// in peeraccount, linkedid and sequence and has no uniqueid.
std::vector<std::string> AsteriskFields(std::size_t count) {
    static const std::array<std::vector<std::string>, 6> extras = {{
        {},
        {"uniqueid"},
        {"uniqueid", "userfield"},
        {"peeraccount", "linkedid", "sequence"},
        {"uniqueid", "peeraccount", "linkedid", "sequence"},
        {"uniqueid", "userfield", "peeraccount", "linkedid", "sequence"},
    }};
    std::vector<std::string> names = AsteriskFirst16;
    const auto& extra = extras[count - 16];
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

// Also 19 columns, like one form of the plain Asterisk row, so the count alone does not tell them
// apart. The times and durations do: start is at index 8 here and at 9 there.
const std::vector<std::string> AsteriskCustomFields = {
    "clid",     "src",         "dst",      "dcontext",  "channel",  "dstchannel", "lastapp",
    "lastdata", "start",       "answer",   "end",       "duration", "billsec",    "disposition",
    "amaflags", "accountcode", "uniqueid", "userfield", "sequence"};

const std::vector<std::string> FreeSwitchFields = {
    "caller_id_name", "caller_id_number", "destination_number", "context",    "start_stamp",
    "answer_stamp",   "end_stamp",        "duration",           "billsec",    "hangup_cause",
    "uuid",           "bleg_uuid",        "accountcode",        "read_codec", "write_codec"};

// Folds only ASCII letters, whatever the locale; other bytes must be equal, and so must the
// lengths.
bool SameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        return lower(x) == lower(y);
    });
}

// Names must match exactly here, case included, unlike in a csv header. The built-in lists hold
// every column needed, so the fault below can arise only from columns a caller names. Asterisk
// rows use linkedid with uniqueid as the fallback; side has no effect on a FreeSWITCH log.
FieldMap NamedFields(LogLayout layout, std::vector<std::string> names, TrunkSide side) {
    FieldMap map;
    map.names = std::move(names);
    const bool freeSwitch = layout == LogLayout::FreeSwitch;
    map.start = map.Column(freeSwitch ? "start_stamp" : "start");
    map.answer = map.Column(freeSwitch ? "answer_stamp" : "answer");
    map.end = map.Column(freeSwitch ? "end_stamp" : "end");
    map.duration = map.Column("duration");
    map.billsec = map.Column("billsec");
    map.blocked = map.Column(freeSwitch ? "hangup_cause" : "disposition");
    if (freeSwitch) {
        map.id = map.Column("uuid");
    } else {
        map.id = map.Column("linkedid");
        map.fallbackId = map.Column("uniqueid");
        map.side = map.Column(side == TrunkSide::Channel ? "channel" : "dstchannel");
    }
    if (map.start < 0 || (map.end < 0 && map.duration < 0))
        throw LayoutFault("the columns of a " + std::string(LogLayoutName(layout)) +
                          " log must name its start and its end or duration");
    return map;
}

struct CsvMapping {
    std::string start = "start", end = "end", duration = "duration", id = "id", blocked = "blocked";
};

// Roles not mentioned keep their default names, and a role given twice takes the last. The first
// "=" splits an item, so start=a=b names the column a=b. An item with no "=", an unknown role or
// nothing after the "=" is a fault.
CsvMapping ReadMapping(const std::vector<std::string>& mapping) {
    CsvMapping roles;
    for (const std::string& item : mapping) {
        const std::size_t equals = item.find('=');
        const std::string role = item.substr(0, equals);
        std::string* name = role == "start"      ? &roles.start
                            : role == "end"      ? &roles.end
                            : role == "duration" ? &roles.duration
                            : role == "id"       ? &roles.id
                            : role == "blocked"  ? &roles.blocked
                                                 : nullptr;
        if (equals == std::string::npos || !name || equals + 1 == item.size())
            throw LayoutFault(QuotedText(item) +
                              " is not start, end, duration, id or blocked =NAME");
        *name = item.substr(equals + 1);
    }
    return roles;
}

int HeaderColumn(const std::vector<std::string_view>& header, std::string_view name) {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (SameLetters(header[i], name))
            return static_cast<int>(i);
    return -1;
}

// An absent column fits, as there is nothing to check. The index is used unchecked, so the row
// must already be known to have as many fields as the map has names.
bool TimeFits(const FieldMap& map, int index, const std::vector<std::string_view>& row,
              bool mayBeEmpty) {
    if (index < 0)
        return true;
    const std::string_view text = row[index];
    if (text.empty())
        return mayBeEmpty;
    return ReadLogTime(text) || (map.epochTimes && ReadEpochSeconds(text));
}

bool NumberFits(int index, const std::vector<std::string_view>& row) {
    return index < 0 || ReadWholeNumber(row[index]).has_value();
}

} // namespace

int FieldMap::Column(std::string_view name) const {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

std::string_view LogLayoutName(LogLayout layout) {
    return LayoutNames[static_cast<std::size_t>(layout)];
}

std::optional<LogLayout> ReadLogLayout(std::string_view name) {
    for (const LogLayout layout : AllLogLayouts)
        if (LogLayoutName(layout) == name)
            return layout;
    return std::nullopt;
}

// Given columns replace the layout's own list, and only their count is compared. A count that does
// not match returns nothing, while columns without the needed names throw LayoutFault.
std::optional<FieldMap> HeaderlessFields(LogLayout layout, std::size_t fieldCount,
                                         const std::vector<std::string>& columns, TrunkSide side) {
    if (!columns.empty()) {
        if (fieldCount != columns.size())
            return std::nullopt;
        return NamedFields(layout, columns, side);
    }
    switch (layout) {
    case LogLayout::Asterisk:
        if (fieldCount < 16 || fieldCount > 21)
            return std::nullopt;
        return NamedFields(layout, AsteriskFields(fieldCount), side);
    case LogLayout::AsteriskCustom:
        if (fieldCount != AsteriskCustomFields.size())
            return std::nullopt;
        return NamedFields(layout, AsteriskCustomFields, side);
    case LogLayout::FreeSwitch:
        // The 13-field form is the same list without its last two columns, read_codec and
        // write_codec.
        if (fieldCount != 15 && fieldCount != 13)
            return std::nullopt;
        return NamedFields(layout,
                           {FreeSwitchFields.begin(), FreeSwitchFields.begin() + fieldCount}, side);
    case LogLayout::Csv:
    case LogLayout::QuarterHours:
        break;
    }
    return std::nullopt;
}

// The counts that HeaderlessFields accepts, in words; a change to one needs the same change in the
// other. Empty for the layouts that have a header.
std::string FieldCountsText(LogLayout layout, const std::vector<std::string>& columns) {
    if (!columns.empty())
        return std::to_string(columns.size());
    switch (layout) {
    case LogLayout::Asterisk:
        return "16 to 21";
    case LogLayout::AsteriskCustom:
        return "19";
    case LogLayout::FreeSwitch:
        return "15 or 13";
    case LogLayout::Csv:
    case LogLayout::QuarterHours:
        break;
    }
    return {};
}

FieldMap CsvFields(const std::vector<std::string_view>& header,
                   const std::vector<std::string>& mapping) {
    const CsvMapping roles = ReadMapping(mapping);
    FieldMap map;
    // Copied into strings, because the header's views do not outlive the row they came from.
    map.names.assign(header.begin(), header.end());
    map.epochTimes = true;
    map.start = HeaderColumn(header, roles.start);
    map.end = HeaderColumn(header, roles.end);
    map.duration = HeaderColumn(header, roles.duration);
    map.id = HeaderColumn(header, roles.id);
    map.blocked = HeaderColumn(header, roles.blocked);
    if (map.start < 0 || (map.end < 0 && map.duration < 0))
        throw LayoutFault("the header names no " +
                          (map.start < 0
                               ? QuotedText(roles.start)
                               : QuotedText(roles.end) + " or " + QuotedText(roles.duration)) +
                          " column");
    // A default name may be missing from the header, but one the caller gave must be there. With
    // the header start,duration an empty mapping works and leaves id at -1, while id=call throws.
    for (const std::string& item : mapping) {
        const std::string name = item.substr(item.find('=') + 1);
        if (HeaderColumn(header, name) < 0)
            throw LayoutFault("the header names no " + QuotedText(name) + " column");
    }
    return map;
}

// Stricter than a csv header: the same columns in the same order and case, with none added.
bool IsQuarterHourHeader(const std::vector<std::string_view>& fields) {
    return std::equal(fields.begin(), fields.end(), QuarterHourColumns.begin(),
                      QuarterHourColumns.end());
}

// Runs the real mapping and turns its fault into false, so this test cannot disagree with
// CsvFields. A malformed mapping item gives false too.
bool IsCsvHeader(const std::vector<std::string_view>& fields,
                 const std::vector<std::string>& mapping) {
    try {
        CsvFields(fields, mapping);
        return true;
    } catch (const LayoutFault&) {
        return false;
    }
}

// The size is compared first because the checks after it index into the row. Only answer may be
// empty, as for a call nobody picked up; start and end must hold a time wherever the map has them.
bool RowFits(const FieldMap& map, const std::vector<std::string_view>& row) {
    return row.size() == map.names.size() && TimeFits(map, map.start, row, false) &&
           TimeFits(map, map.answer, row, true) && TimeFits(map, map.end, row, false) &&
           NumberFits(map.duration, row) && NumberFits(map.billsec, row);
}

} // namespace trunkwise
