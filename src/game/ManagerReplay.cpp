// The game controller's side of replays: where a stretch of play begins, and the decisions a
// replay being played makes in place of the player's input.
#include "board/Cells.h"
#include "config/CellStatus.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/core/World.h"
#include "game/Manager.h"
#include "pieces/Block.h"
#include "platform/AdsController.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/Rate.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"

namespace {

// The opening shows the item's tip until the player has seen it once.
bool OpeningShowsTip() {
    return (Data::HasClock() && !Data::isTipTime) || (Data::HasBombs() && !Data::isTipBoomb);
}

std::string At(const Replay::Event& e) {
    return std::string(Replay::KindName(e.kind)) + " at tick " + std::to_string(e.tick);
}

}  // namespace

void Manager::BeginStretch(Replay::Start start, bool boardHadCells) {
    if (ReplayPlayer::Active()) {
        const Replay::Segment* seg = ReplayPlayer::Begin(start);
        if (!seg) return;
        items.ratioShowRocket = static_cast<int>(seg->rocketRatio);
        tray.isAllowHaveBlock3 = (seg->startFlags & Replay::ALLOW_HARD) != 0;
        tray.isHaveBlock3 = (seg->startFlags & Replay::HAVE_HARD) != 0;
        Data::ALLOW_RATE = (seg->startFlags & Replay::RATE_ALLOWED) != 0;
        const bool tip = (seg->startFlags & Replay::TIP_SHOWN) != 0;
        Data::isTipTime = !tip;
        Data::isTipBoomb = !tip;
        if (((seg->startFlags & Replay::BOARD_HAD_CELLS) != 0) != boardHadCells)
            ReplayPlayer::Fail("the restarted board's cells differ from the replay's");
        return;
    }
    ReplayRecorder::StartState st;
    st.boardHadCells = boardHadCells;
    st.tipShown = (start == Replay::Start::OPENING || start == Replay::Start::RESUMED) && OpeningShowsTip();
    st.allowHard = tray.isAllowHaveBlock3;
    st.haveHard = tray.isHaveBlock3;
    // The daily game never draws the prompt's chance; its replay must not either.
    st.rateAllowed = Data::ALLOW_RATE && !DailyGame::Active();
    st.rocketRatio = items.ratioShowRocket;
    ReplayRecorder::Begin(start, st, start == Replay::Start::RESUMED ? score : 0);
}

void Manager::PlayReplayTick() {
    if (ReplayPlayer::WaitsForFirstStart()) {
        StartFirstStretch();
        return;
    }
    TakeDueDecisions(false);
}

void Manager::StartFirstStretch() {
    // Once the opening has dealt its tray and nothing covers the board.
    if (!isGameLoaded || Data::isPauseGame || Data::idPopup != DialogId::NONE || LiveBlocks().size() < 3)
        return;
    if (ReplayPlayer::FirstStart() == Replay::Start::PLAY_AGAIN) {
        // As the game-over screen leaves it: an empty tray, play resumed, then play again.
        ResetBlock();
        Data::isGameOver = true;
        RePlayButton();
        return;
    }
    const Replay::Segment& first = ReplayPlayer::Current().segments.front();
    if ((first.startFlags & Replay::BOARD_HAD_CELLS) != 0)
        if (Cells* cells = Cells::instance.Get()) cells->SetActiveCell(true, 0, CellStatus::JEWEL, 0, 0);
    ResetButton();
}

void Manager::TakeDueDecisions(bool betweenFrames) {
    Manager* m = instance.Get();
    if (!m) return;
    for (const Replay::Event& e : ReplayPlayer::Due(betweenFrames))
        if (!m->ApplyReplayEvent(e)) return;
}

bool Manager::ReplayDrop(int slot, int i, int j) {
    if (!TrayPieceAt(slot)) {
        ReplayPlayer::Fail("tray slot " + std::to_string(slot) + " is empty");
        return false;
    }
    if (Data::isPauseGame) {
        ReplayPlayer::Fail("a piece was put down while the game was paused");
        return false;
    }
    if (!DropPiece(slot, i, j)) {
        ReplayPlayer::Fail("the piece in slot " + std::to_string(slot) + " does not fit at (" +
                           std::to_string(i) + ", " + std::to_string(j) + ")");
        return false;
    }
    return true;
}

bool Manager::ApplyReplayEvent(const Replay::Event& e) {
    switch (e.kind) {
        case Replay::Kind::DROP:
            return ReplayDrop(e.a, e.b, e.c);
        case Replay::Kind::SETTINGS_OPEN:
            OpenSettings();
            break;
        case Replay::Kind::SETTINGS_RESUME:
            CloseSettings();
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
    return !ReplayPlayer::Failed();
}

void Manager::AfterDrop() {
    if (ReplayPlayer::Active()) {
        ReplayPlayer::DropPlayed();
        return;
    }
    ReplayRecorder::DropMade();
}

void Manager::RecordPause(bool paused) {
    ReplayRecorder::Record(paused ? Replay::Kind::APP_PAUSE : Replay::Kind::APP_RESUME);
}

void Manager::GameEnded() {
    if (ReplayPlayer::Active()) {
        ReplayPlayer::Ended();
        return;
    }
    ReplayRecorder::Finished(score);
}
