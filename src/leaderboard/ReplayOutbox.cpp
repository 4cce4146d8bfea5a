/*
 * Keeps the waiting replays as files, with no list in memory. PathOf writes an entry into its file
 * name and EntryOf reads it back, so the two must agree on the format. Put, Read and Done go
 * through PathOf, while Waiting scans the folder afresh on each call.
 */
#include "leaderboard/ReplayOutbox.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <tuple>

#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"

namespace {

constexpr std::string_view SUFFIX = ".mwr";

bool ReadNumber(const char*& from, const char* end, int& out) {
    auto [ptr, err] = std::from_chars(from, end, out);
    // from_chars accepts a minus sign, so negative numbers are turned away here; a number too
    // large for int comes back as an error.
    if (err != std::errc() || ptr == from || out < 0) return false;
    from = ptr;
    return true;
}

}  // namespace

std::string ReplayOutbox::DefaultFolder() {
    return eng::Application::PersistentDataPath() + "/replays/outbox";
}

std::string ReplayOutbox::PathOf(const Entry& e) const {
    return folder_ + "/" + std::to_string(e.gameType) + "-" + std::to_string(e.score) + std::string(SUFFIX);
}

std::optional<ReplayOutbox::Entry> ReplayOutbox::EntryOf(const std::string& name) {
    if (!name.ends_with(SUFFIX)) return std::nullopt;
    const char* at = name.data();
    const char* end = name.data() + name.size() - SUFFIX.size();
    Entry e;
    // In "10-4520.mwr" this reads 10, steps over the dash and reads 4520, which must end right at
    // the suffix; "10-4520x.mwr" fails that last test.
    if (!ReadNumber(at, end, e.gameType) || at == end || *at++ != '-' || !ReadNumber(at, end, e.score) ||
        at != end)
        return std::nullopt;
    return e;
}

bool ReplayOutbox::Put(const Entry& entry, std::string_view replay) {
    if (replay.size() > MAX_REPLAY_BYTES) return false;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Written before the older ones are removed, so that a failed write leaves the earlier replay
    // waiting.
    if (!eng::AtomicWriteFile(PathOf(entry), std::string(replay))) return false;
    // The best it beat need not be handed in any more.
    for (const Entry& older : Waiting())
        if (older.gameType == entry.gameType && older.score != entry.score) Done(older);
    return true;
}

std::vector<ReplayOutbox::Entry> ReplayOutbox::Waiting() const {
    std::vector<Entry> entries;
    std::error_code ec;
    // With ec, a folder that does not exist gives an empty list instead of an exception.
    for (const auto& file : std::filesystem::directory_iterator(folder_, ec))
        if (std::optional<Entry> e = EntryOf(file.path().filename().string())) entries.push_back(*e);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.gameType, a.score) < std::tie(b.gameType, b.score);
    });
    return entries;
}

std::optional<std::string> ReplayOutbox::Read(const Entry& entry) const {
    std::string bytes;
    if (eng::ReadFileLimited(PathOf(entry), bytes, MAX_REPLAY_BYTES) != eng::ReadStatus::Ok)
        return std::nullopt;
    return bytes;
}

void ReplayOutbox::Done(const Entry& entry) {
    eng::RemoveFileDurably(PathOf(entry));
}
