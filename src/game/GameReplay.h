#pragma once
#include <functional>

#include "replay/Replay.h"

class ItemRules;
class Tray;

// The game's side of replays: the start state of a stretch of play (set up from the replay being
// played, or noted by the recorder), the decisions a replay makes in place of the player, each
// as the player's own touch or key makes it, and the moments the recorder or the player is told
// of. The controller hands in its drop and what stands in the tray.
class GameReplay {
public:
    struct Table {
        std::function<bool(int slot)> slotHolds;  // a live piece stands in tray slot `slot`
        // The controller's one drop: false, and nothing dropped, where the piece cannot go.
        std::function<bool(int slot, int i, int j)> drop;
    };

    // A stretch begins right before its first random draw: the tray's hard-piece rule, the
    // rockets' chance and the tips as the replay set them, or as the recorder notes them.
    static void BeginStretch(Replay::Start start, bool boardHadCells, Tray& tray, ItemRules& items,
                             int score);
    // False (the replay failed with the reason) when the game cannot take the decision.
    static bool Apply(const Replay::Event& e, const Table& table);
    // The end of each drop (tutorial boards excepted), as the game and its replay see it.
    static void DropDone();
    // The window's pause notices.
    static void Paused(bool paused);
    // The game-over screen opens on a game that scored `score`.
    static void Ended(int score);

private:
    // The piece in tray slot `slot` put down with its anchor square on (i, j).
    static bool Drop(const Table& table, int slot, int i, int j);
};
