// The drop, run from here alone: the piece gives its footprint, the board fills it and answers
// how many lines it completed (its report scores and labels them), then the items, the bomb
// countdown, the tray refill with the game-over test, and the save. Touch, keys and replays
// all drop through DropPiece, so a drop is the same whichever way it came.
#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "effects/PoolCrack.h"
#include "engine/core/GameObject.h"
#include "game/Manager.h"
#include "game/Narration.h"
#include "pieces/Block.h"
#include "replay/ReplayRecorder.h"

namespace {

// A bomb that goes off shows the board this long before the ending goes on.
constexpr float BOMB_END_DELAY = 1.0f;

}  // namespace

bool Manager::DropPiece(int slot, int i, int j) {
    Block* piece = TrayPieceAt(slot);
    if (!piece || IsAdShown() || Data::isPauseGame) return false;
    if (PoolCrack* crack = PoolCrack::instance.Get()) crack->PoolObject(true);
    return DropPiece(*piece, i, j);
}

Block* Manager::TrayPieceAt(int slot) const {
    for (Block* piece : LiveBlocks())
        if (piece->idPosInBot == slot && !piece->gameObject()->IsDestroyed()) return piece;
    return nullptr;
}

bool Manager::DropPiece(Block& piece, int i, int j) {
    if (!piece.CheckAbilitiInMatrixBlock(i, j)) return false;
    ReplayRecorder::Record(Replay::Kind::DROP, piece.idPosInBot, i, j);
    RunDrop(piece, piece.Footprint(i, j));
    return true;
}

void Manager::ReleasePiece(Block& piece) {
    if (Data::isPauseGame) {
        piece.CancelDrag();
        return;
    }
    if (PoolCrack* crack = PoolCrack::instance.Get()) crack->PoolObject(true);
    const std::optional<BPoint> anchor = piece.Anchor();
    if (anchor && DropPiece(piece, anchor->x, anchor->y)) return;
    if (Data::countHelp <= 2) SetGuilHand(true);
    piece.Reject();
}

void Manager::RunDrop(Block& piece, const std::vector<BPoint>& footprint) {
    Cells* cells = Cells::instance.Get();
    SoundManager::PlaySound("move", Block::DROP_VOLUME);
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get()) pool->ResetSuggest();
    if (cells) cells->ResetUnique();
    if (Data::countHelp >= 4) SetScore(piece.SquareCount());
    const int lines = cells ? cells->Place(piece.idSprite, footprint) : 0;
    if (lines >= 1) {
        cells->EatCells(footprint, piece.idSprite);
    } else if (!Data::isGameOver) {
        CreateBomb();
        CreateRocket();
        CreateAddTime();
    }
    CheckBomb();
    Narration::Say(Narration::AfterDrop(lines, score));
    FinishDrop(piece);
    piece.Leave();
}

void Manager::CheckBomb() {
    // While rockets fly the step waits for their landing; an ending game counts nothing.
    if (!Data::HasBombs() || Data::isHaveRocketFly || Data::isGameOver || isEndingDecided) return;
    if (!ItemRules::BombGoesOff()) return;
    DecideEnding();
    SoundManager::PlaySound("boomBreak", 1.0f);
    EndAfter(BOMB_END_DELAY);
}

void Manager::FinishDrop(const Block& piece) {
    if (Data::countHelp <= 3) {
        NextHelpBoard(&piece);
        GameReplay::DropDone();
        return;
    }
    CheckAndCreateBlocks(&piece, 3);
    SaveAfterDrop();
}

void Manager::CheckAndCreateBlocks(const Block* block, int countSpaw) {
    tray.Forget(block);
    if (Data::countHelp <= 3) {
        ReadFile();
        SetGuilHand(true);
        BlocksIn();
    } else if (tray.blocks.empty()) {
        SpawBlock(countSpaw);
        BlocksIn();
    }
    if (!Data::isHaveRocketFly) CheckAbilitiContinue();
}
