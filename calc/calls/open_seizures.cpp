#include "calc/calls/open_seizures.h"

#include <cstdint>
#include <functional>

namespace trunkwise {

OpenSeizures::OpenSeizures()
    : slots_(1024) {}

std::uint32_t OpenSeizures::Hash(std::string_view key) {
    // Widened first: where size_t has 32 bits, as in WebAssembly, shifting
    // it by 32 is undefined, and there it gave 0 for every key.
    const std::uint64_t hash = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::int64_t OpenSeizures::Find(std::string_view key) const {
    const std::uint32_t hash = Hash(key);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask; slots_[i].seizure; i = (i + 1) & mask) {
        if (slots_[i].hash == hash && seizures_[slots_[i].seizure - 1].key == key)
            return slots_[i].seizure - 1;
    }
    return -1;
}

std::uint32_t OpenSeizures::Open(std::string_view key) {
    // At most half full, so that probes stay short.
    if (2 * (used_ + 1) > slots_.size())
        Grow();
    std::uint32_t index;
    if (free_.empty()) {
        index = static_cast<std::uint32_t>(seizures_.size());
        seizures_.emplace_back();
    } else {
        index = free_.back();
        free_.pop_back();
    }
    OpenSeizure& seizure = seizures_[index];
    seizure.key.assign(key);
    seizure.hash = Hash(key);
    ++seizure.generation;
    seizure.live = true;
    seizure.spans.clear();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = seizure.hash & mask;
    while (slots_[i].seizure)
        i = (i + 1) & mask;
    slots_[i] = {index + 1, seizure.hash};
    ++used_;
    return index;
}

void OpenSeizures::Close(std::uint32_t index) {
    OpenSeizure& seizure = seizures_[index];
    seizure.live = false;
    free_.push_back(index);
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = seizure.hash & mask;
    while (slots_[hole].seizure != index + 1)
        hole = (hole + 1) & mask;
    // Slots after the hole that probed past it move back into it, so that a
    // lookup never stops at a free slot before its key.
    for (std::size_t next = (hole + 1) & mask; slots_[next].seizure; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        const bool homeAfterHole =
            hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (homeAfterHole)
            continue;
        slots_[hole] = slots_[next];
        hole = next;
    }
    slots_[hole] = {};
    --used_;
}

void OpenSeizures::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.seizure)
            continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].seizure)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

} // namespace trunkwise
