/*
 * Inflates gzip data slice by slice through one zlib stream and hands the text on in pieces of at
 * most 64 KiB. The stream's state lasts from one Feed to the next, so a member may be split
 * anywhere; Finish, called after the last slice, tells a whole input from one that stops inside a
 * member.
 */
#include "calc/calls/gzip_inflater.h"

#include <zlib.h>

#include <array>
#include <utility>

namespace trunkwise {

struct GzipInflater::Stream {
    // Zeroed, since inflateInit2 reads the allocator fields: null there means zlib's own
    // allocator.
    z_stream z{};
    std::array<unsigned char, 1 << 16> out{};
    // Between members, or before the first: an input that ends here is whole.
    bool atMemberStart = true;
};

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

GzipInflater::GzipInflater(std::function<void(std::string_view)> text)
    : stream_(std::make_unique<Stream>())
    , text_(std::move(text)) {
    // 16 + 15: a gzip header and trailer, the largest window.
    if (inflateInit2(&stream_->z, 16 + MAX_WBITS) != Z_OK)
        throw GzipFault("zlib could not start inflating");
}

GzipInflater::~GzipInflater() {
    inflateEnd(&stream_->z);
}

void GzipInflater::Feed(std::string_view bytes) {
    z_stream& z = stream_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    // A full output buffer may leave more output inside zlib.
    bool full = false;
    while (z.avail_in > 0 || full) {
        // A round run only to drain output has no input and must not clear the flag, or a member
        // whose text exactly fills the buffer would look cut off.
        if (z.avail_in > 0)
            stream_->atMemberStart = false;
        z.next_out = stream_->out.data();
        z.avail_out = static_cast<uInt>(stream_->out.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = stream_->out.size() - z.avail_out;
        if (produced > 0)
            text_(std::string_view(reinterpret_cast<const char*>(stream_->out.data()), produced));
        full = z.avail_out == 0;
        if (status == Z_STREAM_END) {
            // Keeps next_in and avail_in, so the bytes left in the slice are read as the next
            // member.
            inflateReset(&z);
            stream_->atMemberStart = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            throw GzipFault("damaged gzip data");
        }
    }
}

void GzipInflater::Finish() {
    if (!stream_->atMemberStart)
        throw GzipFault("gzip data cut off");
}

} // namespace trunkwise
