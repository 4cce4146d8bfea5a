#pragma once
#include "game/GameData.h"

// The special items as a game deals them: when a drop without a completed line makes a bomb,
// rockets or add-time jewels, whether the bomb countdown of a drop sets one off, the items of
// a stored board, and a save's record with the items under way settled. It decides nothing
// about the end of a game: the controller does, from what it answers.
class ItemRules {
public:
    static constexpr int ROCKET_RATIO_START = 5;

    // Drops without a completed line since the last bomb.
    int countStep = 0;
    // Chance in 100 of rockets at a drop without a line; it grows until rockets come.
    int ratioShowRocket = ROCKET_RATIO_START;

    void CreateBomb();     // the bomb rule of a drop without a completed line
    void CreateRocket();   // the rocket rule of a drop without a completed line
    void CreateAddTime();  // the add-time rule of a drop without a completed line
    // The bomb countdown of a drop; true when a bomb ran out (the game is lost).
    static bool BombGoesOff();
    // The item of a restored cell whose status is already on the board (saved games and
    // tutorial boards). A count out of range drops the item and leaves a plain jewel.
    static void Restore(const GameData::CellData& c);
    // The record as the game will stand once the rockets in flight have landed, with the bomb
    // countdown their landing runs, and the jewels and bonus numbers on their way have reached
    // the clock. False when that countdown explodes a bomb: the game will have ended.
    static bool Settle(GameData& d);
};
