#pragma once

// Busy-hour traffic from what a switch counts: calls and their average
// holding time, or hundred-call-seconds (CCS). The result is computed from
// the decimals as typed, in integers, and handed on as the text a user would
// type into the traffic field, so the request that follows reads it exactly
// as it reads a typed value, with the same checks and messages. The command
// line's --calls, --holding and --ccs and the page's "Traffic from calls"
// both come here, so the two cannot disagree.

#include <cstdint>
#include <string>
#include <string_view>

namespace trunkwise {

// What traffic from calls accepts, each above 0: its messages and the fronts'
// descriptions of the inputs are made from these.
inline constexpr std::uint64_t MaxCalls = 1'000'000;
inline constexpr std::uint64_t MaxCcs = 1'000'000;
inline constexpr std::uint64_t MaxHoldingHours = 24;
// Hundred-call-seconds in an hour: so many CCS are one erlang.
inline constexpr std::uint64_t CcsPerErlang = 36;
// Each number typed keeps at most this many decimals, its exponent applied.
inline constexpr int MaxTypedDecimals = 6;

// The traffic text keeps at most this many decimals, a millionth of an
// erlang, far finer than the 0.05-erlang grid of the traffic search.
inline constexpr int CallTrafficDecimals = 6;

struct CallTraffic {
    // Erlangs in plain decimals with the given separator and no trailing
    // zeros, such as "5" or "13,888889".
    std::string text;
    // True when the exact quotient has more decimals than are kept (1/3 of
    // an erlang, say): the text is then rounded half up at the last one.
    bool rounded = false;
};

enum class CallInput { Calls, Holding, Ccs };

// calls × seconds ÷ 3600. calls: a decimal above 0 and at most MaxCalls.
// holding: seconds ("180"), or with a unit ("180 s", "3 min", "0.05 h"), or
// minutes and seconds ("3:00") or hours, minutes and seconds ("1:03:00");
// above 0 and at most MaxHoldingHours. Each number is read as ReadDecimal
// (exact_decimal.h) reads one, blanks, separator and exponent included,
// except on the clock, whose fields are whole numbers in plain digits. Under
// a separator other than the point, a count of calls of the form "1.200" or
// "1.000.000" (one to three digits, not starting with 0, then groups of three
// after points) is refused, naming its readings: the point may stand between
// thousands there. A value that cannot be read or lies out of range is
// refused by a RequestRefused (refusal.h) naming its CallInput: "\"0\" is
// outside the accepted calls, above 0 and up to 1000000".
CallTraffic TrafficFromCalls(std::string_view calls, std::string_view holding, char separator);

// ccs ÷ CcsPerErlang. Above 0 and at most MaxCcs; refused as a count of
// calls is for points between thousands.
CallTraffic TrafficFromCcs(std::string_view ccs, char separator);

} // namespace trunkwise
