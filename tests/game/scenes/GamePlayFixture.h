#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "game/scenes/GamePlayDriver.h"
#include "support/TrayPiece.h"

// The tests' GamePlay scene: GamePlayDriver, handing out tray pieces that fail the test with a
// message, instead of crashing it, when used after their drop.
class GamePlayFixture : public GamePlayDriver {
public:
    using GamePlayDriver::GamePlayDriver;

    std::vector<TrayPiece> tray() const { return Checked(GamePlayDriver::tray()); }
    std::vector<TrayPiece> SetTray(const std::vector<int>& ids, int jewel = 2) {
        return Checked(GamePlayDriver::SetTray(ids, jewel));
    }

private:
    static std::vector<TrayPiece> Checked(const std::vector<Block*>& blocks) {
        return std::vector<TrayPiece>(blocks.begin(), blocks.end());
    }
};
