#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/Cell.h"
#include "board/CellShadown.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "effects/PoolCrack.h"
#include "effects/Pools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenes/GamePlayFixture.h"

using Cellpos = std::pair<int, int>;

// The GamePlay scene with the board built and faded in and the first pieces in the tray;
// tests then work on the board directly.
class BoardFixture : public GamePlayFixture {
public:
    explicit BoardFixture(int gameType = 8, uint64_t seed = 1) : GamePlayFixture(gameType, seed) {}

    void Open() { OpenTray(); }

    Cells& board() const { return *Cells::instance; }
    Cell& cell(int i, int j) const { return *Cells::instance->cells[i][j]; }
    PoolsCellShadown& shadows() const { return *PoolsCellShadown::instance; }
    PoolCrack& cracks() const { return *PoolCrack::instance; }
    const MyResources& res() const { return *MyResources::instance; }
    static int N() { return Data::MATRIX_N; }

    void Fill(int i, int j, int jewel, int status = 1) { board().SetActiveCell(true, jewel, status, i, j); }
    // Every cell of row r except those in `holes`, with jewel 1.
    void FillRow(int r, std::set<int> holes = {}) {
        for (int k = 0; k < N(); ++k)
            if (!holes.count(k)) Fill(r, k, 1);
    }
    void FillCol(int c, std::set<int> holes = {}) {
        for (int k = 0; k < N(); ++k)
            if (!holes.count(k)) Fill(k, c, 1);
    }

    // Cell under a world point (the board's world transform is the identity).
    static Cellpos CellAt(eng::Vector3 world) {
        BPoint p = Data::PosToMatrix(world);
        return {p.x, p.y};
    }

    // Bursts alive now, as (cell, kind name).
    std::vector<std::pair<Cellpos, std::string>> Bursts() const {
        std::vector<std::pair<Cellpos, std::string>> out;
        for (eng::Transform* t : Pools::instance->transform()->children()) {
            const std::string& name = t->gameObject()->name;
            if (t->gameObject()->IsDestroyed() || name.size() != 1 || name[0] < '0' || name[0] > '5')
                continue;
            out.push_back({CellAt(t->position()), name});
        }
        return out;
    }
    std::set<Cellpos> BurstCells() const {
        std::set<Cellpos> out;
        for (auto& b : Bursts()) out.insert(b.first);
        return out;
    }

    // Shown squares of the shadow pool (preview and clearing overlays).
    std::vector<CellShadown*> ShownSquares() const {
        std::vector<CellShadown*> out;
        for (eng::Transform* t : shadows().transform()->children()) {
            eng::GameObject* go = t->gameObject();
            if (!go->IsDestroyed() && go->activeSelf())
                if (auto* s = go->GetComponent<CellShadown>()) out.push_back(s);
        }
        return out;
    }
    std::set<Cellpos> ShownSquareCells() const {
        std::set<Cellpos> out;
        for (CellShadown* s : ShownSquares()) out.insert(CellAt(s->transform()->position()));
        return out;
    }

    int Count(const std::string& sound) const {
        auto s = Sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), sound));
    }
};
