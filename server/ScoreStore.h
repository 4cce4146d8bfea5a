#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "LeaderboardRequest.h"
#include "Periods.h"

namespace lbserver {

// What one request writes: the player's latest name and avatar, and a score for the periods it
// was sent in (today, this week and all time; the daily board: its one day).
struct Submission {
    std::string board;       // the leaderboard (name_game)
    std::string ime;         // the player
    std::string playerName;  // empty: keep the name the player has
    bool hasAvt = false;
    int avt = 0;
    bool hasScore = false;  // only a score above 0 enters a period
    int64_t score = 0;
    std::vector<Period> periods;
    int64_t sentAt = 0;     // the server's clock when it came; periods expire relative to it
    bool verified = false;  // its replay played again to it: it also enters the verified ranking
};

// Which scores a read ranks: all of them (each row says whether its score was verified), or
// only the verified ones.
enum class Ranking { All, VerifiedOnly };

// The store is unreachable or failed; the request is answered with 503.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the ranks live. Every call may come from any server thread at once.
//
// Order within a period: higher score first; equal scores in the order they were reached (a
// player who raises their score takes the place of that moment). A score replaces the player's
// score of a period only when it is higher. Each period has two rankings: of all scores, and of
// verified scores only; a verified score enters both.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // True when it wrote to the store (false: nothing had changed).
    virtual bool Submit(const Submission& submission) = 0;

    // For each period key: `ime`'s own score and place, and the rows [offset, offset + take), of
    // `ranking`. A row of all scores is marked verified when its score is the player's verified one.
    virtual std::vector<TabResult> ReadTabs(const std::string& board, const std::string& ime,
                                            const std::vector<std::string>& periodKeys, int64_t offset,
                                            int take, Ranking ranking) = 0;

    // Submit, then ReadTabs of the submitter's first page of `periodKeys`, in one trip to the
    // store where it can. `wrote` as Submit's answer.
    virtual std::vector<TabResult> SubmitAndRead(const Submission& submission,
                                                 const std::vector<std::string>& periodKeys, int take,
                                                 Ranking ranking, bool& wrote) {
        wrote = Submit(submission);
        return ReadTabs(submission.board, submission.ime, periodKeys, 0, take, ranking);
    }

    // True when the store answers (the health path).
    virtual bool Healthy() = 0;

    // Writes something small that no ranking reads, so that the health path knows whether a
    // write would succeed now. Throws StoreError when it does not.
    virtual void ProbeWrite() = 0;

    // Drops the ranks of days and weeks that have expired at `nowSeconds`, where the store does
    // not expire them itself.
    virtual void DropExpired(int64_t nowSeconds) = 0;
};

}  // namespace lbserver
