/*
 * Deals, makes, lists and tests the pieces the player can place. Deal draws an id and a colour for
 * each slot and has Make build the piece to the right of its slot, where it stays until SlideIn is
 * called. The list holds weak references, so the other methods go through Live to skip destroyed
 * pieces. The fit tests read the shared board and treat every cell as free when there is none.
 */
#include "game/Tray.h"

#include <algorithm>

#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "pieces/Block.h"

namespace {

constexpr int HARD_PIECE = 3;

}  // namespace

// At 2999 points the ids are 0 to 11; 3000 adds id 12 and 5000 adds id 13.
int Tray::DrawRange(int score) {
    if (score < 3000) return 12;
    if (score < 5000) return 13;
    return 14;
}

// Accepting the hard piece withdraws the permission, so a second one in the same batch is redrawn.
// The redraw can end because the range is at least 12, which leaves other ids to draw.
int Tray::DrawPieceId(int score) {
    const int range = DrawRange(score);
    int id = eng::Random::Range(0, range);
    if (isAllowHaveBlock3 && id == HARD_PIECE) {
        isAllowHaveBlock3 = false;
        isHaveBlock3 = true;
    } else if (!isAllowHaveBlock3) {
        while (id == HARD_PIECE) id = eng::Random::Range(0, range);
    }
    return id;
}

void Tray::Deal(int count, int score) {
    // If batch 1 drew the hard piece, batch 2 forbids it and clears the flag, so batch 3 may draw
    // it again.
    if (isHaveBlock3) {
        isHaveBlock3 = false;
        isAllowHaveBlock3 = false;
    } else {
        isAllowHaveBlock3 = true;
    }
    for (int slot = 0; slot < count; ++slot) {
        // Id before colour, slot by slot: changing this order changes what a given random state
        // deals.
        const int id = DrawPieceId(score);
        const int colour = eng::Random::Range(0, JEWEL_COUNT);
        if (Block* block = Make(id, slot, colour)) blocks.push_back(block->WeakSelf<Block>());
    }
}

Block* Tray::Make(int id, int slot, int jewel) const {
    if (id < 0 || id >= static_cast<int>(objectPrefabs.size())) {
        eng::Log::Warning("no piece template with id " + std::to_string(id));
        return nullptr;
    }
    eng::GameObject* go = eng::World::Instantiate(objectPrefabs[id]);
    Block* block = go ? go->GetComponent<Block>() : nullptr;
    if (!block) {
        eng::World::Destroy(go);
        return nullptr;
    }
    go->transform()->SetParent(bot, true);
    // Only the position is clamped; the piece keeps the slot number it was given.
    const int at = std::clamp(slot, 0, static_cast<int>(Data::POS_BLOCK_BOT.size()) - 1);
    block->SetTransform(Data::POS_BLOCK_BOT[at] + SPAWN_OFFSET_X, eng::Vector3::Uniform(Data::SCALE_BOT));
    block->id = id;
    block->idPosInBot = slot;
    block->idSprite = jewel;
    block->SetSprites();
    return block;
}

void Tray::SlideIn() const {
    for (Block* block : Live()) eng::Anim::MoveX(block->transform(), block->SlotPosition().x, SLIDE_IN_TIME);
}

std::vector<Block*> Tray::Live() const {
    std::vector<Block*> out;
    for (const eng::Weak<Block>& b : blocks)
        if (Block* block = b.Get()) out.push_back(block);
    return out;
}

void Tray::Forget(const Block* block) {
    // Compared by address only: the piece may be gone already (the tutorial refill runs later).
    auto same = [block](const eng::Weak<Block>& b) { return b.RawUnchecked() == block; };
    auto it = std::find_if(blocks.begin(), blocks.end(), same);
    if (it != blocks.end()) blocks.erase(it);
}

void Tray::Clear() {
    for (Block* block : Live()) eng::World::Destroy(block->gameObject());
    blocks.clear();
}

bool Tray::Fits(Block& block) {
    Cells* cells = Cells::instance.Get();
    for (int i = 0; i < Data::MATRIX_N; ++i) {
        bool found = false;
        for (int j = 0; j < Data::MATRIX_N && !found; ++j)
            found = !(cells && cells->IsActiveCell(i, j)) && block.CheckAbilitiInMatrixBlock(i, j);
        // Runs once per row, so the last call decides the colour: false for each row without a
        // fit, then true at the first row with one.
        block.SetColors(found);
        if (found) return true;
    }
    return false;
}

// Goes through all live pieces without stopping early, because the test also recolours each one.
// With a count of 1, the last is the only piece that fits.
Tray::Fitting Tray::CountFitting() const {
    Fitting fit;
    for (Block* block : Live()) {
        if (!Fits(*block)) continue;
        ++fit.count;
        fit.last = block;
    }
    return fit;
}

void Tray::MarkOnlyCell(Block& block) {
    Cells* cells = Cells::instance.Get();
    // Counting stops at 2, which is enough to know the place is not unique; the stored cell
    // matters only when the count is exactly 1.
    int count = 0, ai = 0, aj = 0;
    for (int i = 0; i < Data::MATRIX_N && count < 2; ++i)
        for (int j = 0; j < Data::MATRIX_N && count < 2; ++j) {
            if ((cells && cells->IsActiveCell(i, j)) || !block.CheckAbilitiInMatrixBlock(i, j)) continue;
            ++count;
            ai = i;
            aj = j;
        }
    if (count != 1 || !cells) return;
    // The tray test can run twice for one state (a tutorial board is tested as it is read):
    // the mark is laid once.
    cells->ResetUnique();
    cells->SetUnique(block.GetMatrixWorld(ai, aj));
}
