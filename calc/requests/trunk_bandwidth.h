#pragma once

// The bandwidth a SIP trunk's calls take on the network, in each direction,
// for the lines an Erlang B answer gives. A call sends one RTP packet each
// packet time: the codec's payload, the IPv4, UDP and RTP headers (40 bytes),
// the link's own overhead and, with SRTP, a 10-byte authentication tag. The
// bytes are whole numbers and the rates exact fractions, so a trunk's figure
// is rounded once, from the exact product of lines and per-call rate, never
// from a rounded per-call figure. The command line's bandwidth subcommand and
// the page's "SIP trunk bandwidth" section both come here, with the texts the
// user chose or typed, so the two read, refuse and round alike.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace trunkwise {

struct BandwidthCodec {
    std::string_view name;
    int kbitPerSecond;
    // Other names the codec goes by, empty where unused.
    std::array<std::string_view, 2> alsoCalled;
};

inline constexpr std::array<BandwidthCodec, 4> BandwidthCodecs{{
    {"G.711", 64, {"PCMU", "PCMA"}},
    {"G.722", 64, {}},
    {"G.726", 32, {}},
    {"G.729", 8, {"G.729a"}},
}};

inline constexpr std::array<int, 5> BandwidthPacketTimes{10, 20, 30, 40, 60};

// What a link adds to each IP packet. Published per-call tables disagree on
// it, so it is the user's choice and is always stated.
struct BandwidthLink {
    std::string_view name;
    int bytes;
    std::string_view counts;
};

inline constexpr std::array<BandwidthLink, 4> BandwidthLinks{{
    {"ip", 0, "the IP rate"},
    {"ethernet", 18, "header 14, FCS 4"},
    {"vlan", 22, "Ethernet with an 802.1Q tag"},
    {"wire", 38, "Ethernet with preamble 8 and inter-frame gap 12"},
}};

inline constexpr int BandwidthMostLines = 10000;

// The texts as typed or chosen; the defaults are the presets most tables
// start from.
struct BandwidthRequest {
    std::string lines;
    std::string codec{BandwidthCodecs[0].name};
    std::string packetTime = "20";
    std::string link{BandwidthLinks[1].name};
    bool srtp = false;
};

enum class BandwidthOption { Lines, Codec, PacketTime, Link };

// One figure to check the answer by, as "per call in kbit/s" and "87.2".
struct BandwidthFigure {
    std::string name;
    std::string value;
};

struct TrunkBandwidth {
    // kbit/s in each direction for all the lines, then for one call, each to
    // one decimal with the separator.
    std::string total;
    std::string perCall;
    // Above 1000 kbit/s, the total in Mbit/s as well, exact, without the
    // zeros that end it ("1.2208"); empty otherwise.
    std::string totalMbit;
    // Per call: the per-call rate, the packets a second (one decimal where
    // not whole) and the bytes a packet.
    std::vector<BandwidthFigure> figures;
};

// Lines: a whole number from 1 to BandwidthMostLines, the separator read as
// well as ".". Codec names match in any case, with their dots or without;
// links in any case. Blanks around any text are ignored. Throws
// RequestRefused (refusal.h) naming the BandwidthOption of the first text
// refused, in the order of BandwidthOption: "\"g723\" is not one of the
// codecs: G.711 (also PCMU, PCMA), ...".
TrunkBandwidth BandwidthFor(const BandwidthRequest& request, char separator);

// What each option accepts, for help texts and refusals: "G.711 (also PCMU,
// PCMA), G.722, G.726 or G.729 (also G.729a)", "10, 20, 30, 40 or 60",
// "ip, ethernet, vlan or wire".
std::string AcceptedCodecs();
std::string AcceptedPacketTimes();
std::string AcceptedLinks();

} // namespace trunkwise
