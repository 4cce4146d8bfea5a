#pragma once
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/board/BoardFixture.h"
#include "items/Bomb.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/RocketFly.h"
#include "items/TimeAdd.h"
#include "items/TimeCount.h"

// The board scene of one game type with the tray open; helpers to put items on cells and
// to drop the single square.
class ItemsFixture : public BoardFixture {
public:
    static constexpr int SINGLE = 28;

    // The one-time tips of the bomb and timed boards count as seen: they would pause play.
    explicit ItemsFixture(int gameType = 8, uint64_t seed = 1) : BoardFixture(gameType, seed) {
        Data::isTipBoomb = Data::isTipTime = true;
        Open();
    }

    PoolsRocket& rockets() const { return *PoolsRocket::instance; }
    PoolsBomb& bombs() const { return *PoolsBomb::instance; }
    PoolAddTime& jewels() const { return *PoolAddTime::instance; }
    TimeCount& clock() const { return *TimeCount::instance; }

    void FillAll(std::set<Cellpos> holes = {}) {
        for (int i = 0; i < N(); ++i)
            for (int j = 0; j < N(); ++j)
                if (!holes.count({i, j})) Fill(i, j, 1);
    }
    std::set<Cellpos> EmptyCells() const {
        std::set<Cellpos> out;
        for (int i = 0; i < N(); ++i)
            for (int j = 0; j < N(); ++j)
                if (!board().IsActiveCell(i, j)) out.insert({i, j});
        return out;
    }
    // Every cell of row r and column c.
    static std::set<Cellpos> Cross(int r, int c) {
        std::set<Cellpos> out;
        for (int k = 0; k < N(); ++k) {
            out.insert({r, k});
            out.insert({k, c});
        }
        return out;
    }
    // A bomb with `count` on a filled cell, as a saved game restores it.
    Bomb* PlaceBomb(int i, int j, int count) {
        Fill(i, j, 1, 3);
        board().CreateBomb(i, j, count);
        return bombs().Bombs().back();
    }
    TimeAdd* PlaceJewel(int i, int j, int seconds) {
        Fill(i, j, 1);
        board().CreateAddTime(i, j, seconds);
        return jewels().Jewels().back();
    }
    void PlaceRocket(int i, int j) {
        Fill(i, j, 1);
        board().CreateRocket(i, j);
    }
    // Drops the single square on (i, j), the only piece of the tray but two that fit anywhere.
    void DropSingle(int i, int j) {
        std::vector<TrayPiece> tray = SetTray({SINGLE, SINGLE, SINGLE});
        DragTo(tray[0], i, j);
    }
    // Frames of `frame` seconds until no flight is left and none is awaited by a drop (at most
    // `limit` seconds).
    float RunUntilLanded(float frame = FRAME, float limit = 5) {
        float t = 0;
        while ((!rockets().Flights().empty() || Data::isHaveRocketFly) && t < limit) {
            host.Frame(frame);
            t += frame;
        }
        return t;
    }
};
