/*
 * Judges a replay from its own data, without playing it. The checks run in order and the first
 * that fails gives its reason as text. Later checks lean on earlier ones: front() and back() need
 * the test for empty segments before them.
 */
#include "replay/ReplayLimits.h"

#include "config/GameType.h"

std::string ReplayLimits::RefusalBeforePlay(const Replay& r) {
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
            // An END may stand only as the last event of the last stretch.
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

uint32_t ReplayLimits::LastTick(const Replay::Segment& s) {
    return s.events.empty() ? 0 : s.events.back().tick;
}
