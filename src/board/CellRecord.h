#pragma once
#include "config/CellStatus.h"

// One filled cell as saved games, tutorial boards and dumps keep it: where, which jewel, what
// it holds, and the count of its bomb or add-time item (0 without one).
class CellRecord {
public:
    CellRecord() = default;
    CellRecord(int i_, int j_, int idSprite_, int status_, int count_, int addTime_)
        : i(i_), j(j_), idSprite(idSprite_), status(status_), count(count_), addTime(addTime_) {}
    int i = 0;
    int j = 0;
    int idSprite = 0;
    int status = CellStatus::EMPTY;
    int count = 0;
    int addTime = 0;
    bool operator==(const CellRecord&) const = default;
};
