/*
 * Reads the board and the shadow pool into one JSON object, row by row.
 */
#include "board/BoardDump.h"

#include "board/Cells.h"
#include "board/PoolsCellShadown.h"

nlohmann::ordered_json DumpBoard() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Cells* board = Cells::instance.Get();
    if (!board) return out;
    // Before the grid is built n is 0, so the dump then has size 0 and an empty "cells" array.
    const int n = static_cast<int>(board->cells.size());
    out["size"] = n;
    out["built"] = board->IsBuilt();
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (int i = 0; i < n; ++i) {
        nlohmann::ordered_json row = nlohmann::ordered_json::array();
        for (int j = 0; j < n; ++j) {
            const Cell* cell = board->GetCell(i, j);
            // A missing cell is written as [0, 0], which keeps n entries in each row.
            row.push_back({cell ? cell->status : 0, cell ? cell->IdSprite() : 0});
        }
        rows.push_back(std::move(row));
    }
    out["cells"] = std::move(rows);
    // Without a pool the "shadows" key is left out altogether.
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get())
        out["shadows"] = {
            {"suggest", pool->CountSuggest()}, {"pooled", pool->CountPooled()}, {"live", pool->CountLive()}};
    return out;
}
