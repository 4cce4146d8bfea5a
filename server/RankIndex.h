#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lbserver {

// The order of one period in memory, and nothing else: each row is its score and arrival number
// (16 bytes; whose row it is stays in the file), in sorted blocks, so the count of rows ahead of
// any row and the row at any place are found in O(log n + n / BLOCK) without a walk through the
// file, which can only count a rank row by row. Not locked: the owner guards it.
class RankIndex {
public:
    // Order: the higher score first; of equal scores, the earlier arrival.
    struct Entry {
        int64_t score = 0;
        int64_t seq = 0;
        bool operator==(const Entry&) const = default;
    };

    void Insert(Entry entry);
    // Adds `entry` after every row already in the index (loading from the file in order).
    void Append(Entry entry);
    void Erase(Entry entry);
    // Rows ahead of `entry`: its place minus one, whether or not it is in the index.
    int64_t CountAhead(Entry entry) const;
    // The row at 0-based `index`, if there are that many.
    std::optional<Entry> At(int64_t index) const;
    size_t Size() const { return size_; }
    // What its rows take in memory, with the blocks' spare room.
    size_t MemoryBytes() const;

private:
    // Blocks split when twice this size; one block's rows all come before the next block's.
    static constexpr size_t BLOCK = 512;

    static bool Ahead(const Entry& a, const Entry& b) {
        return a.score > b.score || (a.score == b.score && a.seq < b.seq);
    }
    // The block `entry` belongs in: the first whose last row is not ahead of it (or the last).
    size_t BlockOf(const Entry& entry) const;

    std::vector<std::vector<Entry>> blocks_;  // none empty
    size_t size_ = 0;
};

}  // namespace lbserver
