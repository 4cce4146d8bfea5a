/*
 * Builds up one replay in memory while a game is played and writes it out at set moments. Begin
 * opens a segment, Record appends events to the last one, Saved puts a copy in the store, and
 * Finished or Abandon closes the replay through File, which hands it to the files on disk. All of
 * them share the single State, and after File nothing more is recorded until the next Begin. A
 * resumed game picks up its stored copy, so its replay grows by a segment instead of starting
 * over.
 */
#include "replay/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Cipher.h"
#include "engine/platform/FileIO.h"
#include "replay/ReplayFile.h"
#include "shared/daily/DailySeed.h"
#include "storage/PlayerPrefs.h"

namespace {

struct State {
    bool enabled = true;
    bool recording = false;
    Replay replay;
    // The frame count at the last Begin; Tick measures from here, so ticks start at 0 in each
    // segment.
    long startFrame = 0;
    std::function<void()> observer;
};

State& S() {
    static State s;
    return s;
}

uint8_t FlagsOf(const ReplayRecorder::StartState& st) {
    uint8_t f = 0;
    if (st.boardHadCells) f |= Replay::BOARD_HAD_CELLS;
    if (st.tipShown) f |= Replay::TIP_SHOWN;
    if (st.allowHard) f |= Replay::ALLOW_HARD;
    if (st.haveHard) f |= Replay::HAVE_HARD;
    if (st.rateAllowed) f |= Replay::RATE_ALLOWED;
    if (st.tutorial) f |= Replay::TUTORIAL;
    return f;
}

int64_t NowUtcSeconds() {
    // Informational only (lists of replays); the rules never see it.
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A folder that already exists is no error, so this is also true when there was nothing to create.
bool EnsureFolder() {
    std::error_code ec;
    std::filesystem::create_directories(ReplayRecorder::Folder(), ec);
    return !ec;
}

bool Write(const std::string& path, const Replay& r) {
    if (!EnsureFolder() || !ReplayFile::Save(path, r)) {
        eng::Log::Warning("could not write the replay " + path);
        return false;
    }
    return true;
}

// The day of the daily game being played ("" for a free game).
std::string DailyDate() {
    return DailyGame::Active() ? DailySeed::FormatDay(DailyGame::Day()) : "";
}

// The stored replay of the game being resumed, when it is one this game can continue.
bool LoadResumable(int gameType, Replay& out) {
    const std::string text = Utilities::PlayerPrefs::GetString(ReplayRecorder::StoredKey(), "");
    if (text.empty()) return false;
    const std::optional<eng::Cipher::Bytes> bytes = eng::Cipher::Base64Decode(text);
    // Stands as the reason when decoding fails; when decoding succeeds but Read refuses the bytes,
    // Read gives its own.
    std::string error = "it is not Base64";
    if (!bytes ||
        !ReplayFile::Read(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), out,
                          error)) {
        eng::Log::Warning("the stored replay cannot be read (" + error +
                          "); the resumed game starts one of its own");
        return false;
    }
    // Begin will append a segment, so a replay that already holds MAX_SEGMENTS has no room. The
    // date must match too: a free game's empty date does not fit a daily game's replay.
    if (out.gameType != gameType || out.daily != DailyDate() ||
        out.segments.size() >= ReplayFile::MAX_SEGMENTS || out.Has(Replay::FINISHED)) {
        eng::Log::Warning(
            "the stored replay cannot go on with this game; the resumed game starts one of its own");
        return false;
    }
    return true;
}

}  // namespace

void ReplayRecorder::SetEnabled(bool enabled) {
    S().enabled = enabled;
    // What was being recorded is dropped without being filed, and enabling again does not take it
    // up: recording waits for the next Begin.
    if (!enabled) S().recording = false;
}

bool ReplayRecorder::Enabled() {
    return S().enabled;
}

bool ReplayRecorder::Recording() {
    return S().enabled && S().recording;
}

const Replay& ReplayRecorder::Current() {
    return S().replay;
}

uint32_t ReplayRecorder::Tick() {
    return static_cast<uint32_t>(std::max(0L, eng::Time::frameCount - S().startFrame));
}

void ReplayRecorder::Begin(Replay::Start start, const StartState& st, int score) {
    State& s = S();
    if (!s.enabled) return;
    // Must come before s.replay is replaced below, since Abandon files the replay held there.
    if (s.recording && start != Replay::Start::RESUMED) Abandon();
    Replay resumed;
    // Loaded into a local, so a refused stored replay leaves nothing behind in s.replay. The fresh
    // replay then begins with a RESUMED segment, which ReplayLimits::RefusalBeforePlay turns down,
    // because the board it started from is not in it.
    if (start == Replay::Start::RESUMED && LoadResumable(Data::idTypeGame, resumed)) {
        s.replay = std::move(resumed);
    } else {
        s.replay = Replay{};
        s.replay.gameType = Data::idTypeGame;
        s.replay.player = eng::Application::DeviceUniqueIdentifier();
        s.replay.name = Data::namePlayer;
        s.replay.startTime = NowUtcSeconds();
        s.replay.daily = DailyDate();
    }
    Replay::Segment seg;
    seg.start = start;
    // ReplayPlayer::Begin sets this state again at the same point; a random number drawn between
    // the two would make playback differ from the game.
    seg.randomState = eng::Random::GetState();
    seg.startFlags = FlagsOf(st);
    // Clamped while still signed, so a negative ratio becomes 0 and not a huge unsigned number.
    seg.rocketRatio = static_cast<uint32_t>(std::clamp<int>(st.rocketRatio, 0, Replay::MAX_ROCKET_RATIO));
    s.replay.segments.push_back(std::move(seg));
    s.replay.score = score;
    s.startFrame = eng::Time::frameCount;
    s.recording = true;
}

void ReplayRecorder::Record(Replay::Kind kind, int a, int b, int c) {
    State& s = S();
    if (!Recording() || s.replay.segments.empty()) return;
    Replay::Event e;
    e.beforeFrame = !eng::World::IsStepping();
    // An event taken between frames when Tick() is 41 is kept as 42, the frame it acts before; one
    // taken during the step at 41 stays 41. The cap holds the tick within what a segment may have.
    e.tick = std::min(Tick() + (e.beforeFrame ? 1u : 0u), ReplayFile::MAX_SEGMENT_TICKS);
    std::vector<Replay::Event>& events = s.replay.segments.back().events;
    // Ticks never go down within a segment, since ReplayPlayer::Due plays the events in order and
    // fails on one whose tick has passed.
    if (!events.empty()) e.tick = std::max(e.tick, events.back().tick);
    e.kind = kind;
    // Each argument is stored in one byte: -1 becomes 0 and 300 becomes 255.
    e.a = static_cast<uint8_t>(std::clamp(a, 0, 255));
    e.b = static_cast<uint8_t>(std::clamp(b, 0, 255));
    e.c = static_cast<uint8_t>(std::clamp(c, 0, 255));
    s.replay.segments.back().events.push_back(e);
}

void ReplayRecorder::MarkDeveloper() {
    if (Recording()) S().replay.flags |= Replay::DEVELOPER;
}

void ReplayRecorder::SetScore(int score) {
    if (Recording()) S().replay.score = std::max(score, 0);
}

void ReplayRecorder::Saved(int score) {
    if (!Recording()) return;
    SetScore(score);
    // The score and the SAVE go in before the bytes are made, so the stored copy ends at this
    // save.
    Record(Replay::Kind::SAVE);
    const std::string bytes = ReplayFile::Write(S().replay);
    // Base64, because the store takes a string and the replay is binary.
    Utilities::PlayerPrefs::SetString(
        StoredKey(), eng::Cipher::Base64Encode(eng::Cipher::Bytes(bytes.begin(), bytes.end())));
}

void ReplayRecorder::DropStored() {
    // While recording is off the stored replay stays, so playing back a replay does not delete
    // that of the player's saved game.
    if (S().enabled) Utilities::PlayerPrefs::DeleteKey(StoredKey());
}

void ReplayRecorder::Abandon() {
    if (!Recording()) return;
    // The replay runs up to here: the score it ends with is this one.
    Record(Replay::Kind::SAVE);
    // Closed with a SAVE and no FINISHED flag, which keeps the flag and the last event in
    // agreement as ReplayLimits asks.
    File(false);
}

void ReplayRecorder::Finished(int score) {
    if (!Recording()) return;
    SetScore(score);
    Record(Replay::Kind::END);
    S().replay.flags |= Replay::FINISHED;
    File(true);
}

void ReplayRecorder::File(bool finished) {
    State& s = S();
    // Cleared first and in either case, so a second Finished or Abandon returns at once and files
    // nothing twice.
    s.recording = false;
    // A replay with no drop is nothing worth watching.
    if (s.replay.DropCount() > 0) {
        KeepAsLast();
        // An abandoned game goes among the last games but cannot become the best.
        if (finished) KeepIfBest();
    }
}

void ReplayRecorder::KeepAsLast() {
    // The oldest goes; the others move one place down.
    std::error_code ec;
    std::filesystem::remove(LastPath(LAST_KEPT - 1), ec);
    // Runs from the old end, so that each rename lands on a name just vacated: with ten kept,
    // last-9 is removed, last-8 becomes last-9, and so on until last-0 is free. Gaps in the row
    // are passed over.
    for (int k = LAST_KEPT - 2; k >= 0; --k)
        if (std::filesystem::exists(LastPath(k), ec))
            std::filesystem::rename(LastPath(k), LastPath(k + 1), ec);
    Write(LastPath(0), S().replay);
}

void ReplayRecorder::KeepIfBest() {
    const Replay& r = S().replay;
    Replay best;
    std::string error;
    std::string bytes;
    const std::string path = BestPath(r.gameType);
    // An equal score keeps the older file. A best file that is absent, too large or damaged does
    // not count, and this game takes its place.
    if (eng::ReadFileLimited(path, bytes, ReplayFile::MAX_BYTES) == eng::ReadStatus::Ok &&
        ReplayFile::ReadHeader(bytes, best, error) && best.score >= r.score)
        return;
    Write(path, r);
}

std::string ReplayRecorder::Folder() {
    return eng::Application::PersistentDataPath() + "/replays";
}

std::string ReplayRecorder::StoredKey() {
    return Data::KEY_GAME_DATA + "_replay";
}

std::string ReplayRecorder::LastPath(int k) {
    return Folder() + "/last-" + std::to_string(k) + ".mwr";
}

std::string ReplayRecorder::BestPath(int gameType) {
    return Folder() + "/best-" + std::to_string(gameType) + ".mwr";
}

void ReplayRecorder::SetDropObserver(std::function<void()> observer) {
    S().observer = std::move(observer);
}

void ReplayRecorder::DropMade() {
    if (Recording() && S().observer) S().observer();
}

void ReplayRecorder::ResetForTests() {
    // Also drops the observer and turns recording back on, as State's defaults have it.
    S() = State{};
}
