#pragma once
#include <optional>
#include <string>

#include "config/GameType.h"
#include "game/GameData.h"

// The tutorial's prepared boards, read from text resources (Help/help_start_N), and the
// developer's way of writing the board in play as one.
class HelpBoard {
public:
    static constexpr int COUNT = 4;
    // The one game type a new player can choose; the boards are laid out for its board.
    static constexpr int GAME_TYPE = GameType::PLAIN_8;

    struct Board {
        GameData game;
        std::string hint;  // the board's line for the player; empty when it has none
    };
    // Board `board` when it can be played on a catalogue of `catalogueSize` pieces; none, with
    // a warning that says why, when it cannot.
    static std::optional<Board> Read(int board, int catalogueSize);
    // Writes `game` as `name`.json in the data folder; a name that is not a plain file name
    // writes nothing.
    static void Write(const std::string& name, const GameData& game);
};
