#include "cli/bandwidth_command.h"

#include "calc/numbers/number_text.h"
#include "cli/exit_codes.h"

#include <ostream>

namespace trunkwise {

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
        const TrunkBandwidth bandwidth =
            BandwidthFor(request, DefaultFormatSettings().DecimalSeparator);
        out << bandwidth.total << '\n';
        if (explain)
            for (const BandwidthFigure& figure : bandwidth.figures)
                out << figure.name << ": " << figure.value << '\n';
    } catch (const BandwidthRefused& refused) {
        err << "trunkwise-cli: " << BandwidthOptionName(refused.option) << ": " << refused.reason
            << '\n';
        return exit_code::RequestMessage;
    }
    return exit_code::Success;
}

} // namespace trunkwise
