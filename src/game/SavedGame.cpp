/*
 * Moves a game record between memory and the preference store, as JSON text under a caller's key.
 * Reading accepts a record only after it has been parsed and checked against the current board, so
 * callers get a usable game or nothing. Writing and deleting first change the stored value and
 * then flush it.
 */
#include "game/SavedGame.h"

#include "engine/core/Log.h"
#include "storage/PlayerPrefs.h"

using Utilities::PlayerPrefs;

std::optional<GameData> SavedGame::Read(const std::string& key, int matrixN, int catalogueSize,
                                        int jewelCount) {
    // Absent and "" both mean no game; an absent key is stored as "" from now on.
    const std::string text = PlayerPrefs::GetString(key, "");
    if (text.empty()) return std::nullopt;
    GameData data;
    std::string error;
    // The order matters: Validate runs only on a record that parsed, and error then holds the
    // reason of whichever step failed.
    if (!GameData::FromJson(text, data, error) || !data.Validate(matrixN, catalogueSize, jewelCount, error)) {
        eng::Log::Warning("saved game under " + key + " cannot be restored (" + error +
                          "); a new game starts");
        return std::nullopt;
    }
    return data;
}

void SavedGame::Write(const std::string& key, const GameData& data) {
    PlayerPrefs::SetString(key, data.ToJson());
    PlayerPrefs::Flush();
}

void SavedGame::WriteInBackground(const std::string& key, const GameData& data) {
    PlayerPrefs::SetString(key, data.ToJson());
    // The text is built and set before this call, so later changes to the game do not reach this
    // record.
    PlayerPrefs::FlushInBackground();
}

void SavedGame::Delete(const std::string& key) {
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Flush();
}
