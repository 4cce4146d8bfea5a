/*
 * Connects the running game with replays in both directions. While a replay plays, BeginStretch
 * sets the game up from its segment and Apply carries out its decisions through the dialogs and
 * the controller's drop. Otherwise the start state, the drops and the final score go to the
 * recorder. A mismatch between game and replay is reported through ReplayPlayer::Fail, which keeps
 * the first stretch of code that notices it in charge of the reason.
 */
#include "game/GameReplay.h"

#include "config/Data.h"
#include "daily/DailyGame.h"
#include "daily/DailyHandIn.h"
#include "engine/core/World.h"
#include "game/BackKey.h"
#include "game/ItemRules.h"
#include "game/Tray.h"
#include "leaderboard/ReplayHandIn.h"
#include "platform/AdsController.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/Rate.h"
#include "screens/SaveMe.h"
#include "screens/TipController.h"

namespace {

// The opening shows the item's tip until the player has seen it once.
bool OpeningShowsTip() {
    // The flags in Data say that a tip was already seen, so a game with a clock shows its tip
    // while isTipTime is false.
    return (Data::HasClock() && !Data::isTipTime) || (Data::HasBombs() && !Data::isTipBoomb);
}

std::string At(const Replay::Event& e) {
    return std::string(Replay::KindName(e.kind)) + " at tick " + std::to_string(e.tick);
}

}  // namespace

void GameReplay::BeginStretch(Replay::Start start, bool boardHadCells, Tray& tray, ItemRules& items,
                              int score) {
    if (ReplayPlayer::Active()) {
        const Replay::Segment* seg = ReplayPlayer::Begin(start);
        // Without a segment the tray, the items and the tips keep the state they had.
        if (!seg) return;
        items.ratioShowRocket = static_cast<int>(seg->rocketRatio);
        tray.isAllowHaveBlock3 = (seg->startFlags & Replay::ALLOW_HARD) != 0;
        tray.isHaveBlock3 = (seg->startFlags & Replay::HAVE_HARD) != 0;
        Data::ALLOW_RATE = (seg->startFlags & Replay::RATE_ALLOWED) != 0;
        const bool tip = (seg->startFlags & Replay::TIP_SHOWN) != 0;
        // Data keeps "already seen", the reverse of TIP_SHOWN, hence the negation. Both flags can
        // be set alike because OpeningShowsTip asks for each only in a game that has that item.
        Data::isTipTime = !tip;
        Data::isTipBoomb = !tip;
        // The board is compared, not changed: on different cells the replay's later drops would no
        // longer mean the same moves.
        if (((seg->startFlags & Replay::BOARD_HAD_CELLS) != 0) != boardHadCells)
            ReplayPlayer::Fail("the restarted board's cells differ from the replay's");
        return;
    }
    ReplayRecorder::StartState st;
    st.boardHadCells = boardHadCells;
    // Only an opening or a resumed game can show a tip; for other starts the flag stays false even
    // if the tip is still unseen.
    st.tipShown = (start == Replay::Start::OPENING || start == Replay::Start::RESUMED) && OpeningShowsTip();
    st.allowHard = tray.isAllowHaveBlock3;
    st.haveHard = tray.isHaveBlock3;
    // The daily game never draws the prompt's chance; its replay must not either.
    st.rateAllowed = Data::ALLOW_RATE && !DailyGame::Active();
    // The free game goes on from the last tutorial board: the replay starts with the first.
    st.tutorial = start == Replay::Start::OPENING && Data::countHelp == 0;
    st.rocketRatio = items.ratioShowRocket;
    // Only a resumed game brings points along; the other starts hand over 0.
    ReplayRecorder::Begin(start, st, start == Replay::Start::RESUMED ? score : 0);
}

// Tests the slot, then the pause, then the fit, so the replay fails with the reason that applies
// first.
bool GameReplay::Drop(const Table& table, int slot, int i, int j) {
    if (!table.slotHolds(slot)) {
        ReplayPlayer::Fail("tray slot " + std::to_string(slot) + " is empty");
        return false;
    }
    if (Data::isPauseGame) {
        ReplayPlayer::Fail("a piece was put down while the game was paused");
        return false;
    }
    if (!table.drop(slot, i, j)) {
        ReplayPlayer::Fail("the piece in slot " + std::to_string(slot) + " does not fit at (" +
                           std::to_string(i) + ", " + std::to_string(j) + ")");
        return false;
    }
    return true;
}

// A dialog that is not in the scene makes its decision do nothing, while a drop that cannot be
// made fails the replay.
bool GameReplay::Apply(const Replay::Event& e, const Table& table) {
    switch (e.kind) {
        case Replay::Kind::DROP:
            return Drop(table, e.a, e.b, e.c);
        case Replay::Kind::SETTINGS_OPEN:
            BackKey::OpenSettings();
            break;
        case Replay::Kind::SETTINGS_RESUME:
            BackKey::CloseSettings();
            break;
        case Replay::Kind::TIP_CLOSE:
            if (TipController* tip = TipController::instance.Get()) tip->SetActive(false);
            break;
        case Replay::Kind::CONTINUE_OK:
            if (SaveMe* dialog = SaveMe::instance.Get()) dialog->ButtonOK();
            break;
        case Replay::Kind::CONTINUE_DECLINE:
            if (SaveMe* dialog = SaveMe::instance.Get()) dialog->ButtonNoThank();
            break;
        case Replay::Kind::VIDEO_CLOSED:
            // The flag goes up before the closed event is sent, so whatever handles the event
            // already finds it set.
            if (e.a == 1) Data::isFinishVideoReward = true;
            if (AdsController* ads = AdsController::instance.Get()) ads->RewardedVideoAdClosedEvent();
            break;
        case Replay::Kind::RATE_CLOSE:
            // Whichever answer was given, the prompt is not shown again in this run.
            Data::ALLOW_RATE = false;
            if (Rate* rate = Rate::instance.Get()) rate->SetActive(false);
            break;
        case Replay::Kind::APP_PAUSE:
        case Replay::Kind::APP_RESUME:
            eng::World::SendApplicationPause(e.kind == Replay::Kind::APP_PAUSE);
            break;
        default:
            ReplayPlayer::Fail("the replay's " + At(e) + " is not a decision");
            return false;
    }
    // The calls above can fail the replay themselves, so the result is asked of the player instead
    // of being taken for granted.
    return !ReplayPlayer::Failed();
}

void GameReplay::DropDone() {
    if (ReplayPlayer::Active()) {
        ReplayPlayer::DropPlayed();
        return;
    }
    ReplayRecorder::DropMade();
}

void GameReplay::Paused(bool paused) {
    ReplayRecorder::Record(paused ? Replay::Kind::APP_PAUSE : Replay::Kind::APP_RESUME);
}

void GameReplay::Ended(int score) {
    if (ReplayPlayer::Active()) {
        ReplayPlayer::Ended();
        return;
    }
    // Has to be read before the recorder is told of the end, so that OfferBest gets the best as it
    // stood before this game.
    const int bestBefore = ReplayHandIn::BestReplayScore(Data::idTypeGame);
    ReplayRecorder::Finished(score);
    // Follows Finished, so Current is asked for after the recorder has been given the final score.
    if (DailyGame::Active() && DailyGame::LastCounted()) DailyHandIn::GameCounted(ReplayRecorder::Current());
    // A new best replay of its board goes to the leaderboard server to be checked.
    if (ReplayHandIn* handIn = ReplayHandIn::instance.Get()) handIn->OfferBest(Data::idTypeGame, bestBefore);
}
