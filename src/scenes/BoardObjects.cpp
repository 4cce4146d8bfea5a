/*
 * Builds the board's objects from code: the templates for cells and shadow squares, the shared
 * sprites, the shadow pool, and the board with its background. The templates are functions that
 * the world calls by prefab name, so BuildBoard registers them before it makes the Cells component
 * that refers to "Cell". Data::Init must have run, because the background is placed from the
 * matrix size.
 */
#include "scenes/BoardObjects.h"

#include <string>

#include "board/Cell.h"
#include "board/CellShadown.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/UIKit.h"

namespace {

constexpr float CELL_SIZE = 0.84f;
constexpr float BACKGROUND_Z = 0.2f;

eng::GameObject* MakeCell() {
    eng::GameObject* go = eng::World::Create("Cell");
    // The contrast option is read when the cell is made, so a later change does not reach this
    // face by itself. The mask keeps the plain sprite either way.
    const char* empty = PlayerOptions::Current().highContrast ? "cell_empty_contrast" : "cell_empty";
    auto* face = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite(empty));
    auto* mask = go->AddComponent<eng::SpriteMask>(UIKit::Sprite("cell_empty"));
    mask->size = {CELL_SIZE, CELL_SIZE};
    mask->SetEnabled(false);
    auto* cell = go->AddComponent<Cell>();
    cell->sprFront = face;
    cell->spriteMask = mask;
    return go;
}

eng::GameObject* MakeShadow() {
    eng::GameObject* go = eng::World::Create("CellShadown");
    auto* shadow = go->AddComponent<CellShadown>();
    shadow->spr = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("jewel_0"));
    shadow->mTransform = go->transform();
    return go;
}

void MakeResources() {
    eng::GameObject* go = eng::World::Create("MyResources");
    auto* res = go->AddComponent<MyResources>();
    res->spriteCellBomb = UIKit::Sprite("end_block_bomb");
    res->spriteNet = UIKit::Sprite("cell_empty");
    res->spriteNetContrast = UIKit::Sprite("cell_empty_contrast");
    res->spriteCellTime = UIKit::Sprite("end_block_time");
    // The position in the list is the jewel's number: entry 3 is jewel_3. Code that looks up a
    // jewel by id depends on this order.
    for (int id = 0; id < 6; ++id)
        res->spriteCellFront.push_back(UIKit::Sprite("jewel_" + std::to_string(id)));
    // The order carries meaning: 0 is no moves, 1 is time up, 2 is the bomb.
    res->endsName = {UIKit::Sprite("caption_no_moves"), UIKit::Sprite("caption_time_up"),
                     UIKit::Sprite("caption_bomb")};
}

void MakeBackground(eng::Transform* board) {
    // Centred under the cells of whatever board size Data::Init chose.
    const int n = Data::MATRIX_N > 0 ? Data::MATRIX_N : 8;
    // The midpoint of two opposite corner cells is the centre of the board: for n = 8 these are
    // cells (0, 0) and (7, 7).
    eng::Vector3 centre = (Data::MatrixToPos(0, 0) + Data::MatrixToPos(n - 1, n - 1)) * 0.5f;
    eng::GameObject* bg = eng::World::Create("BoardBackground", board);
    bg->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("board_bg"));
    bg->transform()->SetLocalPosition({centre.x, centre.y, BACKGROUND_Z});
}

}  // namespace

void RegisterBoardTemplates() {
    // The names must match those asked for when spawning; BuildBoard gives "Cell" to Cells as its
    // cellPrefab.
    eng::World::RegisterPrefab("Cell", MakeCell);
    eng::World::RegisterPrefab("CellShadown", MakeShadow);
}

eng::GameObject* BuildBoard(eng::Transform* parent, eng::Vector3 localPosition) {
    RegisterBoardTemplates();
    MakeResources();
    eng::World::Create("PoolsCellShadown")->AddComponent<PoolsCellShadown>();
    eng::GameObject* board = eng::World::Create("Board", parent);
    board->transform()->SetLocalPosition(localPosition);
    board->AddComponent<Cells>()->cellPrefab = "Cell";
    MakeBackground(board->transform());
    return board;
}
