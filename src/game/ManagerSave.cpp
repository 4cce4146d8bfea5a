// The saved game: what a save records and when, and the game it restores.
#include <algorithm>
#include <optional>
#include <vector>

#include "board/Cells.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "game/Manager.h"
#include "game/SavedGame.h"
#include "pieces/Block.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GamePlayUI.h"
#include "storage/PlayerPrefs.h"

GameData Manager::SnapshotGame() const {
    GameData d;
    d.score = score;
    if (Cells* cells = Cells::instance.Get()) d.cells = cells->GetCellsData();
    d.countStep = items.countStep;
    for (const Block* block : LiveBlocks()) d.blocks.push_back(block->GetBlockData());
    return d;
}

void Manager::LoadGameData() {
    bestScore = StoredBest();
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->SetBest(bestScore);
    const std::optional<GameData> saved = SavedGame::Read(
        Data::KEY_GAME_DATA, Data::MATRIX_N, static_cast<int>(tray.objectPrefabs.size()), JEWEL_COUNT);
    if (saved) {
        DailyGame::RestoreRandomFromSave();
        BeginStretch(Replay::Start::RESUMED);
        RestoreGame(*saved);
    } else {
        DailyGame::SeedNewGame();
        BeginStretch(Replay::Start::OPENING);
        SpawBlock(3);
        if (Data::HasClock()) Countdown::Start(TIME_GAME);
    }
    CheckAbilitiContinue();
}

void Manager::RestoreGame(const GameData& d) {
    SetScore(d.score);
    RestoreCells(d.cells);
    isSaveMe = d.isSaveMe;
    for (const GameData::BlockData& b : d.blocks)
        if (Block* block = CreateBlock(b.id, b.idPosInBot, b.idTypeJewel))
            tray.blocks.push_back(block->WeakSelf<Block>());
    if (Data::HasClock()) Countdown::Start(Countdown::Restored(d.countTimeLeft));
    if (Data::HasBombs()) items.countStep = std::max(d.countStep, 0);
}

void Manager::RestoreCells(const std::vector<GameData::CellData>& list) {
    Cells* cells = Cells::instance.Get();
    for (const GameData::CellData& c : list) {
        if (cells) cells->SetActiveCell(true, c.idSprite, c.status, c.i, c.j);
        ItemRules::Restore(c);
    }
}

std::optional<GameData> Manager::RecordOfGame() const {
    GameData d = SnapshotGame();
    d.isSaveMe = isSaveMe;
    d.countTimeLeft = Data::HasClock() ? Countdown::Left() : 0.0f;
    if (!ItemRules::Settle(d)) return std::nullopt;
    return d;
}

void Manager::SaveRecord(bool inBackground) {
    const std::optional<GameData> d = RecordOfGame();
    if (d) DailyGame::NoteRandomForSave();
    if (d) ReplayRecorder::Saved(score);
    if (!d)
        StoreBestAndDropSavedGame();
    else if (inBackground)
        SavedGame::WriteInBackground(Data::KEY_GAME_DATA, *d);
    else
        SavedGame::Write(Data::KEY_GAME_DATA, *d);
}

void Manager::SaveGameData() {
    if (!isGameLoaded || isEndingDecided) return;
    SaveRecord(false);
}

void Manager::SaveAfterDrop() {
    GameReplay::DropDone();
    // The rules of the other saves hold: nothing before the game is restored, nothing once its
    // ending is decided or while the continue offer waits (both deleted the record), nothing
    // during the tutorial. The disk write is off the frame: with its syncs it can take
    // longer than a frame.
    if (!isGameLoaded || Data::isGameOver || isEndingDecided || Data::countHelp < 4) return;
    SaveRecord(true);
}

void Manager::StoreBestAndDropSavedGame() {
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, bestScore);
    ReplayRecorder::DropStored();
    SavedGame::Delete(Data::KEY_GAME_DATA);
    DailyGame::DropSave();
}
