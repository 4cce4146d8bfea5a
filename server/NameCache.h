#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace lbserver {

// Names and avatars of players in memory, so a page of rows needs no lookups in the file.
// Writers overwrite an entry after their commit; readers only fill a missing entry, and only
// if nothing was forgotten since they started reading the file, so a slow reader never puts an
// older name back. Bounded: everything is forgotten once it holds MAX_ENTRIES players.
class NameCache {
public:
    struct Entry {
        std::string name;
        int avt = 0;
    };

    // A few MiB: the rows of the pages being read, not every player.
    static constexpr size_t MAX_ENTRIES = 1 << 16;

    std::optional<Entry> Get(const std::string& key) const;
    // The generation to hand to Fill after reading the file.
    uint64_t Generation() const;
    void Fill(const std::string& key, Entry entry, uint64_t generation);
    void Put(const std::string& key, Entry entry);

private:
    void MakeRoom();

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    uint64_t generation_ = 0;
};

}  // namespace lbserver
