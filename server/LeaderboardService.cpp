/*
 * Carries out leaderboard requests against the store and turns the results into a status and JSON.
 * Handle parses a raw query and RecordVerified takes a claim already checked; both lead to Answer,
 * which reads the clock once, drops expired data on a new day and sends daily boards to
 * AnswerDaily. Writes pass through Recorded, so the health state follows them, and a store failure
 * ends as 503 in the two public methods.
 */
#include "LeaderboardService.h"

#include <iostream>

#include "DailyBoard.h"
#include "Periods.h"
#include "QueryParser.h"
#include "Replies.h"

namespace lbserver {

namespace {

constexpr int64_t DAY = 86400;

// The hasAvt and hasScore flags travel with their values, so a 0 that was sent differs from one
// that was not. Periods and sentAt come from the same now, so a score near midnight cannot be
// split between two days.
Submission MakeSubmission(const LeaderboardRequest& r, int64_t now) {
    Submission s;
    s.board = r.nameGame;
    s.ime = r.ime;
    s.playerName = r.playerName;
    s.hasAvt = r.hasAvt;
    s.avt = r.avt;
    s.hasScore = r.hasScore;
    s.score = r.score;
    const std::array<Period, 3> periods = PeriodsAt(now);
    s.periods.assign(periods.begin(), periods.end());
    s.sentAt = now;
    s.verified = r.verified;
    return s;
}

}  // namespace

LeaderboardService::LeaderboardService(ScoreStore& store, const Clock& clock, StoreHealth& health,
                                       Ranking ranking, int dailyKeepDays)
    : store_(store), clock_(clock), health_(health), ranking_(ranking), dailyKeepDays_(dailyKeepDays) {}

// Sets kind and verified itself, whatever the claim held, so call it only after the replay has
// been checked.
ServiceReply LeaderboardService::RecordVerified(LeaderboardRequest claim) {
    claim.kind = RequestKind::SendReplay;
    claim.verified = true;
    try {
        return Answer(claim);
    } catch (const StoreError& e) {
        std::cerr << "store: " << e.what() << "\n";
        return {503, ErrorReply(503, "the leaderboard store is unavailable"), claim.ime};
    }
}

// A query that does not parse gets 400 before the store is touched, with no player for the log.
ServiceReply LeaderboardService::Handle(RequestKind kind, std::string_view rawQuery) {
    QueryParseResult parsed = ParseLeaderboardQuery(kind, rawQuery);
    if (!parsed.request) return {400, ErrorReply(400, parsed.error), ""};
    try {
        ServiceReply reply = Answer(*parsed.request);
        reply.ime = parsed.request->ime;
        return reply;
    } catch (const StoreError& e) {
        std::cerr << "store: " << e.what() << "\n";
        return {503, ErrorReply(503, "the leaderboard store is unavailable"), parsed.request->ime};
    }
}

ServiceReply LeaderboardService::Answer(const LeaderboardRequest& request) {
    int64_t now = clock_.NowSeconds();
    DropExpiredOncePerDay(now);
    if (DailyBoard::Is(request.nameGame)) return AnswerDaily(request, now);
    std::array<Period, 3> periods = PeriodsAt(now);
    if (request.kind == RequestKind::MoreRank) {
        // Rows to skip: page 2 with 10 a page starts at 20. Widened before multiplying so large
        // values do not overflow an int.
        int64_t offset = int64_t{request.page} * request.take;
        // One key is asked for, so one tab comes back. The type indexes periods directly and must
        // be 0 to 2.
        std::vector<TabResult> tabs = store_.ReadTabs(
            request.nameGame, request.ime, {periods[request.type].key}, offset, request.take, ranking_);
        return {200, MoreRankReply(tabs.at(0)), ""};
    }
    Submission submission = MakeSubmission(request, now);
    // Both kinds that only record end here; the three-tab request also needs rows back.
    if (request.kind != RequestKind::ThreeTab) {
        Recorded([&] { return store_.Submit(submission); });
        if (request.kind == RequestKind::SendReplay) return {200, VerifiedReply(), request.ime};
        return {200, OkReply(), ""};
    }
    std::vector<TabResult> tabs;
    Recorded([&] {
        // Stays false if nothing was written, so a mere read is not reported as a successful
        // write.
        bool wrote = false;
        tabs = store_.SubmitAndRead(submission, {periods[0].key, periods[1].key, periods[2].key},
                                    request.take, ranking_, wrote);
        return wrote;
    });
    return {200, ThreeTabReply(tabs), ""};
}

ServiceReply LeaderboardService::AnswerDaily(const LeaderboardRequest& request, int64_t now) {
    const std::array<std::string, 3> keys = DailyBoard::TabKeysUpTo(request.daily, now);
    if (request.kind == RequestKind::MoreRank) {
        int64_t offset = int64_t{request.page} * request.take;
        std::vector<TabResult> tabs = store_.ReadTabs(request.nameGame, request.ime, {keys.at(request.type)},
                                                      offset, request.take, Ranking::VerifiedOnly);
        return {200, MoreRankReply(tabs.at(0)), ""};
    }
    // A score without its replay never enters a daily board: nothing is written for it.
    if (request.kind == RequestKind::SendReplay) {
        // Tested before the lock is taken, so late replays do not hold up others.
        if (std::string late = DailyBoard::LateProblem(request.daily, now); !late.empty())
            return {422, ErrorReply(422, late), request.ime};
        Submission s = MakeSubmission(request, now);
        // Replaces the three usual periods with the challenge's own day, even if the replay
        // arrives on another.
        s.periods = {DailyBoard::PeriodOfDay(*DailyBoard::DayOf(request.daily), dailyKeepDays_)};
        // Held from the look to the write, so that two hand-ins at once cannot both be the first.
        std::lock_guard<std::mutex> first(dailyFirstLock_);
        // One row is enough: only the player's own position matters, and 0 means no verified score
        // that day yet.
        const std::vector<TabResult> had =
            store_.ReadTabs(request.nameGame, request.ime, {s.periods[0].key}, 0, 1, Ranking::VerifiedOnly);
        if (!had.empty() && had[0].position > 0)
            return {422, ErrorReply(422, DailyBoard::PracticeProblem(request.daily)), request.ime};
        Recorded([&] { return store_.Submit(s); });
        return {200, VerifiedReply(), request.ime};
    }
    if (request.kind == RequestKind::SendScore) return {200, OkReply(), ""};
    // Reads only: the score in the request is not recorded.
    std::vector<TabResult> tabs = store_.ReadTabs(request.nameGame, request.ime, {keys[0], keys[1], keys[2]},
                                                  0, request.take, Ranking::VerifiedOnly);
    return {200, ThreeTabReply(tabs), ""};
}

// A false result leaves the health state alone. A store failure is noted and thrown on, so the
// caller can answer 503.
void LeaderboardService::Recorded(const std::function<bool()>& write) {
    try {
        if (write()) health_.WriteSucceeded();
    } catch (const StoreError& e) {
        health_.WriteFailed(e.what());
        throw;
    }
}

// The first request of a day does the clean-up, as does the first after a start, because
// lastDropDay_ begins at -1.
void LeaderboardService::DropExpiredOncePerDay(int64_t now) {
    int64_t day = now / DAY;
    int64_t last = lastDropDay_.load();
    // When several threads see the new day, the exchange lets one through. The day is marked
    // before the drop, so it is tried once a day even if it fails.
    if (last == day || !lastDropDay_.compare_exchange_strong(last, day)) return;
    store_.DropExpired(now);
}

}  // namespace lbserver
