#pragma once
#include <optional>

#include "config/BPoint.h"

class Block;
class Manager;

// Play without a pointer: a tray piece is chosen (a slot key, or next/previous), moved over the
// board cell by cell and dropped through the controller's DropPiece, the one drop touch makes
// too; Back puts it back in the tray. Reads the bound actions (eng::Controls), so keys and
// game-controller buttons play alike.
class KeyPlay {
public:
    // One frame's actions. True when the frame's Back went to the carried piece (the controller
    // then leaves the key alone: it must not also open the settings).
    bool Step(Manager& manager);
    // The carried piece goes back to the tray (a touch, a dialog, the background).
    void PutBack(Manager& manager);
    std::optional<int> carriedSlot() const { return slot_; }
    BPoint cell() const { return cell_; }

private:
    Block* Carried(Manager& manager) const;
    void Pick(Manager& manager, int slot);
    // The tray slot after (step 1) or before (step -1) the carried one that holds a piece.
    std::optional<int> NextSlot(Manager& manager, int step) const;
    void Move(Block& piece, int rows, int columns);
    void Drop(Manager& manager, Block& piece);
    // The first cell in reading order (top row first, left to right) where the piece fits,
    // else the top-left cell it can stand on.
    static BPoint FirstFit(const Block& piece);
    std::optional<int> slot_;
    BPoint cell_;
};
