#pragma once

// The bandwidth subcommand of the command line: the kbit/s that a number of
// simultaneous SIP calls take in each direction, from the core's
// trunk_bandwidth.h, in the user's locale, and with --explain the per-call
// figures behind it, or the refusal under the option's name.

#include "cli/subcommand.h"

namespace trunkwise {

Subcommand BandwidthCommand();

} // namespace trunkwise
