/*
 * Plays a replay to its end in a real board scene without a window and judges whether it reaches
 * the score it claims. Play refuses what it can up front, then RunScope switches the process-wide
 * settings and the loop steps the host one fixed tick at a time while ReplayPlayer feeds the
 * input. The loop ends when the player has failed or has played everything, and two tick limits
 * turn a stuck replay into a failure. The outcome is read while the scene still stands, before the
 * host and then the scope are torn down.
 */
#include "headless/ReplayRun.h"

#include "config/Data.h"
#include "effects/Effects.h"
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
    explicit RunScope(bool effects) {
        Effects::SetShown(effects);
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
        // Reset while the store is still in memory; after the next line it would reach the
        // player's saved data.
        Utilities::PlayerPrefs::Reset();
        Utilities::PlayerPrefs::SetMemoryOnly(false);
        Data::ResetForTests();
        Effects::SetShown(true);
    }
};

void PrepareData(int gameType) {
    Data::ResetForTests();
    Data::idTypeGame = gameType;
    Data::Init();
    Data::countHelp = PAST_THE_TUTORIAL;
    // Before its first stretch a replay's board opens without the tips; each stretch that
    // showed one says so itself.
    Data::isTipTime = Data::isTipBoomb = true;
}

}  // namespace

ReplayRun::Outcome ReplayRun::Play(const Replay& r, const Options& o) {
    Outcome out;
    out.reason = ReplayLimits::RefusalBeforePlay(r);
    // Returns before RunScope, so a replay refused here changes no settings and atEnd is not
    // called.
    if (!out.reason.empty()) return out;

    // Declared before the host, so it is destroyed after it: the settings go back once the host is
    // gone.
    RunScope scope(o.effects);
    eng::Services::SetHeadless(true);
    eng::HeadlessHost host(1, o.width, o.height);
    PrepareData(r.gameType);
    ReplayPlayer::Start(r);
    if (o.keepStates) ReplayPlayer::SetDropObserver([&out] { out.drops_states.push_back(DumpGameState()); });
    RegisterGamePlayScene();
    host.LoadScene("GamePlay");

    // Negative until the first stretch begins; the code below must not index r.segments with it.
    int segment = ReplayPlayer::SegmentIndex();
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
        // Allowance for the current stretch alone: if its last tick is 500, it gets 500 frames
        // plus the opening and settling ticks.
        const uint32_t limit = ReplayLimits::OPENING_TICKS + ReplayLimits::SETTLE_TICKS +
                               (segment >= 0 ? ReplayLimits::LastTick(r.segments[segment]) : 0);
        if (segmentFrames > limit) {
            ReplayPlayer::Fail(segment >= 0 ? "the game never got to where the replay's stretch " +
                                                  std::to_string(segment + 1) + " ends"
                                            : "the replay's first game never began");
            break;
        }
        if (out.ticks >= ReplayLimits::MAX_TICKS + ReplayLimits::OPENING_TICKS * r.segments.size()) {
            ReplayPlayer::Fail("the replay ran past its cap of ticks");
            break;
        }
        // Applied before the frame, so that input due now is in place when the world steps.
        ReplayPlayer::ApplyDue(true);
        host.Frame(Replay::TICK_SECONDS);
        // Sounds are recorded headless; nothing here listens to them.
        eng::AudioDevice::ClearPlayed();
        ++segmentFrames;
        ++out.ticks;
    }
    // Also called after a failed play; the host is still alive, so the world can be drawn.
    if (o.atEnd) o.atEnd();
    Manager* m = Manager::instance.Get();
    out.score = m ? m->score : 0;
    out.drops = static_cast<int>(ReplayPlayer::DropsPlayed());
    if (o.keepStates) out.finalState = DumpGameState();
    // A failure is reported ahead of a score mismatch, which it would usually bring about anyway.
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
