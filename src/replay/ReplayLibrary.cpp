/*
 * Turns a folder of replay files into a short list, and a replay's header into one line of text.
 * List checks each file's header, sorts the entries, drops repeats and only then cuts to the
 * wanted count; the order matters, because the removal of repeats compares neighbours alone. No
 * state is kept between calls, so each List reads the folder again.
 */
#include "replay/ReplayLibrary.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <tuple>

#include "config/GameType.h"
#include "engine/platform/FileIO.h"
#include "replay/ReplayFile.h"

namespace {

constexpr const char* EXTENSION = ".mwr";
// The same game kept twice (among the last games and as a best) has the same start and score.
auto Identity(const Replay& r) {
    return std::tuple(r.startTime, r.gameType, r.score);
}

}  // namespace

std::vector<ReplayLibrary::Entry> ReplayLibrary::List(const std::string& folder, size_t most) {
    std::vector<Entry> out;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& item : std::filesystem::directory_iterator(folder, ec)) {
        if (!item.is_regular_file(ec) || item.path().extension() != EXTENSION) continue;
        std::string bytes, error;
        Entry e{item.path().string(), {}};
        if (eng::ReadFileLimited(e.path, bytes, ReplayFile::MAX_BYTES) != eng::ReadStatus::Ok ||
            !ReplayFile::ReadHeader(bytes, e.header, error))
            continue;
        out.push_back(std::move(e));
    }
    // Newest first; of one game kept twice, the first name in order stays.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        // Paths break ties, so best-3.mwr stands before last-0.mwr and is the copy that stays.
        return a.header.startTime != b.header.startTime ? a.header.startTime > b.header.startTime
                                                        : a.path < b.path;
    });
    out.erase(
        std::unique(out.begin(), out.end(),
                    [](const Entry& a, const Entry& b) { return Identity(a.header) == Identity(b.header); }),
        out.end());
    // Cut after the repeats are gone, so that they take up no places.
    if (out.size() > most) out.resize(most);
    return out;
}

std::string ReplayLibrary::TypeName(int gameType) {
    return GameType::TitleOf(gameType);
}

std::string ReplayLibrary::UtcDate(int64_t seconds) {
    // A negative time counts as 0 and reads 1970-01-01 00:00 UTC.
    const std::time_t t = static_cast<std::time_t>(std::max<int64_t>(0, seconds));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

std::string ReplayLibrary::Describe(const Replay& header) {
    return TypeName(header.gameType) + " · " + std::to_string(header.score) + " · " +
           UtcDate(header.startTime);
}
