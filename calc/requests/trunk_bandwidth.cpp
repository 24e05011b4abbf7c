/*
 * Turns the four texts of a bandwidth request into rates by integer arithmetic. BandwidthFor reads
 * each text through its own reader, which returns an accepted value or refuses, then adds up the
 * bytes of one packet and derives the rates from them. Rates are held in tenths of a kbit/s until
 * they are written as text. The Accepted functions list the same tables that the readers search,
 * so a refusal names exactly the choices there are.
 */
#include "calc/requests/trunk_bandwidth.h"

#include "calc/numbers/exact_decimal.h"
#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/numbers/typed_field.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trunkwise {

namespace {

// IPv4 20, UDP 8 and RTP 12.
constexpr int HeaderBytes = 40;
// SRTP's 80-bit authentication tag.
constexpr int SrtpTagBytes = 10;

// "a, b or c", each item as text writes it.
template <typename Items, typename Text> std::string Listed(const Items& items, Text text) {
    std::vector<std::string> choices;
    for (const auto& item : items)
        choices.push_back(text(item));
    return ChoicesText(choices);
}

// Lower case; without dots too where asked.
std::string Folded(std::string_view text, bool dropDots) {
    // Only the ASCII letters A to Z change, whatever the locale.
    std::string folded;
    for (const char c : text)
        if (c != '.' || !dropDots)
            folded += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return folded;
}

// A codec's name in any case, with its dots or without them: "G.729a" is
// also "g729A", but not "g.7.29a".
bool NamesCodec(const std::string& folded, std::string_view name) {
    // Unused alsoCalled slots are empty; without the first test a blank codec text would match one
    // of them and be taken for G.722.
    return !name.empty() && (folded == Folded(name, false) || folded == Folded(name, true));
}

std::uint64_t ReadLines(const TypedField& field, char separator) {
    return field.Count(field.Number(separator), "line counts", WholeNumbers(1, BandwidthMostLines),
                       separator);
}

// The reference points into the constant table BandwidthCodecs, so it outlives the call.
const BandwidthCodec& ReadCodec(const TypedField& field) {
    // The typed dots are kept here, so that NamesCodec can demand either all of the name's dots or
    // none.
    const std::string folded = Folded(field.Trimmed(), false);
    for (const BandwidthCodec& codec : BandwidthCodecs) {
        if (NamesCodec(folded, codec.name))
            return codec;
        for (const std::string_view other : codec.alsoCalled)
            if (NamesCodec(folded, other))
                return codec;
    }
    field.Refuse(NotOneOfReason("codecs", AcceptedCodecs()));
}

int ReadPacketTime(const TypedField& field, char separator) {
    const std::optional<Decimal> value = ReadTrimmedDecimal(field.Trimmed(), separator).value;
    // The time is compared as a number, not as text. A text that is no number, or a fraction such
    // as 20.5, leaves whole empty and ends in the same refusal as an unlisted time.
    const std::optional<std::uint64_t> whole = value ? WholeUnits(*value, 0) : std::nullopt;
    for (const int milliseconds : BandwidthPacketTimes)
        if (whole && *whole == std::uint64_t(milliseconds))
            return milliseconds;
    field.Refuse(NotOneOfReason("packet times", AcceptedPacketTimes() + " ms"));
}

const BandwidthLink& ReadLink(const TypedField& field) {
    // Only the typed text is folded, so the names in BandwidthLinks must stay in lower case.
    const std::string folded = Folded(field.Trimmed(), false);
    for (const BandwidthLink& link : BandwidthLinks)
        if (folded == link.name)
            return link;
    field.Refuse(NotOneOfReason("links", AcceptedLinks()));
}

// numerator / denominator in tenths, rounded half up.
std::uint64_t Tenths(std::uint64_t numerator, std::uint64_t denominator) {
    // Adding half the divisor before the division rounds half up without floating point: 1744 / 20
    // gives (34880 + 20) / 40 = 872, which is 87.2.
    return (20 * numerator + denominator) / (2 * denominator);
}

std::string OneDecimal(std::uint64_t tenths, char separator) {
    return FixedUnits(tenths, 1, 1, separator);
}

} // namespace

TrunkBandwidth BandwidthFor(const BandwidthRequest& request, char separator) {
    // The four reads stand in the order of BandwidthOption, and the first one to refuse ends the
    // request, so moving them changes which fault is reported.
    const std::uint64_t lines =
        ReadLines(TypedField(BandwidthOption::Lines, request.lines), separator);
    const BandwidthCodec& codec = ReadCodec(TypedField(BandwidthOption::Codec, request.codec));
    const int milliseconds =
        ReadPacketTime(TypedField(BandwidthOption::PacketTime, request.packetTime), separator);
    const BandwidthLink& link = ReadLink(TypedField(BandwidthOption::Link, request.link));
    // Every codec rate is a multiple of 8 kbit/s, so the payload is whole.
    const std::uint64_t payload = std::uint64_t(codec.kbitPerSecond * milliseconds / 8);
    // G.711 at 20 ms on ethernet without SRTP gives 160 + 40 + 18 = 218 bytes.
    const std::uint64_t bytes =
        payload + HeaderBytes + std::uint64_t(link.bytes) + (request.srtp ? SrtpTagBytes : 0);
    // bytes × 8 bits × 1000/ms packets a second ÷ 1000 = 8 × bytes / ms kbit/s.
    const std::uint64_t perCall = Tenths(8 * bytes, std::uint64_t(milliseconds));
    TrunkBandwidth bandwidth;
    // Multiplied by the lines before rounding. For 100 lines of G.729 at 30 ms on ethernet, 88
    // bytes a packet, this gives 2346.7, where the rounded 23.5 per call would give 2350.
    const std::uint64_t total = Tenths(8 * bytes * lines, std::uint64_t(milliseconds));
    bandwidth.total = OneDecimal(total, separator);
    // A tenth of a kbit/s is 10^-4 Mbit/s.
    if (total > 10000)
        bandwidth.totalMbit = WithoutTrailingZeros(FixedUnits(total, 4, 4, separator), separator);
    bandwidth.perCall = OneDecimal(perCall, separator);
    // Times of 10, 20 and 40 ms give whole rates; 30 and 60 ms do not and are shown as 33.3 and
    // 16.7.
    const bool wholePackets = 1000 % milliseconds == 0;
    bandwidth.figures = {
        {"per call in kbit/s", bandwidth.perCall},
        {"packets per second",
         wholePackets ? std::to_string(1000 / milliseconds)
                      : OneDecimal(Tenths(1000, std::uint64_t(milliseconds)), separator)},
        {"bytes per packet", std::to_string(bytes)},
    };
    return bandwidth;
}

std::string AcceptedCodecs() {
    return Listed(BandwidthCodecs, [](const BandwidthCodec& codec) {
        std::string also;
        for (const std::string_view other : codec.alsoCalled)
            if (!other.empty())
                also += (also.empty() ? "" : ", ") + std::string(other);
        return std::string(codec.name) + (also.empty() ? "" : " (also " + also + ")");
    });
}

std::string AcceptedPacketTimes() {
    return Listed(BandwidthPacketTimes,
                  [](int milliseconds) { return std::to_string(milliseconds); });
}

std::string AcceptedLinks() {
    return Listed(BandwidthLinks, [](const BandwidthLink& link) { return std::string(link.name); });
}

} // namespace trunkwise
