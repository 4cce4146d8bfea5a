#pragma once
#include <string>
#include <vector>

#include "engine/core/Weak.h"

namespace eng {
class Transform;
}

class Block;

// The tray of three pieces: the random draw of new ones, making them from the piece catalogue,
// sliding them into their slots, and asking which still fit on the board. It knows neither the
// score nor the end of a game: the controller hands in the score the draw depends on, and
// decides what it means when no piece fits.
class Tray {
public:
    static constexpr int JEWEL_COUNT = 6;
    // Slot x is this far right of its slot when a piece is made, so it slides in.
    static constexpr float SPAWN_OFFSET_X = 7.0f;
    static constexpr float SLIDE_IN_TIME = 0.5f;

    // In creation order. A placed piece stays listed until the drop has removed it.
    std::vector<eng::Weak<Block>> blocks;
    // Template names of the piece catalogue, indexed by piece id.
    std::vector<std::string> objectPrefabs;
    // The pieces' parent: the tray's row under the board.
    eng::Transform* bot = nullptr;
    // Piece 3 is the hardest shape: allowed once per batch and never in two batches running.
    bool isAllowHaveBlock3 = true;
    bool isHaveBlock3 = false;

    // Highest piece id the random draw may give, plus one, at `score`.
    static int DrawRange(int score);
    // A batch of `count` new pieces, one a slot from slot 0, listed and left off screen.
    void Deal(int count, int score);
    // Made and placed in its slot, not listed; none for an id the catalogue lacks.
    Block* Make(int id, int slot, int jewel) const;
    void SlideIn() const;
    // Pieces still alive, in list order.
    std::vector<Block*> Live() const;
    // `block` is only a key into the list; it may already be destroyed.
    void Forget(const Block* block);
    void Clear();
    // Colours the piece by whether it fits somewhere on the board; true when it does.
    static bool Fits(Block& block);
    // How many live pieces fit somewhere (each coloured so), and the last of them.
    struct Fitting {
        int count = 0;
        Block* last = nullptr;
    };
    Fitting CountFitting() const;
    // Marks the one cell where `block` fits, when there is exactly one.
    static void MarkOnlyCell(Block& block);

private:
    int DrawPieceId(int score);
};
