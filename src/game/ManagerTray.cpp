// The tray: the random draw of new pieces, making them, the refill after a drop, and the
// game-over test that asks every piece whether it still fits somewhere.
#include <algorithm>
#include <string>
#include <vector>

#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
#include "pieces/Block.h"

namespace {

// Piece 3 is the hardest shape: the draw allows it once per batch and never in two batches
// running.
constexpr int HARD_PIECE = 3;

}  // namespace

int Manager::DrawRange() const {
    if (score < 3000) return 12;
    if (score < 5000) return 13;
    return 14;
}

int Manager::DrawPieceId() {
    const int range = DrawRange();
    int id = eng::Random::Range(0, range);
    if (isAllowHaveBlock3 && id == HARD_PIECE) {
        isAllowHaveBlock3 = false;
        isHaveBlock3 = true;
    } else if (!isAllowHaveBlock3) {
        while (id == HARD_PIECE) id = eng::Random::Range(0, range);
    }
    return id;
}

void Manager::SpawBlock(int countMax) {
    if (isHaveBlock3) {
        isHaveBlock3 = false;
        isAllowHaveBlock3 = false;
    } else {
        isAllowHaveBlock3 = true;
    }
    for (int slot = 0; slot < countMax; ++slot) {
        const int id = DrawPieceId();
        const int colour = eng::Random::Range(0, JEWEL_COUNT);
        if (Block* block = CreateBlock(id, slot, colour)) blocks.push_back(block->WeakSelf<Block>());
    }
}

Block* Manager::CreateBlock(int id, int idPosInBot, int idTypeJewel) {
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
    const int slot = std::clamp(idPosInBot, 0, static_cast<int>(Data::POS_BLOCK_BOT.size()) - 1);
    block->SetTransform(Data::POS_BLOCK_BOT[slot] + SPAWN_OFFSET_X, eng::Vector3::Uniform(Data::SCALE_BOT));
    block->id = id;
    block->idPosInBot = idPosInBot;
    block->idSprite = idTypeJewel;
    block->SetSprites();
    return block;
}

void Manager::BlocksIn() {
    for (Block* block : LiveBlocks())
        eng::Anim::MoveX(block->transform(), block->SlotPosition().x, BLOCKS_IN_TIME);
}

std::vector<Block*> Manager::LiveBlocks() const {
    std::vector<Block*> out;
    for (const eng::Weak<Block>& b : blocks)
        if (Block* block = b.Get()) out.push_back(block);
    return out;
}

void Manager::RemoveBlock(const Block* block) {
    // Compared by address only: the piece may be gone already (the tutorial refill runs later).
    auto same = [block](const eng::Weak<Block>& b) { return b.RawUnchecked() == block; };
    auto it = std::find_if(blocks.begin(), blocks.end(), same);
    if (it != blocks.end()) blocks.erase(it);
}

void Manager::ResetBlock() {
    for (Block* block : LiveBlocks()) eng::World::Destroy(block->gameObject());
    blocks.clear();
}

void Manager::CheckAndCreateBlocks(const Block* block, int countSpaw) {
    RemoveBlock(block);
    if (Data::countHelp <= 3) {
        ReadFile();
        SetGuilHand(true);
        BlocksIn();
    } else if (blocks.empty()) {
        SpawBlock(countSpaw);
        BlocksIn();
    }
    if (!Data::isHaveRocketFly) CheckAbilitiContinue();
}

bool Manager::CheckAbilitiBlock(Block* block) {
    Cells* cells = Cells::instance.Get();
    for (int i = 0; i < Data::MATRIX_N; ++i) {
        bool found = false;
        for (int j = 0; j < Data::MATRIX_N && !found; ++j)
            found = !(cells && cells->IsActiveCell(i, j)) && block->CheckAbilitiInMatrixBlock(i, j);
        block->SetColors(found);
        if (found) return true;
    }
    return false;
}

void Manager::CheckAbilitiContinue() {
    if (isEndingDecided) return;
    int fitting = 0;
    Block* last = nullptr;
    for (Block* block : LiveBlocks()) {
        if (!CheckAbilitiBlock(block)) continue;
        ++fitting;
        last = block;
    }
    if (fitting >= 2) return;
    if (fitting == 1) {
        SetUnique(last);
        return;
    }
    if (score >= 1) {
        DecideEnding();
        if (CanOfferSaveMe()) {
            ShowSaveMe();
        } else {
            SetTxtEnd(true, true);
            GameOverFunction();
        }
        return;
    }
    SpawBlock(3);
    for (Block* block : LiveBlocks()) CheckAbilitiBlock(block);
    // Pieces wait off screen until they slide in; on the paths that slide them in later
    // anyway this only starts them sooner.
    BlocksIn();
}

void Manager::SetUnique(Block* block) {
    Cells* cells = Cells::instance.Get();
    int count = 0, ai = 0, aj = 0;
    for (int i = 0; i < Data::MATRIX_N && count < 2; ++i)
        for (int j = 0; j < Data::MATRIX_N && count < 2; ++j) {
            if ((cells && cells->IsActiveCell(i, j)) || !block->CheckAbilitiInMatrixBlock(i, j)) continue;
            ++count;
            ai = i;
            aj = j;
        }
    if (count != 1 || !cells) return;
    // The tray test can run twice for one state (a tutorial board is tested as it is read):
    // the mark is laid once.
    cells->ResetUnique();
    cells->SetUnique(block->GetMatrixWorld(ai, aj));
}
