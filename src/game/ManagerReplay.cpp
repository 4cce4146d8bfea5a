// The controller and the replay being played: its first stretch started after the board's
// opening, and its decisions taken each tick (GameReplay makes them).
#include "board/Cells.h"
#include "config/CellStatus.h"
#include "config/Data.h"
#include "game/GameReplay.h"
#include "game/Manager.h"
#include "replay/ReplayPlayer.h"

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

bool Manager::ApplyReplayEvent(const Replay::Event& e) {
    GameReplay::Table table;
    table.slotHolds = [this](int slot) { return TrayPieceAt(slot) != nullptr; };
    table.drop = [this](int slot, int i, int j) { return DropPiece(slot, i, j); };
    return GameReplay::Apply(e, table);
}
