#pragma once
#include <span>

// One game type: its board, its storage keys, its leaderboard name and the items and clock
// it plays with. The id is stored in saves and dumps, sent by the house ads and typed on the
// command line, so ids never change.
struct GameType {
    static constexpr int PLAIN_8 = 8;
    static constexpr int TIMED = 9;
    static constexpr int PLAIN_10 = 10;
    static constexpr int BOMBS = 11;

    int id;
    int matrixN;
    float distance, left, bottom, scaleBot, scaleBlock;
    const char *keyGameData, *keyBestScore, *nameGame;
    // The board's name as the menu, the leaderboard and the replay list show it.
    const char* title;
    // Countdown bombs on the board.
    bool hasBombs;
    // The countdown clock and the add-time jewels that feed it.
    bool hasClock;

    // Every type, in the order the leaderboard lists them.
    static std::span<const GameType> All();
    // The type with that id; null when none has it.
    static const GameType* Find(int id);
    // The type with that leaderboard name; null when none has it.
    static const GameType* FindByName(const char* nameGame);
    // The title of the type with that id; "?" when none has it.
    static const char* TitleOf(int id);
};
