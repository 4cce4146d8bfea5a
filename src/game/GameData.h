#pragma once
#include <string>
#include <vector>

#include "board/CellRecord.h"
#include "pieces/PieceRecord.h"

// The saved game, and the format of the tutorial boards.
class GameData {
public:
    // The board's and the tray's own records, under the names the saved game gives them.
    using CellData = CellRecord;
    using BlockData = PieceRecord;

    int score = 0;
    int countStep = 0;
    float countTimeLeft = 0;
    bool isSaveMe = false;
    std::vector<CellData> cells;
    std::vector<BlockData> blocks;

    // Pretty-printed JSON, members in their fixed order.
    std::string ToJson() const;
    // Parses a record; members may come in any order and missing ones keep their defaults.
    // False (with the reason) for text that is not a record of this shape.
    static bool FromJson(const std::string& text, GameData& out, std::string& error);
    // False (with the reason) when the score is negative, a cell lies off an n × n board, is
    // listed twice or has no filled status, the tray is empty with no points to end the game, a piece names a
    // template outside the catalogue or a slot outside the tray or taken by another piece, or a jewel id has
    // no sprite. Such a record cannot be restored without breaking the board or the game.
    bool Validate(int matrixN, int catalogueSize, int jewelCount, std::string& error) const;
};
