#pragma once
#include <optional>
#include <string>

#include "game/GameData.h"

// The game in progress of one game type, kept as JSON text in the file store under that
// type's key. Every change is flushed at once.
class SavedGame {
public:
    // The stored game, or nothing when none is stored or the text is not a record that a
    // board of `matrixN` with this catalogue and these jewels can take back (logged).
    static std::optional<GameData> Read(const std::string& key, int matrixN, int catalogueSize,
                                        int jewelCount);
    static void Write(const std::string& key, const GameData& data);
    // The same record and the same atomic replacement, written off the main thread.
    static void WriteInBackground(const std::string& key, const GameData& data);
    static void Delete(const std::string& key);
};
