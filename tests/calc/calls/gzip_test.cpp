/*
 * Packs a two-call log with zlib in memory and checks that ReadLogs gets the same seconds from it
 * as from the plain text, for each slice size up to the whole file. Cut or altered copies of the
 * same bytes must be refused with a message naming the file.
 */
#include "calc/calls/gzip_inflater.h"

#include "call_log_fixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace trunkwise {
namespace {

using fixtures::ReadLogs;

std::string Gzip(const std::string& text) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // wrapper.
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // With deflateBound's room, one deflate call with Z_FINISH can reach the stream's end; the
    // surplus is trimmed below.
    std::string out(deflateBound(&z, text.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

const std::string Log =
    fixtures::AsteriskRow("SIP/c-1", "SIP/301-2", "2024-03-04 09:10:00", "2024-03-04 09:40:01",
                          1800, "ANSWERED", "1.2", "1.1") +
    fixtures::AsteriskRow("SIP/c-3", "SIP/302-4", "2024-03-04 09:20:00", "2024-03-04 09:21:00", 60,
                          "ANSWERED", "3.2", "3.1");

// gzip is told by its content, whatever the name, and read in any slices
// as the plain text is; members one after another read as one text.
TEST(GzipLog, ReadsAsThePlainLogWhereverTheSlicesSplit) {
    const CallLogSums plain = ReadLogs({}, {{"Master.csv", Log}});
    const std::string packed = Gzip(Log);
    for (std::size_t slice = 1; slice <= packed.size(); ++slice) {
        const CallLogSums sums = ReadLogs({}, {{"Master.csv", packed}}, slice);
        ASSERT_EQ(sums.days.size(), 1u);
        ASSERT_EQ(sums.days[0].seconds, plain.days[0].seconds) << slice;
        ASSERT_EQ(sums.rows.counted, 2) << slice;
    }
    // The log is cut by byte count, not by row, so the text must run on from one gzip member into
    // the next.
    const std::string halves =
        Gzip(Log.substr(0, Log.size() / 2)) + Gzip(Log.substr(Log.size() / 2));
    EXPECT_EQ(ReadLogs({}, {{"Master.csv.gz", halves}}, 7).days[0].seconds, plain.days[0].seconds);
}

TEST(GzipLog, CutOffOrDamagedIsAFaultOfTheFile) {
    // A gzip trailer is a four-byte checksum and a four-byte length. Without the last four bytes
    // the text itself is whole, but the stream never ends.
    const std::string packed = Gzip(Log);
    EXPECT_EQ(fixtures::Refusal({}, {{"a.gz", packed.substr(0, packed.size() - 4)}}),
              "a.gz: gzip data cut off");
    std::string damaged = packed;
    // The header written here takes ten bytes, so bytes 12 and 13 lie in the compressed data, past
    // the signature that marks the file as gzip.
    damaged[12] = static_cast<char>(~damaged[12]);
    damaged[13] = static_cast<char>(~damaged[13]);
    EXPECT_EQ(fixtures::Refusal({}, {{"a.gz", damaged}}), "a.gz: damaged gzip data");
}

} // namespace
} // namespace trunkwise
