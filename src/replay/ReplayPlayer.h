#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "replay/Replay.h"

// Plays a replay in the board scene: the game controller asks it, where a stretch of play
// begins, for the random state and start state of that stretch, and at each tick for the
// decisions due; the player's own touches are ignored meanwhile. What the replay says must
// happen (the continue offer, the game-over screen) is checked as the game gets there: a
// replay that does not fit the game it plays stops with a reason. Main thread only.
class ReplayPlayer {
public:
    static void Start(const Replay& replay);
    static void Stop();
    static bool Active();
    // The runner applies the notices recorded between frames before the frame they precede;
    // without one (the window) they are applied with that frame's decisions.
    static void SetRunnerAppliesBetweenFrames(bool applies);
    // The first stretch is play again or a restart: the board's own opening comes first and
    // is not part of the replay. True until the controller has started that stretch.
    static bool WaitsForFirstStart();
    static Replay::Start FirstStart();
    static const Replay& Current();

    // A stretch of play begins: false (and a failure) when the replay has no such stretch next.
    static const Replay::Segment* Begin(Replay::Start start);
    static uint32_t Tick();
    // The decisions due now, in order. `betweenFrames`: those recorded between two frames
    // (the window's pause notices), which the runner applies before the frame they precede.
    static std::vector<Replay::Event> Due(bool betweenFrames);
    // The board scene's controller takes the decisions in place of the player's input; it names
    // itself as it wakes. `take` applies those due now, and none (they stay due) while no board
    // is there to take them.
    static void SetDecisionTaker(std::function<void(bool betweenFrames)> take);
    static void ApplyDue(bool betweenFrames);
    // The board has no move left: whether the recorded game made the continue offer.
    static bool OfferMade();
    // The game-over screen opened.
    static void Ended();
    static void Fail(const std::string& why);

    static bool Failed();
    static const std::string& Error();
    // Every event of every stretch has been played.
    static bool AllPlayed();
    static bool EndedOnce();
    static int SegmentIndex();
    // Waiting for the next stretch: the current one's events are all played.
    static bool SegmentDone();
    static uint32_t DropsPlayed();

    // Called after each drop the replay made has run its course in the controller.
    static void SetDropObserver(std::function<void()> observer);
    static void DropPlayed();

private:
    static bool IsMarker(Replay::Kind kind);
};
