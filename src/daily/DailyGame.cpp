/*
 * Runs the open daily game on top of the normal one by swapping the save key and seeding the
 * shared random source. Open picks the day; after that a game starts through SeedNewGame or
 * resumes through RestoreRandomFromSave, and both decide whether it is practice. Finished then
 * uses that decision to record the score or leave the history alone. The open day and the flags
 * live in memory, while history, saves and random states live in the preferences.
 */
#include "daily/DailyGame.h"

#include <charconv>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shared/daily/DailySeed.h"
#include "storage/PlayerPrefs.h"

namespace {

bool active = false;
int64_t openDay = 0;
bool practice = false;
bool lastCounted = false;

using Utilities::PlayerPrefs;

std::string RandomKey() {
    // Built on the save key in force, so the daily keys must be applied before the random state is
    // stored, read or deleted.
    return Data::KEY_GAME_DATA + DailyGame::RANDOM_SUFFIX;
}

std::string StateText(const std::array<uint32_t, 4>& s) {
    return std::to_string(s[0]) + " " + std::to_string(s[1]) + " " + std::to_string(s[2]) + " " +
           std::to_string(s[3]);
}

// Accepts just what StateText writes: four numbers with one space between and nothing after. On
// false some of the words may already be filled, so the caller must not use them.
bool ParseState(const std::string& text, std::array<uint32_t, 4>& s) {
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (size_t k = 0; k < s.size(); ++k) {
        if (k > 0) {
            if (p == end || *p != ' ') return false;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, s[k]);
        if (ec != std::errc()) return false;
        p = next;
    }
    return p == end;
}

}  // namespace

int64_t DailyGame::DayToOpen(int64_t today) {
    const std::optional<std::string> last = PlayerPrefs::GetString(KEY_LAST_OPENED);
    const std::optional<int64_t> day = last ? DailySeed::ParseDay(*last) : std::nullopt;
    // Today's own game, a later date after the clock went back, or an earlier day without a save
    // all lead to today.
    if (day && *day < today && PlayerPrefs::HasKey(SaveKey(*day))) return *day;
    return today;
}

void DailyGame::Open(int64_t day) {
    Data::idTypeGame = GameType(day);
    // Init reads the type set above and puts that type's normal save key in force, so ApplyKeys
    // has to come after it or the daily game would use the normal game's save.
    Data::Init();
    active = true;
    openDay = day;
    ApplyKeys();
    PlayerPrefs::SetString(KEY_LAST_OPENED, DailySeed::FormatDay(day));
    PlayerPrefs::Flush();
}

void DailyGame::ApplyKeys() {
    if (active) Data::KEY_GAME_DATA = SaveKey(openDay);
}

void DailyGame::Close() {
    active = false;
}

bool DailyGame::Active() {
    return active;
}

int64_t DailyGame::Day() {
    return openDay;
}

int DailyGame::GameType(int64_t day) {
    return DailySeed::TypeOfDay(day);
}

std::string DailyGame::SaveKey(int64_t day) {
    return KEY_SAVE_PREFIX + DailySeed::FormatDay(day);
}

void DailyGame::SeedNewGame() {
    if (!active) return;
    eng::Random::InitState(DailySeed::SeedOfDay(openDay));
    practice = History().Counted(openDay);
}

void DailyGame::NoteRandomForSave() {
    if (active) PlayerPrefs::SetString(RandomKey(), StateText(eng::Random::GetState()));
}

void DailyGame::RestoreRandomFromSave() {
    if (!active) return;
    practice = History().Counted(openDay);
    std::array<uint32_t, 4> s{};
    const std::optional<std::string> text = PlayerPrefs::GetString(RandomKey());
    if (text && ParseState(*text, s) && eng::Random::SetState(s)) return;
    // Without it the game goes on from the day's seed: still that day's pieces, not the same.
    eng::Log::Warning("daily: the saved game's random state is missing or damaged");
    SeedNewGame();
}

void DailyGame::DropSave() {
    if (active) PlayerPrefs::DeleteKey(RandomKey());
}

bool DailyGame::Finished(int score) {
    if (!active) return false;
    DailyHistory history = History();
    // A practice game never reaches RecordFinished, so its score cannot enter the history however
    // high it is.
    const bool counted = !practice && history.RecordFinished(openDay, score);
    if (counted) StoreHistory(history);
    lastCounted = counted;
    return counted;
}

bool DailyGame::IsPractice() {
    return active && practice;
}

bool DailyGame::LastCounted() {
    return lastCounted;
}

DailyHistory DailyGame::History() {
    return DailyHistory::Parse(PlayerPrefs::GetString(KEY_HISTORY).value_or(""));
}

void DailyGame::StoreHistory(const DailyHistory& history) {
    PlayerPrefs::SetString(KEY_HISTORY, history.Serialize());
    PlayerPrefs::Flush();
}

void DailyGame::ResetForTests() {
    active = false;
    openDay = 0;
    practice = false;
    lastCounted = false;
}
