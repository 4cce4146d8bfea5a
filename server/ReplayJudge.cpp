/*
 * Turns one run of the checker into a judgement of the claim: an outcome, an HTTP status and a
 * text. Judge settles the runs that were stopped, crashed or never started, and passes one that
 * exited by itself on to JudgeVerdict, which parses its output and holds it against the claim.
 * What is wrong with the replay or the claim gives 422, and what is wrong with the checker itself
 * gives 500.
 */
#include "ReplayJudge.h"

#include <iostream>

#include "CheckerVerdict.h"
#include "DailyBoard.h"

namespace lbserver {

namespace {

constexpr int UNPROCESSABLE = 422;
constexpr int CHECKER_BROKEN = 500;

// Indexed by the value of VerifyOutcome, so the strings must stand in the order of the enum. The
// array takes its length from the enum: an outcome added there without a string here would leave a
// null pointer at the end.
const char* const LABELS[VERIFY_OUTCOMES] = {"verified",       "refused", "wrong_player", "wrong_board",
                                             "wrong_score",    "cpu_cap", "memory_cap",   "timed_out",
                                             "checker_failed", "busy"};

Judgement Refuse(VerifyOutcome outcome, std::string reason) {
    return {outcome, UNPROCESSABLE, std::move(reason), ""};
}

// The checker's own words go to the log, cut to 200 bytes, while the player gets a fixed text that
// tells nothing of the cause.
Judgement CheckerBroke(const std::string& why, const CheckRun& run) {
    std::cerr << "verify: " << why << (run.errors.empty() ? "" : ": ") << run.errors.substr(0, 200) << "\n";
    return {VerifyOutcome::CheckerFailed, CHECKER_BROKEN, "the replay could not be checked", ""};
}

}  // namespace

const char* OutcomeLabel(VerifyOutcome outcome) {
    return LABELS[static_cast<int>(outcome)];
}

bool ReplayJudge::Knows(const std::string& board) const {
    return boards_.count(board) > 0 || DailyBoard::Is(board);
}

// Going over a cap counts against the replay, but a crash or a failed start says nothing about the
// replay, so those two are answered as the server's trouble.
Judgement ReplayJudge::Judge(const LeaderboardRequest& claim, const CheckRun& run) const {
    switch (run.end) {
        case CheckRun::End::CpuCap:
            return Refuse(VerifyOutcome::CpuCap, "the replay took more CPU time than a game may");
        case CheckRun::End::MemoryCap:
            return Refuse(VerifyOutcome::MemoryCap, "the replay took more memory than a game may");
        case CheckRun::End::TimedOut:
            return Refuse(VerifyOutcome::TimedOut, "the replay took longer to check than a game may");
        case CheckRun::End::NotStarted:
            return CheckerBroke("the checker could not be started", run);
        case CheckRun::End::Crashed:
            return CheckerBroke("the checker crashed", run);
        case CheckRun::End::Exited:
            break;
    }
    return JudgeVerdict(claim, run);
}

// The checks run from the checker's own answer to the claim, and the first that fails names the
// outcome: a replay with both another player and another score is reported as the wrong player.
Judgement ReplayJudge::JudgeVerdict(const LeaderboardRequest& claim, const CheckRun& run) const {
    std::string error;
    std::optional<CheckerVerdict> verdict = CheckerVerdict::Parse(run.output, error);
    if (!verdict) return CheckerBroke(error, run);
    // A game played to its end exits 0, and only that.
    if (verdict->ok != (run.exitStatus == 0))
        return CheckerBroke("the checker's exit status and answer disagree", run);
    if (!verdict->ok) return Refuse(VerifyOutcome::Refused, "the replay was refused: " + verdict->reason);
    if (verdict->player != claim.ime)
        return Refuse(VerifyOutcome::WrongPlayer, "the replay is another player's");
    if (DailyBoard::Is(claim.nameGame)) {
        // The day's board is the date's: its seed and its type, whatever board the game named.
        if (std::string problem = DailyBoard::ProblemWith(*verdict); !problem.empty())
            return Refuse(VerifyOutcome::WrongBoard, problem);
    } else {
        // A board missing from the table ends here too, as the wrong board, so this does not
        // depend on Knows having been asked first.
        auto board = boards_.find(claim.nameGame);
        if (board == boards_.end() || board->second != verdict->type)
            return Refuse(VerifyOutcome::WrongBoard, "the replay is a game of another board");
    }
    // The scores must be equal, so a claim below the replay's score is refused as well: a replay
    // of 480 claimed as 500 or as 450 fails either way.
    if (verdict->score != claim.score) {
        return Refuse(VerifyOutcome::WrongScore, "the replay plays to " + std::to_string(verdict->score) +
                                                     ", not to the " + std::to_string(claim.score) +
                                                     " claimed");
    }
    // The date is passed on only for a claim on a daily board; on another board it stays empty
    // even if the verdict names a day.
    return {VerifyOutcome::Verified, 200, "verified", DailyBoard::Is(claim.nameGame) ? verdict->daily : ""};
}

}  // namespace lbserver
