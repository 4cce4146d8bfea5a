#pragma once
#include <string>
#include <vector>

#include "config/CellStatus.h"

// The saved game, and the format of the tutorial boards.
class GameData {
public:
    class CellData {
    public:
        CellData() = default;
        CellData(int i_, int j_, int idSprite_, int status_, int count_, int addTime_)
            : i(i_), j(j_), idSprite(idSprite_), status(status_), count(count_), addTime(addTime_) {}
        int i = 0;
        int j = 0;
        int idSprite = 0;
        int status = CellStatus::EMPTY;
        int count = 0;
        int addTime = 0;
        bool operator==(const CellData&) const = default;
    };

    class BlockData {
    public:
        BlockData() = default;
        BlockData(int id_, int idPosInBot_, int idTypeJewel_)
            : id(id_), idPosInBot(idPosInBot_), idTypeJewel(idTypeJewel_) {}
        int id = 0;
        int idPosInBot = 0;
        int idTypeJewel = 0;
        bool operator==(const BlockData&) const = default;
    };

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
