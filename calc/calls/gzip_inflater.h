#pragma once

// gzip inflated in slices with zlib, so that a compressed log streams through
// the same slices as a plain one. Members written one after another, as
// "cat a.gz b.gz" makes them, inflate to one text.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace trunkwise {

// A gzip stream is damaged or ends before its end.
class GzipFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether bytes begin as gzip does (its two magic bytes).
bool IsGzip(std::string_view bytes);

class GzipInflater {
public:
    // text receives the inflated bytes in pieces.
    explicit GzipInflater(std::function<void(std::string_view)> text);
    ~GzipInflater();
    GzipInflater(const GzipInflater&) = delete;
    GzipInflater& operator=(const GzipInflater&) = delete;

    void Feed(std::string_view bytes);
    // The compressed input ended; throws GzipFault if a member was cut off.
    void Finish();

private:
    struct Stream;
    std::unique_ptr<Stream> stream_;
    std::function<void(std::string_view)> text_;
};

} // namespace trunkwise
