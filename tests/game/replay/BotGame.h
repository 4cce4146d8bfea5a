#pragma once
// A game played by a simple greedy player, recorded as any game is: each move puts down the
// piece and cell that leave the fewest filled cells once its lines have cleared, after a wait
// that varies from move to move. The continue offer is taken the first time (the video runs
// to its end) and declined after. The ad before the game-over screen is closed after a
// while, or with `leavesDuringAd` never (as a player who leaves the game there). For the benchmark of the
// checker and the tests of replays that need long games; no test framework here.
#include <algorithm>
#include <vector>

#include "config/DialogId.h"
#include "engine/ads/HouseAds.h"
#include "game/GameStateDump.h"
#include "game/scenes/GamePlayDriver.h"
#include "replay/ReplayRecorder.h"
#include "screens/SaveMe.h"
#include "screens/TipController.h"

class BotGame {
public:
    struct Result {
        Replay replay;
        int score = 0;
        std::vector<nlohmann::ordered_json> states;  // after each drop
    };

    // Plays up to `seconds` of ticks or until the game is over.
    static Result Play(int gameType, uint64_t seed, int seconds, bool leavesDuringAd = false) {
        Result out;
        {
            GamePlayDriver driver(gameType, seed);
            ReplayRecorder::SetDropObserver([&out] { out.states.push_back(DumpGameState()); });
            driver.OpenTray(true);
            BotGame bot(driver, leavesDuringAd);
            bot.Run(seconds * Replay::TICKS_PER_SECOND);
            // A game still under way is cut where a save would write it.
            if (ReplayRecorder::Recording()) ReplayRecorder::Saved(driver.manager().score);
            out.replay = ReplayRecorder::Current();
            out.score = out.replay.score;
            ReplayRecorder::SetDropObserver(nullptr);
        }
        ReplayRecorder::ResetForTests();
        return out;
    }

private:
    BotGame(GamePlayDriver& d, bool leavesDuringAd) : driver_(d), leavesDuringAd_(leavesDuringAd) {}
    static constexpr uint32_t AD_WATCHED_TICKS = 150;

    void Run(int ticks) {
        uint32_t wait = 17;
        bool offerTaken = false;
        bool tipClosed = false;
        for (int t = 0; t < ticks && ReplayRecorder::Recording(); ++t) {
            if (Data::idPopup == DialogId::TIP) {
                // Once: the tip stays listed as open while it pops away.
                if (TipController* tip = TipController::instance.Get(); tip && !tipClosed)
                    tip->SetActive(false);
                tipClosed = true;
            } else if (Data::idPopup == DialogId::CONTINUE_OFFER &&
                       eng::HouseAds::Shown() == eng::ShownAd::None) {
                if (SaveMe* offer = SaveMe::instance.Get())
                    offerTaken ? offer->ButtonNoThank() : offer->ButtonOK();
                offerTaken = true;
            } else if (eng::HouseAds::Shown() == eng::ShownAd::RewardedVideo) {
                eng::HouseAds::FinishRewardedVideo();
            } else if (eng::HouseAds::Shown() == eng::ShownAd::Interstitial) {
                if (!leavesDuringAd_ && ++adTicks_ >= AD_WATCHED_TICKS) eng::HouseAds::CloseShownAd();
            } else if (wait == 0) {
                BestDrop();
                wait = 20 + (t * 7919) % 140;  // between a third of a second and 2.7 s
            }
            if (wait > 0) --wait;
            driver_.host.Frame(GamePlayDriver::FRAME);
        }
    }

    // The filled cells left after putting `b` with its anchor on (i, j); -1 when it does not fit.
    int FilledAfter(const Block* b, int i, int j) const {
        const int n = Data::MATRIX_N;
        std::vector<std::vector<bool>> g(n, std::vector<bool>(n));
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) g[r][c] = driver_.cells().IsActiveCell(r, c);
        for (size_t k = 0; k < b->matrixLocal.size(); ++k) {
            const int r = b->matrixLocal[k].x + i, c = b->matrixLocal[k].y + j;
            if (r < 0 || c < 0 || r >= n || c >= n || g[r][c]) return -1;
            g[r][c] = true;
        }
        std::vector<bool> row(n, true), col(n, true);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                row[r] = row[r] && g[r][c];
                col[c] = col[c] && g[r][c];
            }
        int filled = 0;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) filled += g[r][c] && !row[r] && !col[c];
        return filled;
    }

    void BestDrop() {
        if (Data::isPauseGame || Data::isGameOver) return;
        Block* best = nullptr;
        int bi = 0, bj = 0, least = 1 << 30;
        for (Block* b : driver_.tray())
            for (int i = 0; i < Data::MATRIX_N; ++i)
                for (int j = 0; j < Data::MATRIX_N; ++j) {
                    const int f = FilledAfter(b, i, j);
                    if (f >= 0 && f < least) {
                        least = f;
                        best = b;
                        bi = i;
                        bj = j;
                    }
                }
        if (best) driver_.manager().DropPiece(best->idPosInBot, bi, bj);
    }

    GamePlayDriver& driver_;
    bool leavesDuringAd_;
    uint32_t adTicks_ = 0;
};
