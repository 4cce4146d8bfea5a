// The piece catalogue. '#' is a square, '.' a gap, rows top to bottom separated by '/'. The
// anchor square (trans[0]) is the first '#' in reading order. A quarter turn is clockwise.
//
//   id  shape              id  shape              id  shape              id  shape
//    0  ##                  5  #/#                10  ##                 15  #/#
//    1  #./##               6  ##/#.              11  ##/.#              16  .#/##
//    2  ###                 7  #/#/#              12  ###                17  #/#/#
//    3  #../#../###         8  ###/#../#..        13  ###/..#/..#        18  ..#/..#/###
//    4  ####                9  #/#/#/#            14  ####               19  #/#/#/#
//   20  #####              24  #/#/#/#/#
//   21  .##/##.            25  #./##/.#
//   22  ##./.##            26  .#/##/#.
//   23  ###/###            27  ##/##/##
//   28  #                  29  ##/##              30  ###/###/###        31  .#./###/.#.
//
// The random draw uses ids 0 to 13: dominoes and small corners are the most common, the
// five-square corner (3) is the hardest to place and the draw limits it.
#include "scenes/PieceCatalogue.h"

#include <algorithm>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/Block.h"
#include "scenes/UIKit.h"

namespace {

using Drawing = std::vector<std::string>;

const std::vector<Drawing> FOUR_TURNS = {
    {"##"}, {"#.", "##"}, {"###"}, {"#..", "#..", "###"}, {"####"},
};
const std::vector<Drawing> TWO_TURNS = {
    {"#####"},
    {".##", "##."},
    {"##.", ".##"},
    {"###", "###"},
};
const std::vector<Drawing> ONE_TURN = {
    {"#"},
    {"##", "##"},
    {"###", "###", "###"},
    {".#.", "###", ".#."},
};

constexpr int FOUR_FAMILIES = 5;
constexpr int FIRST_PAIR = 20;
constexpr int PAIR_FAMILIES = 4;

Drawing QuarterTurn(const Drawing& s) {
    const int h = static_cast<int>(s.size());
    const int w = static_cast<int>(s[0].size());
    Drawing out(w, std::string(h, '.'));
    for (int r = 0; r < w; ++r)
        for (int c = 0; c < h; ++c) out[r][c] = s[h - 1 - c][r];
    return out;
}

std::vector<Drawing> BuildShapes() {
    std::vector<Drawing> shapes(PieceCatalogue::FIRST_SINGLE_ORIENTATION + ONE_TURN.size());
    for (int k = 0; k < FOUR_FAMILIES; ++k) {
        Drawing s = FOUR_TURNS[k];
        for (int turn = 0; turn < 4; ++turn, s = QuarterTurn(s)) shapes[k + FOUR_FAMILIES * turn] = s;
    }
    for (int k = 0; k < PAIR_FAMILIES; ++k) {
        shapes[FIRST_PAIR + k] = TWO_TURNS[k];
        shapes[FIRST_PAIR + PAIR_FAMILIES + k] = QuarterTurn(TWO_TURNS[k]);
    }
    for (size_t k = 0; k < ONE_TURN.size(); ++k)
        shapes[PieceCatalogue::FIRST_SINGLE_ORIENTATION + k] = ONE_TURN[k];
    return shapes;
}

const std::vector<Drawing>& Shapes() {
    static const std::vector<Drawing> shapes = BuildShapes();
    return shapes;
}

float Spacing() {
    return Data::DISTANCE_BLOCK > 0 ? Data::DISTANCE_BLOCK : Data::DISTANCE_BLOCK_ROOT;
}

// At least three squares wide and high plus half a square around: small pieces stay easy to
// grab, and the widest piece still leaves a gap to the next tray slot.
eng::Vector2 GrabSize(int width, int height) {
    const float d = Spacing();
    return {(std::max(width, 3) + 1) * d, (std::max(height, 3) + 1) * d};
}

eng::GameObject* MakeTemplate(int id) {
    const Drawing& shape = Shapes()[id];
    const int h = static_cast<int>(shape.size());
    const int w = static_cast<int>(shape[0].size());
    eng::GameObject* root = eng::World::Create(PieceCatalogue::PrefabName(id));
    root->transform()->SetPosition({0, PieceCatalogue::TRAY_Y, 0});
    Block* block = root->AddComponent<Block>();
    block->id = id;
    const eng::Sprite* jewel = UIKit::Sprite("jewel_0");
    const float step = Data::DISTANCE_BLOCK_ROOT;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if (shape[r][c] != '#') continue;
            eng::GameObject* square = eng::World::Create("Square", root->transform());
            square->transform()->SetLocalPosition(
                {(c - (w - 1) / 2.0f) * step, ((h - 1) / 2.0f - r) * step, 0});
            square->AddComponent<eng::SpriteRenderer>(jewel)->sortingOrder = 10;
            block->trans.push_back(square->transform());
        }
    root->AddComponent<eng::BoxCollider2D>(GrabSize(w, h));
    return root;
}

}  // namespace

void PieceCatalogue::Register() {
    for (int id = 0; id < Count(); ++id)
        eng::World::RegisterPrefab(PrefabName(id), [id] { return MakeTemplate(id); });
}

int PieceCatalogue::Count() {
    return static_cast<int>(Shapes().size());
}

std::string PieceCatalogue::PrefabName(int id) {
    return "Block_" + std::to_string(id);
}

std::vector<std::string> PieceCatalogue::PrefabNames() {
    std::vector<std::string> names;
    for (int id = 0; id < Count(); ++id) names.push_back(PrefabName(id));
    return names;
}

int PieceCatalogue::NextOrientation(int id) {
    if (id < 15) return id + 5;
    if (id < FIRST_PAIR) return id - 15;
    if (id < FIRST_PAIR + PAIR_FAMILIES) return id + 4;
    if (id < FIRST_SINGLE_ORIENTATION) return id - 4;
    return id;
}

const std::vector<std::string>& PieceCatalogue::Shape(int id) {
    return Shapes().at(id);
}
