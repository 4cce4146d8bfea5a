/*
 * Plays a recorded game again in a headless host and accepts it when the score it reaches equals
 * the one it claims. Play first turns away what RefusalBeforePlay can tell, then sets up
 * process-wide state under a RunScope, starts ReplayPlayer and loads the board scene. Its loop
 * hands the due events to the Manager and steps the host by one fixed tick, until ReplayPlayer
 * reports a failure or the end of the replay. The error is kept in ReplayPlayer, so both time
 * limits below report through its Fail.
 */
#include "replay/ReplayRun.h"

#include "config/Data.h"
#include "config/GameType.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/HeadlessHost.h"
#include "engine/platform/Services.h"
#include "game/GameStateDump.h"
#include "game/Manager.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "scenes/GamePlayScene.h"
#include "storage/PlayerPrefs.h"

namespace {

constexpr int PAST_THE_TUTORIAL = 4;

// Everything the run changes in the process is put back, so that a test or a second run
// starts from the same place.
class RunScope {
public:
    // The store is switched to memory before it is reset here, and reset before it leaves memory
    // in the destructor, so both resets happen while memory-only is on.
    RunScope() {
        Utilities::PlayerPrefs::SetMemoryOnly(true);
        Utilities::PlayerPrefs::Reset();
        ReplayRecorder::SetEnabled(false);
        ReplayPlayer::SetRunnerAppliesBetweenFrames(true);
    }
    ~RunScope() {
        ReplayPlayer::Stop();
        ReplayPlayer::SetDropObserver(nullptr);
        ReplayPlayer::SetRunnerAppliesBetweenFrames(false);
        ReplayRecorder::SetEnabled(true);
        Utilities::PlayerPrefs::Reset();
        Utilities::PlayerPrefs::SetMemoryOnly(false);
        Data::ResetForTests();
    }
};

void PrepareData(int gameType) {
    Data::ResetForTests();
    // The type is set between the reset and Init because Init chooses the board from it; the
    // values written after Init stand whatever Init put there.
    Data::idTypeGame = gameType;
    Data::Init();
    Data::countHelp = PAST_THE_TUTORIAL;
    // Before its first stretch a replay's board opens without the tips; each stretch that
    // showed one says so itself.
    Data::isTipTime = Data::isTipBoomb = true;
}

// Takes the last event as the latest, so it relies on events being in tick order; an empty stretch
// counts as 0.
uint32_t LastTick(const Replay::Segment& s) {
    return s.events.empty() ? 0 : s.events.back().tick;
}

}  // namespace

// The first check that fails gives the reason. The emptiness check has to stay ahead of the
// front() and back() calls.
std::string ReplayRun::RefusalBeforePlay(const Replay& r) {
    if (r.rulesVersion != Replay::RULES_VERSION)
        return "the replay is for rules version " + std::to_string(r.rulesVersion) + ", these are version " +
               std::to_string(Replay::RULES_VERSION);
    if (!GameType::Find(r.gameType)) return "game type " + std::to_string(r.gameType) + " is unknown";
    if (r.Has(Replay::DEVELOPER)) return "developer keys acted on the game";
    if (r.segments.empty()) return "the replay holds no play";
    if (r.segments.front().start == Replay::Start::RESUMED)
        return "the replay starts from a saved game it does not hold";
    for (size_t k = 0; k < r.segments.size(); ++k)
        for (size_t e = 0; e < r.segments[k].events.size(); ++e) {
            // True for the final event of the final stretch alone: with 2 stretches, the second
            // holding 3 events, that is k = 1 and e = 2.
            const bool last = k + 1 == r.segments.size() && e + 1 == r.segments[k].events.size();
            if (r.segments[k].events[e].kind == Replay::Kind::END && !last)
                return "the replay goes on after its game-over";
        }
    const bool endsWithEnd =
        !r.segments.back().events.empty() && r.segments.back().events.back().kind == Replay::Kind::END;
    // Refuses both mismatches: the flag without a closing END, and a closing END without the flag.
    if (r.Has(Replay::FINISHED) != endsWithEnd) return "the replay's finished flag does not match its end";
    if (r.TotalTicks() > MAX_TICKS)
        return "the replay is longer than " + std::to_string(MAX_TICKS) + " ticks";
    return "";
}

ReplayRun::Outcome ReplayRun::Play(const Replay& r, const Options& o) {
    Outcome out;
    out.reason = RefusalBeforePlay(r);
    if (!out.reason.empty()) return out;

    // Declared after `out` and before `host`: on return the host goes first, then the scope drops
    // the observer while the `out` it refers to still exists.
    RunScope scope;
    eng::Services::SetHeadless(true);
    eng::HeadlessHost host(1, o.width, o.height);
    PrepareData(r.gameType);
    ReplayPlayer::Start(r);
    if (o.keepStates) ReplayPlayer::SetDropObserver([&out] { out.drops_states.push_back(DumpGameState()); });
    RegisterGamePlayScene();
    host.LoadScene("GamePlay");

    int segment = ReplayPlayer::SegmentIndex();
    // -1 is also the index before a first game has begun, so no reload can happen until a stretch
    // has started.
    int reloadedAfter = -1;
    uint64_t segmentFrames = 0;
    while (!ReplayPlayer::Failed() && !ReplayPlayer::AllPlayed()) {
        if (ReplayPlayer::SegmentIndex() != segment) {
            segment = ReplayPlayer::SegmentIndex();
            segmentFrames = 0;
        }
        // The saved game of the stretch just played is resumed by the board's next opening.
        if (ReplayPlayer::SegmentDone() && reloadedAfter != segment) {
            reloadedAfter = segment;
            host.LoadScene("GamePlay");
        }
        // The opening gives 20 seconds of ticks and settling 30, so a stretch whose last event is
        // at tick 1000 may take 50 seconds of ticks plus 1000 frames.
        const uint32_t limit =
            OPENING_TICKS + SETTLE_TICKS + (segment >= 0 ? LastTick(r.segments[segment]) : 0);
        if (segmentFrames > limit) {
            ReplayPlayer::Fail(segment >= 0 ? "the game never got to where the replay's stretch " +
                                                  std::to_string(segment + 1) + " ends"
                                            : "the replay's first game never began");
            break;
        }
        // Openings come on top of the recorded ticks: 3 stretches raise the four-hour cap by 60
        // seconds.
        if (out.ticks >= MAX_TICKS + OPENING_TICKS * r.segments.size()) {
            ReplayPlayer::Fail("the replay ran past its cap of ticks");
            break;
        }
        // Events go in before the frame that steps their tick. There may be no Manager yet while
        // the scene opens, and an event it turns down drops the rest of this batch.
        if (Manager* m = Manager::instance.Get())
            for (const Replay::Event& e : ReplayPlayer::Due(true))
                if (!m->ApplyReplayEvent(e)) break;
        host.Frame(Replay::TICK_SECONDS);
        // Sounds are recorded headless; nothing here listens to them.
        eng::AudioDevice::ClearPlayed();
        ++segmentFrames;
        ++out.ticks;
    }
    // Runs after a failure too, while the host and its scene still exist.
    if (o.atEnd) o.atEnd();
    Manager* m = Manager::instance.Get();
    out.score = m ? m->score : 0;
    out.drops = static_cast<int>(ReplayPlayer::DropsPlayed());
    if (o.keepStates) out.finalState = DumpGameState();
    // Score, drops and state are filled in by now even for a failed run; a playback error takes
    // precedence over a score mismatch.
    if (ReplayPlayer::Failed()) {
        out.reason = ReplayPlayer::Error();
        return out;
    }
    if (out.score != r.score) {
        out.reason = "the replay claims a score of " + std::to_string(r.score) + ", played again it scores " +
                     std::to_string(out.score);
        return out;
    }
    out.ok = true;
    return out;
}
