#pragma once

// The seizures still open, by their key (call id and channel). Every row
// looks its key up, and most find none, so the index is a table of 8-byte
// slots probed in order: a lookup reads one or two cache lines of it, where a
// map of nodes reads a node and its key for each candidate. Seizures live in
// one array whose places are reused, so their spans and keys keep their
// memory from one seizure to the next.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trunkwise {

struct OpenSeizure {
    std::string key;
    std::uint32_t hash = 0;
    // Counts the seizures that have used this place, so that a note to close
    // one never closes a later one.
    std::uint32_t generation = 0;
    bool live = false;
    std::int64_t firstRowStart = 0;
    std::int64_t bidAt = 0;
    bool allBlocked = true;
    std::size_t firstFile = 0;
    std::uint64_t firstLine = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
};

class OpenSeizures {
public:
    OpenSeizures();

    // The index of the live seizure under key, or -1.
    std::int64_t Find(std::string_view key) const;
    // A place for a new seizure under key, which must have none; its key,
    // hash and generation set, its spans empty, the rest for the caller.
    std::uint32_t Open(std::string_view key);
    void Close(std::uint32_t index);

    OpenSeizure& operator[](std::uint32_t index) { return seizures_[index]; }
    std::vector<OpenSeizure>& All() { return seizures_; }

private:
    struct Slot {
        // The seizure's index + 1; 0 for a free slot.
        std::uint32_t seizure = 0;
        std::uint32_t hash = 0;
    };

    static std::uint32_t Hash(std::string_view key);
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    std::vector<OpenSeizure> seizures_;
    std::vector<std::uint32_t> free_;
};

} // namespace trunkwise
