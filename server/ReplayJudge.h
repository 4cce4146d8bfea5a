#pragma once
#include <map>
#include <string>

#include "LeaderboardRequest.h"
#include "ReplayChecker.h"

namespace lbserver {

// Every way a handed-in replay can end, one counter each in /metrics.
enum class VerifyOutcome {
    Verified,       // played again to the score claimed, for that board and player
    Refused,        // the checker would not play it (damaged, forged, unknown version...)
    WrongPlayer,    // recorded on another device than the ime claimed
    WrongBoard,     // a game of another board than the name_game claimed
    WrongScore,     // played again to another score than the one claimed
    CpuCap,         // stopped at its CPU-time cap
    MemoryCap,      // stopped at its memory cap
    TimedOut,       // stopped at its wall-clock cap
    CheckerFailed,  // the checker crashed, could not start or answered nonsense
    Busy,           // not checked: too many checks running or waiting
};

constexpr int VERIFY_OUTCOMES = static_cast<int>(VerifyOutcome::Busy) + 1;
const char* OutcomeLabel(VerifyOutcome outcome);

struct Judgement {
    VerifyOutcome outcome = VerifyOutcome::CheckerFailed;
    int status = 422;    // HTTP status of the answer
    std::string reason;  // for the player and the log
    std::string daily;   // verified as the daily challenge of this date ("" for a free game)
};

// Decides from one run of the checker whether a claimed score stands. The server knows no game:
// which game type each board plays is a table it is given.
class ReplayJudge {
public:
    // Board (name_game) to the game type its replays must be of.
    using BoardTypes = std::map<std::string, int>;

    explicit ReplayJudge(BoardTypes boards) : boards_(std::move(boards)) {}

    // A board no replay can be checked for: the claim is refused before the checker runs.
    bool Knows(const std::string& board) const;
    Judgement Judge(const LeaderboardRequest& claim, const CheckRun& run) const;

private:
    Judgement JudgeVerdict(const LeaderboardRequest& claim, const CheckRun& run) const;

    BoardTypes boards_;
};

}  // namespace lbserver
