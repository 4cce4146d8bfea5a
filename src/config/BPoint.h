#pragma once
#include "config/CellStatus.h"

// A board cell: x = row (0 = bottom), y = column (0 = left), status = cell code.
class BPoint {
public:
    BPoint() = default;
    BPoint(int x_, int y_, int status_) : x(x_), y(y_), status(status_) {}
    int x = 0;
    int y = 0;
    int status = CellStatus::EMPTY;
    bool operator==(const BPoint&) const = default;
};
