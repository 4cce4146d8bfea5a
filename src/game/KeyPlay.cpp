/*
 * Turns one frame's bound actions into choosing, carrying and dropping a tray piece without a
 * pointer. The carried piece is remembered as a slot number and looked up again in the connected
 * table's list whenever it is needed, so no pointer is kept between frames. Step handles choosing
 * first, then moving, then Back or the drop, so a move and a confirm in the same frame drop on the
 * new cell. Connect has to run first, since without the table no piece is found.
 */
#include "game/KeyPlay.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "config/DialogId.h"
#include "engine/core/GameObject.h"
#include "engine/input/Controls.h"
#include "pieces/Block.h"

namespace {

constexpr eng::Action SLOT_ACTIONS[] = {eng::Action::Slot1, eng::Action::Slot2, eng::Action::Slot3};

int SlotCount() {
    return static_cast<int>(Data::POS_BLOCK_BOT.size());
}

}  // namespace

bool KeyPlay::Step(bool boardTaken) {
    using eng::Action;
    using eng::Controls;
    // A dialog, a pause or a finger takes the board: the piece goes home.
    if (Data::isPauseGame || Data::idPopup != DialogId::NONE || boardTaken) {
        PutBack();
        return false;
    }
    for (int s = 0; s < SlotCount() && s < static_cast<int>(std::size(SLOT_ACTIONS)); ++s)
        if (Controls::Down(SLOT_ACTIONS[s])) Pick(s);
    if (Controls::Down(Action::Next))
        if (auto s = NextSlot(1)) Pick(*s);
    if (Controls::Down(Action::Previous))
        if (auto s = NextSlot(-1)) Pick(*s);
    Block* piece = Carried();
    const bool confirm = Controls::Down(Action::Confirm) || Controls::Down(Action::Place);
    if (!piece) {
        // A game controller's A both picks and drops: with nothing carried it picks.
        if (confirm)
            if (auto s = NextSlot(1)) Pick(*s);
        // Ends the frame here, so the press that picked a piece cannot drop it as well.
        return false;
    }
    // Opposite keys held together cancel out to 0; x grows upward on the board, so Up adds 1.
    const int rows = (Controls::Down(Action::Up) ? 1 : 0) - (Controls::Down(Action::Down) ? 1 : 0);
    const int columns = (Controls::Down(Action::Right) ? 1 : 0) - (Controls::Down(Action::Left) ? 1 : 0);
    if (rows != 0 || columns != 0) Move(*piece, rows, columns);
    if (Controls::Down(Action::Back)) {
        PutBack();
        return true;
    }
    if (confirm) Drop(*piece);
    return false;
}

Block* KeyPlay::Carried() const {
    return slot_ ? InSlot(*slot_) : nullptr;
}

std::vector<Block*> KeyPlay::Pieces() const {
    return table_.pieces ? table_.pieces() : std::vector<Block*>{};
}

Block* KeyPlay::InSlot(int slot) const {
    for (Block* piece : Pieces())
        if (piece->idPosInBot == slot && !piece->gameObject()->IsDestroyed()) return piece;
    return nullptr;
}

void KeyPlay::PutBack() {
    if (Block* piece = Carried()) piece->CancelDrag();
    slot_.reset();
}

void KeyPlay::Pick(int slot) {
    if (slot_ == slot) return;
    Block* chosen = nullptr;
    for (Block* piece : Pieces())
        if (piece->idPosInBot == slot && !piece->gameObject()->IsDestroyed()) chosen = piece;
    if (!chosen) return;
    // The slot was checked before this, so choosing an empty one leaves the carried piece in hand.
    PutBack();
    slot_ = slot;
    cell_ = FirstFit(*chosen);
    chosen->CarryTo(cell_.x, cell_.y, true);
    if (table_.pickedUp) table_.pickedUp();
}

std::optional<int> KeyPlay::NextSlot(int step) const {
    const int n = SlotCount();
    if (n == 0) return std::nullopt;
    // With nothing carried the search starts one step outside: of 3 slots, Next tries 0 first (2 +
    // 1, wrapped) and Previous tries 2 first (0 - 1 = -1, made positive by adding n).
    const int from = slot_ ? *slot_ : (step > 0 ? n - 1 : 0);
    // k runs up to n, so the carried slot itself comes last, and Pick ignores it.
    for (int k = 1; k <= n; ++k) {
        const int s = ((from + step * k) % n + n) % n;
        if (InSlot(s)) return s;
    }
    return std::nullopt;
}

void KeyPlay::Move(Block& piece, int rows, int columns) {
    const BPoint lo = piece.AnchorLow(), hi = piece.AnchorHigh();
    // std::clamp needs its low bound not above its high one; the max pins the piece to lo if the
    // range is empty.
    cell_.x = std::clamp(cell_.x + rows, lo.x, std::max(lo.x, hi.x));
    cell_.y = std::clamp(cell_.y + columns, lo.y, std::max(lo.y, hi.y));
    piece.CarryTo(cell_.x, cell_.y, false);
}

void KeyPlay::Drop(Block& piece) {
    const int slot = piece.idPosInBot;
    if (table_.drop && table_.drop(slot, cell_.x, cell_.y)) {
        slot_.reset();
        return;
    }
    // It stays carried, so the player can move on and try again.
    SoundManager::PlaySound("move_bad", Block::DROP_VOLUME);
}

BPoint KeyPlay::FirstFit(const Block& piece) {
    const BPoint lo = piece.AnchorLow(), hi = piece.AnchorHigh();
    for (int i = hi.x; i >= lo.x; --i)
        for (int j = lo.y; j <= hi.y; ++j)
            if (piece.CheckAbilitiInMatrixBlock(i, j)) return BPoint(i, j, 1);
    return BPoint(hi.x, lo.y, 1);
}
