#include "replay/PlaybackController.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

#include "config/Data.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/FrameSteps.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayLimits.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr int PAST_THE_TUTORIAL = 4;
// A jump plays at most the whole replay, each stretch's opening and its settling included.
constexpr uint64_t JUMP_SLACK_PER_SEGMENT = ReplayLimits::OPENING_TICKS + ReplayLimits::SETTLE_TICKS;

struct State {
    bool watching = false;
    Replay replay;
    std::string returnScene;
    bool controls = true;
    bool paused = false;
    int speed = 1;
    // The jump under way: play until Position() reaches it.
    bool seeking = false;
    uint64_t target = 0;
    // The game again from its start, before the next step.
    bool restartDue = false;
    // The player's own sound switches (the store in memory would turn them on).
    int sound = 1;
    int music = 1;
    // The stretch whose end reopened the board, and the frames of the current stretch.
    int reloadedAfter = -1;
    int segment = -1;
    uint64_t segmentFrames = 0;
};

State& S() {
    static State s;
    return s;
}

// As a replay's first board opens: its type, past the tutorial, without the tips (each
// stretch that showed one says so itself), in a fresh store in memory.
void PrepareGame(int gameType) {
    Utilities::PlayerPrefs::Reset();
    Data::idTypeGame = gameType;
    Data::Init();
    Data::countHelp = PAST_THE_TUTORIAL;
    Data::isTipTime = Data::isTipBoomb = true;
    Data::isPauseGame = Data::isGameOver = Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
}

}  // namespace

bool PlaybackController::Open(const Replay& replay, std::string& error, const std::string& returnScene,
                              bool controls) {
    error = ReplayLimits::RefusalBeforePlay(replay);
    if (!error.empty()) return false;
    State& s = S();
    s = State{};
    s.watching = true;
    s.replay = replay;
    s.returnScene = returnScene;
    s.controls = controls;
    s.sound = Data::isSound;
    s.music = Data::isMusic;
    Utilities::PlayerPrefs::SetMemoryOnly(true);
    ReplayRecorder::SetEnabled(false);
    ReplayPlayer::SetRunnerAppliesBetweenFrames(true);
    eng::FrameSteps::SetBeforeStep(BeforeStep);
    s.restartDue = true;
    // Outside a frame the board opens now; inside one, before the next step.
    if (!eng::World::IsStepping()) Restart();
    ApplyPace();
    eng::Log::Info("playback: opened a replay of " + std::to_string(Length()) + " ticks");
    return true;
}

bool PlaybackController::Watching() {
    return S().watching;
}

bool PlaybackController::ShowsControls() {
    return S().watching && S().controls;
}

void PlaybackController::Close() {
    State& s = S();
    if (!s.watching) return;
    Data::isSound = s.sound;
    Data::isMusic = s.music;
    s.watching = false;
    ReplayPlayer::Stop();
    ReplayPlayer::SetRunnerAppliesBetweenFrames(false);
    ReplayRecorder::SetEnabled(true);
    eng::FrameSteps::Reset();
    Utilities::PlayerPrefs::SetMemoryOnly(false);
    Utilities::PlayerPrefs::Reset();
    Data::isPauseGame = Data::isGameOver = Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    // The menu reads the player's own progress back from the store.
    eng::World::LoadScene(s.returnScene);
    eng::Log::Info("playback: closed");
}

void PlaybackController::Restart() {
    State& s = S();
    s.restartDue = false;
    PrepareGame(s.replay.gameType);
    ReplayPlayer::Start(s.replay);
    s.reloadedAfter = -1;
    s.segment = -1;
    s.segmentFrames = 0;
    LoadBoard();
}

void PlaybackController::LoadBoard() {
    eng::World::LoadSceneNow(SCENE);
    // The scene reads the switches from the store; a jump is silent.
    Data::isSound = S().seeking ? 0 : S().sound;
    Data::isMusic = S().music;
}

void PlaybackController::ApplyPace() {
    const State& s = S();
    eng::FrameSteps::SetFixed(Replay::TICK_SECONDS, s.paused ? 0.0f : static_cast<float>(s.speed));
}

void PlaybackController::SetPaused(bool paused) {
    S().paused = paused;
    eng::Log::Info(std::string("playback: ") + (paused ? "paused" : "playing") + " at tick " +
                   std::to_string(Position()));
    if (!S().seeking) ApplyPace();
}

bool PlaybackController::Paused() {
    return S().paused;
}

void PlaybackController::SetSpeed(int speed) {
    if (std::find(std::begin(SPEEDS), std::end(SPEEDS), speed) == std::end(SPEEDS)) return;
    S().speed = speed;
    eng::Log::Info("playback: speed " + std::to_string(speed) + "x");
    if (!S().seeking) ApplyPace();
}

int PlaybackController::Speed() {
    return S().speed;
}

void PlaybackController::NextSpeed() {
    const int* at = std::find(std::begin(SPEEDS), std::end(SPEEDS), S().speed);
    SetSpeed(at == std::end(SPEEDS) || at + 1 == std::end(SPEEDS) ? SPEEDS[0] : at[1]);
}

uint64_t PlaybackController::Position() {
    const State& s = S();
    const int segment = ReplayPlayer::SegmentIndex();
    if (!s.watching || segment < 0) return 0;
    uint64_t ticks = 0;
    for (int k = 0; k < segment && k < static_cast<int>(s.replay.segments.size()); ++k)
        ticks += ReplayLimits::LastTick(s.replay.segments[k]);
    const uint32_t last = ReplayLimits::LastTick(s.replay.segments[segment]);
    return ticks + std::min<uint32_t>(ReplayPlayer::Tick(), last);
}

uint64_t PlaybackController::Length() {
    return S().replay.TotalTicks();
}

bool PlaybackController::AtEnd() {
    return S().watching && ReplayPlayer::AllPlayed();
}

void PlaybackController::SeekTo(uint64_t tick) {
    State& s = S();
    if (!s.watching) return;
    tick = std::min(tick, Length());
    // Backwards, or out of a failed play: from the start again.
    if (tick < Position() || ReplayPlayer::Failed()) s.restartDue = true;
    s.seeking = true;
    s.target = tick;
    eng::Log::Info("playback: jump to tick " + std::to_string(tick) +
                   (s.restartDue ? " from the start" : ""));
    Data::isSound = 0;
    const uint64_t most = Length() + JUMP_SLACK_PER_SEGMENT * (s.replay.segments.size() + 1);
    eng::FrameSteps::Jump(static_cast<long>(most));
}

bool PlaybackController::Seeking() {
    return S().seeking;
}

bool PlaybackController::Failed() {
    return ReplayPlayer::Failed();
}

const std::string& PlaybackController::Error() {
    return ReplayPlayer::Error();
}

const Replay& PlaybackController::Current() {
    return S().replay;
}

bool PlaybackController::BeforeStep() {
    State& s = S();
    if (!s.watching) return true;
    if (s.restartDue) Restart();
    // The end is where the last decision has been played, not only its tick reached.
    const bool arrived = s.target >= Length() ? ReplayPlayer::AllPlayed() : Position() >= s.target;
    if (s.seeking && (arrived || ReplayPlayer::AllPlayed() || ReplayPlayer::Failed())) {
        s.seeking = false;
        Data::isSound = s.sound;
        ApplyPace();
        eng::Log::Info("playback: jumped to tick " + std::to_string(Position()));
        return false;
    }
    if (ReplayPlayer::Failed() || ReplayPlayer::AllPlayed()) return true;
    const int segment = ReplayPlayer::SegmentIndex();
    if (segment != s.segment) {
        s.segment = segment;
        s.segmentFrames = 0;
    }
    // The saved game of the stretch just played is resumed by the board's next opening.
    if (ReplayPlayer::SegmentDone() && s.reloadedAfter != segment) {
        s.reloadedAfter = segment;
        LoadBoard();
    }
    const uint64_t limit = ReplayLimits::OPENING_TICKS + ReplayLimits::SETTLE_TICKS +
                           (segment >= 0 ? ReplayLimits::LastTick(s.replay.segments[segment]) : 0);
    if (++s.segmentFrames > limit) {
        ReplayPlayer::Fail("the game never got to where the replay's stretch " + std::to_string(segment + 1) +
                           " ends");
        return true;
    }
    ReplayPlayer::ApplyDue(true);
    return true;
}

std::string PlaybackController::SaveName(const Replay& replay) {
    const std::time_t t = static_cast<std::time_t>(std::max<int64_t>(0, replay.startTime));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return "saved-" + std::to_string(replay.gameType) + "-" + stamp + ".mwr";
}

std::string PlaybackController::Save(std::string& error) {
    const State& s = S();
    if (!s.watching) {
        error = "no replay is being watched";
        return "";
    }
    std::error_code ec;
    std::filesystem::create_directories(ReplayRecorder::Folder(), ec);
    const std::string path = ReplayRecorder::Folder() + "/" + SaveName(s.replay);
    if (!ReplayFile::Save(path, s.replay)) {
        error = "could not write " + path;
        return "";
    }
    return path;
}
