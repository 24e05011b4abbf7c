#pragma once

// The bandwidth subcommand of the command line: the kbit/s that a number of
// simultaneous SIP calls take in each direction, from the core's
// trunk_bandwidth.h, in the user's locale, and with --explain the per-call
// figures behind it. The command line adds the options; this writes the
// answer or the refusal under the option's name.

#include "calc/requests/trunk_bandwidth.h"

#include <iosfwd>

namespace trunkwise {

// "--lines", "--codec", "--ptime" or "--link".
const char* BandwidthOptionName(BandwidthOption option);

// Prints the answer to out and returns 0, or the refusal, with the option's
// name, to err and the refused-value exit code.
int RunBandwidth(const BandwidthRequest& request, bool explain, std::ostream& out,
                 std::ostream& err);

} // namespace trunkwise
