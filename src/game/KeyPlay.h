#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "config/BPoint.h"

class Block;

// Play without a pointer: a tray piece is chosen (a slot key, or next/previous), moved over the
// board cell by cell and dropped through the controller's DropPiece, the one drop touch makes
// too; Back puts it back in the tray. Reads the bound actions (eng::Controls), so keys and
// game-controller buttons play alike. Knows the controller only through the Table it is handed.
class KeyPlay {
public:
    // What the keys play with; the controller hands it in as it wakes.
    struct Table {
        std::function<std::vector<Block*>()> pieces;  // the tray's pieces still alive
        // The controller's one drop: false, and nothing dropped, where it cannot go.
        std::function<bool(int slot, int i, int j)> drop;
        std::function<void()> pickedUp;  // a piece is carried now
    };
    void Connect(Table table) { table_ = std::move(table); }
    // One frame's actions. `boardTaken`: a finger holds a piece. True when the frame's Back went
    // to the carried piece (the controller then leaves the key alone: it must not also open
    // the settings).
    bool Step(bool boardTaken);
    // The carried piece goes back to the tray (a touch, a dialog, the background).
    void PutBack();
    std::optional<int> carriedSlot() const { return slot_; }
    BPoint cell() const { return cell_; }

private:
    std::vector<Block*> Pieces() const;
    Block* Carried() const;
    // The first live piece listed in `slot`.
    Block* InSlot(int slot) const;
    void Pick(int slot);
    // The tray slot after (step 1) or before (step -1) the carried one that holds a piece.
    std::optional<int> NextSlot(int step) const;
    void Move(Block& piece, int rows, int columns);
    void Drop(Block& piece);
    // The first cell in reading order (top row first, left to right) where the piece fits,
    // else the top-left cell it can stand on.
    static BPoint FirstFit(const Block& piece);
    Table table_;
    std::optional<int> slot_;
    BPoint cell_;
};
