#include "config/Data.h"
#include "daily/DailyGame.h"
#include "game/Manager.h"
#include "game/SavedGame.h"

std::optional<GameData> Manager::RecordOfGame() const {
    GameData d = SnapshotGame();
    d.isSaveMe = isSaveMe;
    d.countTimeLeft = Data::HasClock() ? CountdownLeft() : 0.0f;
    if (!SettleItemsForSave(d)) return std::nullopt;
    return d;
}

void Manager::SaveRecord(bool inBackground) {
    const std::optional<GameData> d = RecordOfGame();
    if (d) DailyGame::NoteRandomForSave();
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
    // The rules of the other saves hold: nothing before the game is restored, nothing once its
    // ending is decided or while the continue offer waits (both deleted the record), nothing
    // during the tutorial. The disk write is off the frame: with its syncs it can take
    // longer than a frame.
    if (!isGameLoaded || Data::isGameOver || isEndingDecided || Data::countHelp < 4) return;
    SaveRecord(true);
}
