/*
 * Keeps rows ordered in a list of sorted blocks, so an insert or erase shifts entries within one
 * block. BlockOf picks the block by binary search on last rows, and Insert, Erase and CountAhead
 * then search inside it. Ranks come from adding up block sizes.
 */
#include "RankIndex.h"

#include <algorithm>

namespace lbserver {

size_t RankIndex::BlockOf(const Entry& entry) const {
    auto it = std::partition_point(blocks_.begin(), blocks_.end(), [&](const std::vector<Entry>& block) {
        return Ahead(block.back(), entry);
    });
    // An entry behind every row goes to the last block. With no blocks the result is 0, an invalid
    // index, so callers test for that first.
    if (it == blocks_.end() && !blocks_.empty()) --it;
    return static_cast<size_t>(it - blocks_.begin());
}

void RankIndex::Insert(Entry entry) {
    if (blocks_.empty()) {
        blocks_.emplace_back(1, entry);
        ++size_;
        return;
    }
    size_t b = BlockOf(entry);
    std::vector<Entry>& block = blocks_[b];
    block.insert(std::lower_bound(block.begin(), block.end(), entry, Ahead), entry);
    ++size_;
    // At 1024 rows the block becomes two of 512. `block` is a reference into blocks_, so the
    // insert that may move it comes last.
    if (block.size() < 2 * BLOCK) return;
    std::vector<Entry> second(block.begin() + BLOCK, block.end());
    block.resize(BLOCK);
    block.shrink_to_fit();
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(second));
}

// Does not check the order; a row out of place would break the binary searches.
void RankIndex::Append(Entry entry) {
    if (blocks_.empty() || blocks_.back().size() >= BLOCK) {
        blocks_.emplace_back();
        blocks_.back().reserve(BLOCK);
    }
    blocks_.back().push_back(entry);
    ++size_;
}

void RankIndex::Erase(Entry entry) {
    if (blocks_.empty()) return;
    size_t b = BlockOf(entry);
    std::vector<Entry>& block = blocks_[b];
    auto it = std::lower_bound(block.begin(), block.end(), entry, Ahead);
    if (it == block.end() || !(*it == entry)) return;
    block.erase(it);
    --size_;
    // BlockOf reads each block's last row, so an empty one must not stay.
    if (block.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
}

int64_t RankIndex::CountAhead(Entry entry) const {
    if (blocks_.empty()) return 0;
    size_t b = BlockOf(entry);
    int64_t ahead = 0;
    for (size_t i = 0; i < b; ++i) ahead += static_cast<int64_t>(blocks_[i].size());
    const std::vector<Entry>& block = blocks_[b];
    return ahead + (std::lower_bound(block.begin(), block.end(), entry, Ahead) - block.begin());
}

std::optional<RankIndex::Entry> RankIndex::At(int64_t index) const {
    if (index < 0) return std::nullopt;
    auto left = static_cast<size_t>(index);
    for (const std::vector<Entry>& block : blocks_) {
        // With blocks of 512 and 300 rows, index 600 is row 88 of the second.
        if (left < block.size()) return block[left];
        left -= block.size();
    }
    return std::nullopt;
}

size_t RankIndex::MemoryBytes() const {
    size_t bytes = blocks_.capacity() * sizeof(std::vector<Entry>);
    for (const std::vector<Entry>& block : blocks_) bytes += block.capacity() * sizeof(Entry);
    return bytes;
}

}  // namespace lbserver
