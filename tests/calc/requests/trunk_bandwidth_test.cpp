#include "calc/requests/trunk_bandwidth.h"

#include "calc/numbers/refusal.h"
#include "tests/case_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trunkwise {
namespace {

using cases::CaseName;
using cases::PrintTo;

struct AnswerCase {
    const char* name;
    BandwidthRequest request;
    char separator;
    const char* total;
    const char* perCall;
    const char* packetsPerSecond;
    const char* bytesPerPacket;
};

BandwidthRequest Request(std::string lines, std::string codec = "G.711",
                         std::string packetTime = "20", std::string link = "ethernet",
                         bool srtp = false) {
    return {std::move(lines), std::move(codec), std::move(packetTime), std::move(link), srtp};
}

class BandwidthAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(BandwidthAnswers, GiveTheRoundedExactRatesAndTheirFigures) {
    const AnswerCase& row = GetParam();
    const TrunkBandwidth bandwidth = BandwidthFor(row.request, row.separator);
    EXPECT_EQ(bandwidth.total, row.total);
    EXPECT_EQ(bandwidth.perCall, row.perCall);
    ASSERT_EQ(bandwidth.figures.size(), 3u);
    EXPECT_EQ(bandwidth.figures[0].name, "per call in kbit/s");
    EXPECT_EQ(bandwidth.figures[0].value, row.perCall);
    EXPECT_EQ(bandwidth.figures[1].name, "packets per second");
    EXPECT_EQ(bandwidth.figures[1].value, row.packetsPerSecond);
    EXPECT_EQ(bandwidth.figures[2].name, "bytes per packet");
    EXPECT_EQ(bandwidth.figures[2].value, row.bytesPerPacket);
}

INSTANTIATE_TEST_SUITE_P(
    Definition, BandwidthAnswers,
    testing::Values(
        // 160 + 40 + 18 bytes, 50 a second.
        AnswerCase{"Defaults", Request("14"), '.', "1220.8", "87.2", "50", "218"},
        // 14 × 79.4666… is 1112.53…; 14 × the rounded 79.5 would be 1113.0.
        AnswerCase{"RoundedOnceFromTheExactProduct", Request("14", "G.711", "30"), '.', "1112.5",
                   "79.5", "33.3", "298"},
        // 3 × 79.4666… is 238.4 exactly, not 3 × 79.5.
        AnswerCase{"ThirdsAddUpToAWholeTenth", Request("3", "G.711", "30"), '.', "238.4", "79.5",
                   "33.3", "298"},
        // 8 × 92 / 30 = 24.533…: below the half, down.
        AnswerCase{"RoundsDownBelowTheHalf", Request("1", "G.729", "30", "vlan"), '.', "24.5",
                   "24.5", "33.3", "92"},
        AnswerCase{"SixtyMillisecondsRoundsThePacketRateUp", Request("1", "G.729", "60"), '.',
                   "15.7", "15.7", "16.7", "118"},
        AnswerCase{"FortyMillisecondsIsAWholePacketRate", Request("1", "G.711", "40"), '.', "75.6",
                   "75.6", "25", "378"},
        AnswerCase{"TenMilliseconds", Request("2", "G.711", "10"), '.', "220.8", "110.4", "100",
                   "138"},
        AnswerCase{"IpRateHasNoLinkBytes", Request("1", "G.711", "20", "ip"), '.', "80.0", "80.0",
                   "50", "200"},
        AnswerCase{"VlanAddsTheTag", Request("1", "G.711", "20", "vlan"), '.', "88.8", "88.8", "50",
                   "222"},
        AnswerCase{"WireAddsPreambleAndGap", Request("1", "G.711", "20", "wire"), '.', "95.2",
                   "95.2", "50", "238"},
        AnswerCase{"SrtpAddsTenBytes", Request("1", "G.711", "20", "ethernet", true), '.', "91.2",
                   "91.2", "50", "228"},
        AnswerCase{"G722SendsAsMuchAsG711", Request("1", "G.722"), '.', "87.2", "87.2", "50",
                   "218"},
        AnswerCase{"G726HalvesThePayload", Request("1", "G.726"), '.', "55.2", "55.2", "50", "138"},
        AnswerCase{"CommaSeparator", Request("14", "G.711", "30"), ',', "1112,5", "79,5", "33,3",
                   "298"},
        AnswerCase{"CommaSeparatorReadInTheCounts", Request("14,0", "G.711", "30,0"), ',', "1112,5",
                   "79,5", "33,3", "298"},
        AnswerCase{"NoThousandsSeparator", Request("10000", "G.711", "10", "wire", true), '.',
                   "1344000.0", "134.4", "100", "168"},
        AnswerCase{"BlanksAroundEveryText", Request(" 14\t", " g711 ", " 20 ", " Ethernet "), '.',
                   "1220.8", "87.2", "50", "218"}),
    CaseName());

struct MbitCase {
    const char* name;
    BandwidthRequest request;
    char separator;
    const char* total;
    const char* totalMbit;
};

class BandwidthMbit : public testing::TestWithParam<MbitCase> {};

TEST_P(BandwidthMbit, AboveAThousandKbitTheTotalInMbitToo) {
    const MbitCase& row = GetParam();
    const TrunkBandwidth bandwidth = BandwidthFor(row.request, row.separator);
    EXPECT_EQ(bandwidth.total, row.total);
    EXPECT_EQ(bandwidth.totalMbit, row.totalMbit);
}

INSTANTIATE_TEST_SUITE_P(
    Definition, BandwidthMbit,
    testing::Values(
        // 25 × 8 × 50 bytes ÷ 10 ms: exactly 1000.
        MbitCase{"AThousandExactlyIsKbitOnly", Request("25", "G.729", "10", "ip"), '.', "1000.0",
                 ""},
        MbitCase{"JustAbove", Request("26", "G.729", "10", "ip"), '.', "1040.0", "1.04"},
        MbitCase{"EveryDigitOfTheTotal", Request("14"), '.', "1220.8", "1.2208"},
        MbitCase{"Comma", Request("14"), ',', "1220,8", "1,2208"},
        MbitCase{"WholeMbit", Request("10000"), '.', "872000.0", "872"},
        MbitCase{"OneLine", Request("1"), '.', "87.2", ""}),
    CaseName());

struct NameCase {
    const char* name;
    const char* codec;
    const char* link;
    const char* perCall;
};

class BandwidthNames : public testing::TestWithParam<NameCase> {};

TEST_P(BandwidthNames, MatchInAnyCaseWithOrWithoutTheDot) {
    const NameCase& row = GetParam();
    EXPECT_EQ(BandwidthFor(Request("1", row.codec, "20", row.link), '.').perCall, row.perCall);
}

INSTANTIATE_TEST_SUITE_P(Spellings, BandwidthNames,
                         testing::Values(NameCase{"G711Bare", "g711", "ethernet", "87.2"},
                                         NameCase{"G711Dotted", "G.711", "ethernet", "87.2"},
                                         NameCase{"Pcmu", "pcmu", "ethernet", "87.2"},
                                         NameCase{"Pcma", "PCMA", "ethernet", "87.2"},
                                         NameCase{"G722Upper", "G722", "ethernet", "87.2"},
                                         NameCase{"G726Mixed", "g.726", "ethernet", "55.2"},
                                         NameCase{"G729a", "g.729a", "ethernet", "31.2"},
                                         NameCase{"G729A", "G729A", "ethernet", "31.2"},
                                         NameCase{"LinkUpper", "g711", "IP", "80.0"},
                                         NameCase{"LinkMixed", "g711", "Vlan", "88.8"}),
                         CaseName());

struct RefusalCase {
    const char* name;
    BandwidthRequest request;
    BandwidthOption option;
    std::string reason;
};

class BandwidthRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(BandwidthRefusals, NameTheOptionQuoteTheTextAndListWhatIsAccepted) {
    const RefusalCase& row = GetParam();
    try {
        BandwidthFor(row.request, '.');
        FAIL() << "accepted";
    } catch (const RequestRefused& refused) {
        EXPECT_EQ(refused.FieldOf<BandwidthOption>(), row.option);
        EXPECT_EQ(refused.Reason(), row.reason);
    }
}

const std::string OutsideLines =
    "is outside the accepted line counts, whole numbers from 1 to 10000";
const std::string Codecs =
    "is not one of the codecs: G.711 (also PCMU, PCMA), G.722, G.726 or G.729 (also G.729a)";
const std::string PacketTimes = "is not one of the packet times: 10, 20, 30, 40 or 60 ms";
const std::string Links = "is not one of the links: ip, ethernet, vlan or wire";

INSTANTIATE_TEST_SUITE_P(
    Refused, BandwidthRefusals,
    testing::Values(
        RefusalCase{"LinesEmpty", Request(""), BandwidthOption::Lines, R"("" is not a number)"},
        RefusalCase{"LinesWord", Request("many"), BandwidthOption::Lines,
                    R"("many" is not a number)"},
        RefusalCase{"LinesZero", Request("0"), BandwidthOption::Lines, R"("0" )" + OutsideLines},
        RefusalCase{"LinesAboveTheMost", Request("10001"), BandwidthOption::Lines,
                    R"("10001" )" + OutsideLines},
        RefusalCase{"LinesFraction", Request("14.5"), BandwidthOption::Lines,
                    R"("14.5" )" + OutsideLines},
        RefusalCase{"LinesNegative", Request("-14"), BandwidthOption::Lines,
                    R"("-14" )" + OutsideLines},
        RefusalCase{"LinesHuge", Request("1e99999"), BandwidthOption::Lines,
                    R"("1e99999" )" + OutsideLines},
        RefusalCase{"CodecUnknown", Request("14", "G.723"), BandwidthOption::Codec,
                    R"("G.723" )" + Codecs},
        RefusalCase{"CodecEmpty", Request("14", ""), BandwidthOption::Codec, R"("" )" + Codecs},
        RefusalCase{"CodecOnlyDots", Request("14", ".."), BandwidthOption::Codec,
                    R"(".." )" + Codecs},
        // With the dots of the name or none, not dots anywhere.
        RefusalCase{"CodecDottedThroughout", Request("14", "p.c.m.u"), BandwidthOption::Codec,
                    R"("p.c.m.u" )" + Codecs},
        RefusalCase{"CodecDotMoved", Request("14", "G7.11"), BandwidthOption::Codec,
                    R"("G7.11" )" + Codecs},
        RefusalCase{"CodecDotDoubled", Request("14", "G..729a"), BandwidthOption::Codec,
                    R"("G..729a" )" + Codecs},
        RefusalCase{"CodecWithRate", Request("14", "G.711-64"), BandwidthOption::Codec,
                    R"("G.711-64" )" + Codecs},
        RefusalCase{"PacketTimeBetween", Request("14", "g711", "25"), BandwidthOption::PacketTime,
                    R"("25" )" + PacketTimes},
        RefusalCase{"PacketTimeFraction", Request("14", "g711", "20.5"),
                    BandwidthOption::PacketTime, R"("20.5" )" + PacketTimes},
        RefusalCase{"PacketTimeWord", Request("14", "g711", "short"), BandwidthOption::PacketTime,
                    R"("short" )" + PacketTimes},
        RefusalCase{"LinkUnknown", Request("14", "g711", "20", "wifi"), BandwidthOption::Link,
                    R"("wifi" )" + Links},
        RefusalCase{"LinkDotted", Request("14", "g711", "20", "i.p"), BandwidthOption::Link,
                    R"("i.p" )" + Links},
        // The first refused text, in the options' order, is the one reported.
        RefusalCase{"LinesBeforeCodec", Request("0", "x", "1", "y"), BandwidthOption::Lines,
                    R"("0" )" + OutsideLines},
        RefusalCase{"CodecBeforePacketTime", Request("1", "x", "1", "y"), BandwidthOption::Codec,
                    R"("x" )" + Codecs},
        RefusalCase{"ControlBytesEscaped", Request("14", "g\x1b[31m"), BandwidthOption::Codec,
                    R"("g\x1B[31m" )" + Codecs}),
    CaseName());

} // namespace
} // namespace trunkwise
