/*
 * Guards a bounded map of players with one mutex; a generation count, raised whenever the map is
 * emptied, tells Fill that what its caller read may be out of date.
 */
#include "NameCache.h"

namespace lbserver {

std::optional<NameCache::Entry> NameCache::Get(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

uint64_t NameCache::Generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

// Callers must already hold mutex_.
void NameCache::MakeRoom() {
    if (entries_.size() < MAX_ENTRIES) return;
    entries_.clear();
    ++generation_;
}

void NameCache::Fill(const std::string& key, Entry entry, uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    MakeRoom();
    // emplace leaves an existing entry alone, so a newer Put wins over this read.
    entries_.emplace(key, std::move(entry));
}

void NameCache::Put(const std::string& key, Entry entry) {
    std::lock_guard lock(mutex_);
    MakeRoom();
    entries_.insert_or_assign(key, std::move(entry));
}

}  // namespace lbserver
