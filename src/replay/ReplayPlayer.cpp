#include "replay/ReplayPlayer.h"

#include <algorithm>

#include "config/Data.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {

struct State {
    bool active = false;
    Replay replay;
    int segment = -1;  // the stretch being played; -1 before the first
    size_t next = 0;   // its next event
    long startFrame = 0;
    std::string error;
    bool ended = false;
    uint32_t drops = 0;
    bool runnerApplies = false;
    // Decisions taken between two frames act in the tick to come: so do the offer and the end
    // a drop among them brings about, as the recorder counted them.
    bool betweenFrames = false;
    std::function<void()> observer;
};

State& S() {
    static State s;
    return s;
}

// Outlives every replay: the controller names itself once, whichever replay comes.
std::function<void(bool)>& Taker() {
    static std::function<void(bool)> take;
    return take;
}

const Replay::Segment* Playing() {
    State& s = S();
    if (s.segment < 0 || s.segment >= static_cast<int>(s.replay.segments.size())) return nullptr;
    return &s.replay.segments[s.segment];
}

const Replay::Event* NextEvent() {
    const Replay::Segment* seg = Playing();
    if (!seg || S().next >= seg->events.size()) return nullptr;
    return &seg->events[S().next];
}

const char* StartName(Replay::Start start) {
    switch (start) {
        case Replay::Start::OPENING:
            return "the board's opening";
        case Replay::Start::PLAY_AGAIN:
            return "play again";
        case Replay::Start::RESTART:
            return "a restart";
        case Replay::Start::RESUMED:
            return "the saved game resumed";
    }
    return "?";
}

// Taken between two frames: kept with the next frame's tick, to act before that frame.
bool IsBetweenFrames(const Replay::Event& e) {
    return e.beforeFrame;
}

}  // namespace

void ReplayPlayer::Start(const Replay& replay) {
    State& s = S();
    State fresh;
    fresh.runnerApplies = s.runnerApplies;
    fresh.observer = std::move(s.observer);
    s = std::move(fresh);
    s.active = true;
    s.replay = replay;
    // A replay that began with the tutorial plays its boards too.
    if (!replay.segments.empty() && (replay.segments.front().startFlags & Replay::TUTORIAL) != 0)
        Data::countHelp = 0;
}

void ReplayPlayer::Stop() {
    S().active = false;
}

bool ReplayPlayer::Active() {
    return S().active;
}

void ReplayPlayer::SetRunnerAppliesBetweenFrames(bool applies) {
    S().runnerApplies = applies;
}

Replay::Start ReplayPlayer::FirstStart() {
    const Replay& r = S().replay;
    return r.segments.empty() ? Replay::Start::OPENING : r.segments.front().start;
}

bool ReplayPlayer::WaitsForFirstStart() {
    const Replay::Start first = FirstStart();
    return S().active && S().segment < 0 &&
           (first == Replay::Start::PLAY_AGAIN || first == Replay::Start::RESTART);
}

const Replay& ReplayPlayer::Current() {
    return S().replay;
}

bool ReplayPlayer::IsMarker(Replay::Kind kind) {
    return kind == Replay::Kind::SAVE || kind == Replay::Kind::END || kind == Replay::Kind::OFFER;
}

const Replay::Segment* ReplayPlayer::Begin(Replay::Start start) {
    State& s = S();
    if (!s.active || Failed()) return nullptr;
    // The board's opening before a replay that begins with play again or a restart.
    if (start == Replay::Start::OPENING && WaitsForFirstStart()) return nullptr;
    const int k = s.segment + 1;
    if (k >= static_cast<int>(s.replay.segments.size())) {
        Fail(std::string("the game began again (") + StartName(start) + ") after the replay's end");
        return nullptr;
    }
    const Replay::Segment& seg = s.replay.segments[k];
    if (seg.start != start) {
        Fail(std::string("the replay goes on with ") + StartName(seg.start) + ", the game with " +
             StartName(start));
        return nullptr;
    }
    if (s.segment >= 0 && !SegmentDone()) {
        Fail("the game left the board before the replay's stretch ended");
        return nullptr;
    }
    s.segment = k;
    s.next = 0;
    s.startFrame = eng::Time::frameCount;
    eng::Random::SetState(seg.randomState);
    return &seg;
}

uint32_t ReplayPlayer::Tick() {
    return static_cast<uint32_t>(std::max(0L, eng::Time::frameCount - S().startFrame));
}

std::vector<Replay::Event> ReplayPlayer::Due(bool betweenFrames) {
    std::vector<Replay::Event> out;
    State& s = S();
    if (!s.active || Failed()) return out;
    // Between frames the tick to come is the one the notice was kept with.
    const uint32_t now = Tick() + (betweenFrames ? 1 : 0);
    while (const Replay::Event* e = NextEvent()) {
        if (e->tick > now) break;
        if (e->tick < now && !IsMarker(e->kind)) {
            Fail(std::string("the replay's ") + Replay::KindName(e->kind) + " at tick " +
                 std::to_string(e->tick) + " came too late for the game (tick " + std::to_string(now) + ")");
            break;
        }
        if (e->kind == Replay::Kind::SAVE) {
            ++s.next;
            continue;
        }
        // The game reaches these itself; until it does, nothing after them is due.
        if (e->kind == Replay::Kind::END || e->kind == Replay::Kind::OFFER) {
            if (e->tick < now)
                Fail(std::string("the game did not reach the replay's ") + Replay::KindName(e->kind) +
                     " at tick " + std::to_string(e->tick));
            break;
        }
        if (IsBetweenFrames(*e) != betweenFrames && (betweenFrames || s.runnerApplies)) break;
        out.push_back(*e);
        ++s.next;
    }
    return out;
}

void ReplayPlayer::SetDecisionTaker(std::function<void(bool)> take) {
    Taker() = std::move(take);
}

void ReplayPlayer::ApplyDue(bool betweenFrames) {
    if (!Taker()) return;
    S().betweenFrames = betweenFrames;
    Taker()(betweenFrames);
    S().betweenFrames = false;
}

bool ReplayPlayer::OfferMade() {
    State& s = S();
    const Replay::Event* e = NextEvent();
    // Saves recorded in the same tick come first.
    while (e && e->kind == Replay::Kind::SAVE) {
        ++s.next;
        e = NextEvent();
    }
    const uint32_t now = Tick() + (s.betweenFrames ? 1 : 0);
    if (!e || e->kind != Replay::Kind::OFFER || e->tick != now) {
        Fail("the board ran out of moves at tick " + std::to_string(now) + " where the replay did not");
        return false;
    }
    ++s.next;
    return e->a == 1;
}

void ReplayPlayer::Ended() {
    State& s = S();
    if (!s.active || Failed()) return;
    const Replay::Segment* seg = Playing();
    const uint32_t now = Tick() + (s.betweenFrames ? 1 : 0);
    size_t k = s.next;
    auto kindAt = [&](size_t at) {
        return seg && at < seg->events.size() ? seg->events[at].kind : Replay::Kind::END;
    };
    while (seg && k < seg->events.size() && kindAt(k) == Replay::Kind::SAVE) ++k;
    // Played back, the game-over screen opens at once where the game showed an interstitial ad
    // first (a replay plays the game, not its ads): the ad's pause and resume are passed over,
    // up to the END (none when the game was left during the ad).
    const bool ad =
        seg && k < seg->events.size() && kindAt(k) == Replay::Kind::APP_PAUSE && seg->events[k].tick >= now;
    if (ad)
        while (k < seg->events.size() &&
               (kindAt(k) == Replay::Kind::APP_PAUSE || kindAt(k) == Replay::Kind::APP_RESUME ||
                kindAt(k) == Replay::Kind::SAVE))
            ++k;
    const Replay::Event* e = seg && k < seg->events.size() ? &seg->events[k] : nullptr;
    const bool leftDuringAd = ad && !e;
    if (!leftDuringAd && (!e || e->kind != Replay::Kind::END || (ad ? e->tick < now : e->tick != now))) {
        Fail("the game ended at tick " + std::to_string(now) + " where the replay did not");
        return;
    }
    s.next = leftDuringAd ? k : k + 1;
    s.ended = true;
}

void ReplayPlayer::Fail(const std::string& why) {
    if (S().error.empty()) S().error = why;
}

bool ReplayPlayer::Failed() {
    return !S().error.empty();
}

const std::string& ReplayPlayer::Error() {
    return S().error;
}

bool ReplayPlayer::SegmentDone() {
    const Replay::Segment* seg = Playing();
    return seg && S().next >= seg->events.size();
}

bool ReplayPlayer::AllPlayed() {
    return S().segment == static_cast<int>(S().replay.segments.size()) - 1 && SegmentDone();
}

bool ReplayPlayer::EndedOnce() {
    return S().ended;
}

int ReplayPlayer::SegmentIndex() {
    return S().segment;
}

uint32_t ReplayPlayer::DropsPlayed() {
    return S().drops;
}

void ReplayPlayer::SetDropObserver(std::function<void()> observer) {
    S().observer = std::move(observer);
}

void ReplayPlayer::DropPlayed() {
    ++S().drops;
    if (S().observer) S().observer();
}
