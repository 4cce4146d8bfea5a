/*
 * Files each counted daily replay on disk first and sends it from there, so a game outlives a
 * failed request or a restart. Start and GameCounted both call Wake, which starts a single sending
 * coroutine if files are waiting. That coroutine goes through the folder oldest day first, deletes
 * what got a final answer and pauses before retrying the rest. The file name alone carries the
 * date and score, so the folder serves as the queue.
 */
#include "daily/DailyHandIn.h"

#include <algorithm>
#include <filesystem>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileIO.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/ReplayHandIn.h"
#include "replay/ReplayFile.h"
#include "shared/daily/DailySeed.h"

namespace {

constexpr int TOO_MANY_REQUESTS = 429;
constexpr int FIRST_SERVER_ERROR = 500;
constexpr const char* EXTENSION = ".mwr";
constexpr size_t DATE_LENGTH = 10;

// Worth trying again later: no answer, or one that says "not now".
bool IsTransient(const eng::HttpResponse& r) {
    // A 503 or 429 keeps the replay for later, while a 400 is a final answer.
    return !r.error.empty() || r.status == 0 || r.status == TOO_MANY_REQUESTS ||
           r.status >= FIRST_SERVER_ERROR;
}

// "2027-01-06-4520.mwr"; none for a name the game does not write.
std::optional<DailyHandIn::Entry> EntryOf(const std::string& name) {
    const std::string ext = EXTENSION;
    // The size test asks for at least one character between the dash and the extension, which also
    // keeps the length computed for the digits from wrapping below zero.
    if (name.size() <= DATE_LENGTH + 1 + ext.size() || !name.ends_with(ext) || name[DATE_LENGTH] != '-')
        return std::nullopt;
    DailyHandIn::Entry e;
    e.date = name.substr(0, DATE_LENGTH);
    if (!DailySeed::ParseDay(e.date)) return std::nullopt;
    const std::string digits = name.substr(DATE_LENGTH + 1, name.size() - DATE_LENGTH - 1 - ext.size());
    // Nine digits at most keep std::stoi in range: 999999999 fits a 32-bit int, while ten digits
    // might not.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    e.score = std::stoi(digits);
    return e;
}

}  // namespace

void DailyHandIn::Awake() {
    eng::ClaimInstance(instance, this);
}

void DailyHandIn::Start() {
    // What an earlier run could not hand in.
    Wake();
}

std::string DailyHandIn::Folder() {
    return eng::Application::PersistentDataPath() + "/replays/daily";
}

std::string DailyHandIn::PathOf(const Entry& entry) {
    return Folder() + "/" + entry.date + "-" + std::to_string(entry.score) + EXTENSION;
}

std::vector<DailyHandIn::Entry> DailyHandIn::Waiting() {
    std::vector<Entry> out;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception, as before
    // the first daily game was filed.
    for (const auto& f : std::filesystem::directory_iterator(Folder(), ec))
        if (std::optional<Entry> e = EntryOf(f.path().filename().string())) out.push_back(*e);
    // Dates written year first with fixed widths sort as text in day order.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.date < b.date; });
    return out;
}

void DailyHandIn::GameCounted(const Replay& replay) {
    if (replay.daily.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    const Entry entry{replay.daily, replay.score};
    if (!eng::AtomicWriteFile(PathOf(entry), ReplayFile::Write(replay))) {
        eng::Log::Warning("daily: the replay of the day's game could not be kept for sending");
        return;
    }
    // Only the newest days can still be handed in.
    std::vector<Entry> waiting = Waiting();
    // With six files waiting, k is 0 and 1, so the two oldest go. Adding MAX_WAITING on the left
    // avoids subtracting from an unsigned size that may be smaller.
    for (size_t k = 0; k + MAX_WAITING < waiting.size(); ++k) std::filesystem::remove(PathOf(waiting[k]), ec);
    if (DailyHandIn* self = instance.Get()) self->Wake();
}

void DailyHandIn::Wake() {
    // One coroutine at a time, or the same file could be posted twice; a running one lists the
    // folder again after each pass and so finds new files itself.
    if (underWay_ || Waiting().empty()) return;
    underWay_ = true;
    StartCoroutine(SendWaiting());
}

eng::Routine DailyHandIn::SendWaiting() {
    float pause = FIRST_RETRY_SECONDS;
    for (;;) {
        const std::vector<Entry> waiting = Waiting();
        if (waiting.empty()) break;
        bool later = false;
        for (const Entry& entry : waiting) {
            std::string bytes;
            std::error_code ec;
            // A file that cannot be read or is over the limit is dropped, so it does not hold up
            // the others.
            if (eng::ReadFileLimited(PathOf(entry), bytes, ReplayFile::MAX_BYTES) != eng::ReadStatus::Ok) {
                std::filesystem::remove(PathOf(entry), ec);
                continue;
            }
            Reply reply = Post(entry, std::move(bytes));
            while (!*reply) co_await eng::NextFrame{};
            const eng::HttpResponse& r = **reply;
            if (IsTransient(r)) {
                later = true;
                continue;
            }
            if (!r.Succeeded()) eng::Log::Info("daily: the server did not take the day's game: " + r.body);
            std::filesystem::remove(PathOf(entry), ec);
        }
        // Gone through once with nothing left to wait for: again only for games filed meanwhile.
        if (!later) {
            // An unchanged list, as when files could not be deleted, ends the loop; going on would
            // post the same games again without a pause.
            if (Waiting() == waiting) break;
            continue;
        }
        co_await eng::WaitForSecondsRealtime{pause};
        // The pauses run 30, 60, 120, 240, 480 and then 900 seconds, where doubling would give
        // 960.
        pause = std::min(pause * 2, LAST_RETRY_SECONDS);
    }
    underWay_ = false;
}

DailyHandIn::Reply DailyHandIn::Post(const Entry& entry, std::string replay) {
    return ReplayHandIn::PostReplay(LeaderBoard::DAILY_NAME_GAME, entry.score, std::move(replay));
}
