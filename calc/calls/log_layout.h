#pragma once

// The layouts of call logs that Trunkwise reads: which field of a row holds
// what, by the names their writers give the columns, and whether a row fits
// a layout, for telling an unnamed log's layout from its first rows.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

enum class LogLayout {
    // cdr_csv: no header, 16 fields and 17 to 21 by count.
    Asterisk,
    // cdr_custom with the order of its sample configuration, 19 fields.
    AsteriskCustom,
    // mod_cdr_csv's example template, 15 fields or its first 13.
    FreeSwitch,
    // Any file whose header row names the columns.
    Csv,
    // The quarter-hour sums that the busy hour writes, read back.
    QuarterHours,
};

inline constexpr std::array AllLogLayouts = {LogLayout::Asterisk, LogLayout::AsteriskCustom,
                                             LogLayout::FreeSwitch, LogLayout::Csv,
                                             LogLayout::QuarterHours};

// "asterisk", "asterisk-custom", "freeswitch", "csv", "quarter-hours".
std::string_view LogLayoutName(LogLayout layout);
std::optional<LogLayout> ReadLogLayout(std::string_view name);

// Which channel of an Asterisk row is the trunk's, and so tells the lines a
// call id seizes apart: the caller's for a trunk calls come in on, the
// called party's for one they go out on.
enum class TrunkSide { Channel, DstChannel };

// The header of the quarter-hour sums, its columns in order.
inline constexpr std::array<std::string_view, 6> QuarterHourColumns = {
    "date", "start", "seconds", "erlangs", "bids", "blocked"};

// Where one row's fields are, as indices into it; -1 where it has none.
struct FieldMap {
    std::vector<std::string> names;
    int start = -1;
    int answer = -1;
    int end = -1;
    int duration = -1;
    int billsec = -1;
    // The call id, and the one to use where it is empty (Asterisk's
    // linkedid, then uniqueid).
    int id = -1;
    int fallbackId = -1;
    // The trunk's channel, which with the call id makes one seizure.
    int side = -1;
    // The field that the default rule for blocked bids reads.
    int blocked = -1;
    // csv only: times may be whole epoch seconds too.
    bool epochTimes = false;

    int Column(std::string_view name) const;
};

// A column name that a layout or a mapping does not have, or a mapping that
// does not say where the times are.
class LayoutFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of a layout without a header for a row of fieldCount fields,
// or nothing where the layout has no such row. columns, if not empty, names
// a log configured otherwise, in order (Asterisk's layouts only).
std::optional<FieldMap> HeaderlessFields(LogLayout layout, std::size_t fieldCount,
                                         const std::vector<std::string>& columns, TrunkSide side);

// Field counts a headerless layout has, for messages: "16 to 21", "15 or 13".
std::string FieldCountsText(LogLayout layout, const std::vector<std::string>& columns);

// The fields of a csv log from its header row, by the names start, end,
// duration, id and blocked (any case), or as mapping's ROLE=NAME items
// say. Throws LayoutFault when the header lacks a start, or both an end and
// a duration, or a mapped name.
FieldMap CsvFields(const std::vector<std::string_view>& header,
                   const std::vector<std::string>& mapping);

// Whether a header row is the quarter-hour sums' header, or names a csv
// log's start and its end or duration.
bool IsQuarterHourHeader(const std::vector<std::string_view>& fields);
bool IsCsvHeader(const std::vector<std::string_view>& fields,
                 const std::vector<std::string>& mapping);

// Whether a row fits the fields: its time fields read as times (the answer
// may be empty), its duration and billsec as whole numbers.
bool RowFits(const FieldMap& fields, const std::vector<std::string_view>& row);

} // namespace trunkwise
