#include "calc/calls/gzip_inflater.h"

#include <utility>

// Builds without zlib (WebAssembly, where the browser inflates; a cross
// build's system root without it) still tell gzip from text, and say so.

namespace trunkwise {

struct GzipInflater::Stream {};

bool IsGzip(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f &&
           static_cast<unsigned char>(bytes[1]) == 0x8b;
}

GzipInflater::GzipInflater(std::function<void(std::string_view)> text)
    : text_(std::move(text)) {
    throw GzipFault("compressed with gzip, which this build does not inflate");
}

GzipInflater::~GzipInflater() = default;

void GzipInflater::Feed(std::string_view) {}

void GzipInflater::Finish() {}

} // namespace trunkwise
