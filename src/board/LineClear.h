#pragma once
#include <optional>

#include "engine/core/Math.h"

// The lines a dropped piece completed, as the board reports them before it clears them.
struct LineClear {
    // Rows and columns together.
    int count = 0;
    // The dropped piece's jewel.
    int idJewel = 0;
    // World point amid the piece's squares that lie in the lines, where the label goes; none
    // when no square does.
    std::optional<eng::Vector3> labelAt;
};
