/*
 * Turns the options of one subcommand into a BandwidthRequest, prints the answer to out and
 * reports a refused request on err. BandwidthCommand ties the options to a shared state object and
 * stores a closure that hands this state to RunBandwidthState, which copies the given options into
 * a request for RunBandwidth to calculate and print. Option values travel as plain text, and a
 * refusal comes back as an exception that names the option concerned.
 */
#include "cli/bandwidth_command.h"

#include "calc/numbers/number_text.h"
#include "calc/numbers/refusal.h"
#include "calc/requests/trunk_bandwidth.h"
#include "cli/exit_codes.h"

#include <memory>
#include <ostream>
#include <string>

namespace trunkwise {

namespace {

// Serves both the registration of the options and the refusal messages, so the two always show the
// same spelling. A value that matches no case gives the empty string.
const char* BandwidthOptionName(BandwidthOption option) {
    switch (option) {
    case BandwidthOption::Lines:
        return "--lines";
    case BandwidthOption::Codec:
        return "--codec";
    case BandwidthOption::PacketTime:
        return "--ptime";
    case BandwidthOption::Link:
        return "--link";
    }
    return "";
}

int RunBandwidth(const BandwidthRequest& request, bool explain, std::ostream& out,
                 std::ostream& err) {
    try {
        // The whole result exists before the first write, so a request that BandwidthFor refuses
        // leaves out untouched.
        const TrunkBandwidth bandwidth =
            BandwidthFor(request, DefaultFormatSettings().DecimalSeparator);
        // The bare total is the first line with or without --explain; the named figures only
        // follow it.
        out << bandwidth.total << '\n';
        if (explain)
            for (const BandwidthFigure& figure : bandwidth.figures)
                out << figure.name << ": " << figure.value << '\n';
    } catch (const RequestRefused& refused) {
        Complain(err) << BandwidthOptionName(refused.FieldOf<BandwidthOption>()) << ": "
                      << refused.Reason() << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

struct BandwidthState {
    SingleOption lines;
    SingleOption codec;
    SingleOption packetTime;
    SingleOption link;
    bool srtp = false;
    bool explain = false;
};

int RunBandwidthState(const BandwidthState& state, std::ostream& out, std::ostream& err) {
    // Thrown outside the try block of RunBandwidth, so this fault leaves for the caller instead of
    // becoming the RequestMessage exit code.
    if (!state.lines.Given())
        throw UsageFault(state.lines.name + " is missing");
    BandwidthRequest request;
    request.lines = state.lines.Value();
    // An option that was not given leaves the request's own initial value in place, the same value
    // the help text prints as the default.
    if (state.codec.Given())
        request.codec = state.codec.Value();
    if (state.packetTime.Given())
        request.packetTime = state.packetTime.Value();
    if (state.link.Given())
        request.link = state.link.Value();
    request.srtp = state.srtp;
    return RunBandwidth(request, state.explain, out, err);
}

// "ip 0 (the IP rate), ethernet 18 (header 14, FCS 4), ..."
std::string LinkChoices() {
    std::string choices;
    for (const BandwidthLink& link : BandwidthLinks)
        choices += (choices.empty() ? "" : ", ") + std::string(link.name) + " " +
                   std::to_string(link.bytes) + " (" + std::string(link.counts) + ")";
    return choices;
}

} // namespace

Subcommand BandwidthCommand() {
    Subcommand subcommand;
    subcommand.name = "bandwidth";
    subcommand.description = "Print the kbit/s that the lines take in each direction as SIP calls: "
                             "RTP packets with their IP, UDP and link overheads";
    // The closure below keeps a copy of this pointer, so the registered members outlive this
    // function. A local object would be gone by the time the options are filled in.
    auto state = std::make_shared<BandwidthState>();
    const BandwidthRequest defaults;
    AddSingle(subcommand, state->lines, BandwidthOptionName(BandwidthOption::Lines),
              "Simultaneous calls, a whole number from 1 to " + std::to_string(BandwidthMostLines) +
                  " (required)",
              "N");
    AddSingle(subcommand, state->codec, BandwidthOptionName(BandwidthOption::Codec),
              AcceptedCodecs() + ", in any case, with the name's dot or without it (default: " +
                  defaults.codec + ")",
              "CODEC");
    AddSingle(subcommand, state->packetTime, BandwidthOptionName(BandwidthOption::PacketTime),
              "Packet time in milliseconds, " + AcceptedPacketTimes() +
                  " (default: " + defaults.packetTime + ")",
              "MS");
    AddSingle(subcommand, state->link, BandwidthOptionName(BandwidthOption::Link),
              "Bytes the link adds to each packet: " + LinkChoices() +
                  " (default: " + defaults.link + ")",
              "LINK");
    AddFlag(subcommand, state->srtp, "--srtp",
            "SRTP: 10 bytes more in each packet, its authentication tag");
    AddFlag(subcommand, state->explain, "--explain",
            "After the answer, the figures of one call: its kbit/s, its packets "
            "per second and the bytes of each packet");
    subcommand.synopsis =
        " --lines N [--codec CODEC] [--ptime MS] [--link LINK] [--srtp] [--explain]";
    // Reads the state when run is called, not when the closure is made, so the options must be
    // parsed in between.
    subcommand.run = [state](std::ostream& out, std::ostream& err) {
        return RunBandwidthState(*state, out, err);
    };
    return subcommand;
}

} // namespace trunkwise
