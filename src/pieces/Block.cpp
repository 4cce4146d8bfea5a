/*
 * Moves a piece between its slot and the board and shows where it would land. Awake turns the
 * positions of the child cells into row and column offsets from the first cell, the anchor, and
 * the later placement questions are answered from those offsets. Down, Drag and CarryTo move the
 * piece and then call SetMove, which refreshes the marks on the board when the anchor reaches
 * another cell. The flag isEffectMove is false while a tween brings the piece to the finger or
 * back to its slot, and Drag is ignored until it turns true.
 */
#include "pieces/Block.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"

namespace {

int RoundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

int Clamp(int v) {
    // The inner max keeps the upper bound from falling below 0, for which std::clamp is undefined.
    return std::clamp(v, 0, std::max(Data::MATRIX_N - 1, 0));
}

const eng::Color FULL_TINT = eng::Color::FromBytes(255, 255, 255, 255);
const eng::Color DIM_TINT = eng::Color::FromBytes(120, 120, 120, 255);

}  // namespace

void Block::Awake() {
    sprsBlockFront.assign(trans.size(), nullptr);
    // Stretches the piece from the spacing it was built with to that of the current board:
    // spacings of 0.5 now and 1.0 at the root would halve each child's local position.
    const float spread = Data::DISTANCE_BLOCK / Data::DISTANCE_BLOCK_ROOT;
    for (size_t k = 0; k < trans.size(); ++k) {
        sprsBlockFront[k] = trans[k]->gameObject()->GetComponent<eng::SpriteRenderer>();
        trans[k]->SetLocalPosition(trans[k]->localPosition() * spread);
    }
    mTranform = transform();
    posY = mTranform->position().y;
    bPointFirstCurent = BPoint(0, 0, 0);
    bPointFirst = BPoint(0, 0, 0);
    matrixLocal.assign(trans.size(), BPoint());
    // Needs the positions scaled above, since it divides by the current spacing.
    SetMatrix();
}

void Block::Start() {
    isEffectMove = false;
    matrixWorld.clear();
    ScaleChild(0.9f);
}

// Measures each cell's distance from the first one in whole cells. In a BPoint, x is the row,
// growing with world y, and y is the column: a cell two steps right of the first and one below it
// becomes (-1, 2), and the first is (0, 0). Rounding absorbs small float errors, and a zero unit
// gives zero offsets instead of a division by zero.
void Block::SetMatrix() {
    if (trans.empty()) return;
    const float unit = mTranform->localScale().x * Data::DISTANCE_BLOCK;
    const eng::Vector3 o = trans[0]->position();
    for (size_t k = 0; k < trans.size(); ++k) {
        const eng::Vector3 p = trans[k]->position();
        const int row = unit != 0 ? RoundToInt((p.y - o.y) / unit) : 0;
        const int col = unit != 0 ? RoundToInt((p.x - o.x) / unit) : 0;
        matrixLocal[k] = BPoint(row, col, 1);
    }
}

void Block::ScaleChild(float scale) {
    for (eng::Transform* t : trans) t->SetLocalScale(eng::Vector3::Uniform(scale * Data::scaleBlockTypeGame));
}

BPoint Block::LocalToWorld(int countLocalMatrix, int iFirstWorldMatrix, int jFirstWorldMatrix) const {
    const BPoint& p = matrixLocal[countLocalMatrix];
    return BPoint(p.x + iFirstWorldMatrix, p.y + jFirstWorldMatrix, 1);
}

std::vector<BPoint> Block::GetMatrixWorld(int iFirstWorldMatrix, int jFirstWorldMatrix) const {
    std::vector<BPoint> out;
    for (int k = 0; k < static_cast<int>(matrixLocal.size()); ++k)
        out.push_back(LocalToWorld(k, iFirstWorldMatrix, jFirstWorldMatrix));
    return out;
}

bool Block::CheckAbilitiInMatrixChild(int countLocalMatrix, int iFirstWorldMatrix,
                                      int jFirstWorldMatrix) const {
    const BPoint p = LocalToWorld(countLocalMatrix, iFirstWorldMatrix, jFirstWorldMatrix);
    // The bounds come first so that IsActiveCell is asked only about cells on the board. Without a
    // Cells instance nothing fits.
    if (p.x < 0 || p.x >= Data::MATRIX_N || p.y < 0 || p.y >= Data::MATRIX_N) return false;
    Cells* cells = Cells::instance.Get();
    return cells && !cells->IsActiveCell(p.x, p.y);
}

bool Block::CheckAbilitiInMatrixBlock(int iFirstWorldMatrixi, int jFirstWorldMatrix) const {
    // On tutorial boards 0 to 2 the anchor alone decides; the cells underneath are not looked at.
    if (Data::countHelp >= 0 && Data::countHelp < 3)
        return IsTutorialTarget(iFirstWorldMatrixi, jFirstWorldMatrix);
    for (int k = 0; k < static_cast<int>(matrixLocal.size()); ++k)
        if (!CheckAbilitiInMatrixChild(k, iFirstWorldMatrixi, jFirstWorldMatrix)) return false;
    return true;
}

BPoint Block::TutorialTarget() {
    // (row, column) of the one accepted anchor on tutorial boards 0, 1 and 2.
    static constexpr int TARGETS[3][2] = {{5, 3}, {6, 5}, {5, 4}};
    if (Data::countHelp < 0 || Data::countHelp >= 3) return BPoint(0, 0, 0);
    return BPoint(TARGETS[Data::countHelp][0], TARGETS[Data::countHelp][1], 1);
}

// Ask only while countHelp is 0 to 2: at other times TutorialTarget gives (0, 0, 0), and anchor
// (0, 0) would match it.
bool Block::IsTutorialTarget(int i, int j) {
    const BPoint target = TutorialTarget();
    return i == target.x && j == target.y;
}

// Remembers the choice in isVisible, from which Reject applies the tint again.
void Block::SetColors(bool visible) {
    isVisible = visible;
    for (eng::SpriteRenderer* r : sprsBlockFront)
        if (r) r->SetColor(visible ? FULL_TINT : DIM_TINT);
}

void Block::SetSprites() {
    MyResources* res = MyResources::instance.Get();
    if (!res) return;
    for (eng::SpriteRenderer* r : sprsBlockFront)
        if (r) r->SetSprite(res->Jewel(idSprite));
}

// Jumps when isEffectMove is set and glides otherwise, so a caller that wants the glide must clear
// the flag first.
void Block::SetTransform(eng::Vector3 pos, eng::Vector3 scale) {
    if (isEffectMove) {
        mTranform->SetPosition(pos);
        mTranform->SetLocalScale(scale);
        return;
    }
    MoveTo(pos, scale);
}

void Block::MoveTo(eng::Vector3 pos, eng::Vector3 scale) {
    // The piece may be destroyed before the tween ends, so the callback holds it weakly.
    eng::Weak<Block> self = WeakSelf<Block>();
    eng::Anim::Move(mTranform, pos, MOVE_TIME).OnComplete([self] {
        if (Block* b = self.Get()) b->isEffectMove = true;
    });
    eng::Anim::Scale(mTranform, scale, MOVE_TIME);
}

void Block::SetTransform(float posX, eng::Vector3 scale) {
    mTranform->SetLocalPosition({posX, 0, -2});
    mTranform->SetLocalScale(scale);
}

PieceRecord Block::GetBlockData() const {
    return PieceRecord(id, idPosInBot, idSprite);
}

eng::Vector3 Block::SlotPosition() const {
    // An index outside the bottom slots is pulled to the nearest one, so the lookup stays in
    // range.
    const int slot = std::clamp(idPosInBot, 0, static_cast<int>(Data::POS_BLOCK_BOT.size()) - 1);
    return {Data::POS_BLOCK_BOT[slot], posY, -2};
}

eng::Vector3 Block::SlotScale() {
    return eng::Vector3::Uniform(Data::SCALE_BOT);
}

void Block::SendBack() {
    SetTransform(SlotPosition(), SlotScale());
}

void Block::Down(eng::Vector2 touchDown) {
    isEffectMove = false;
    const eng::Vector3 target{touchDown.x, touchDown.y + HOLD_ABOVE_FINGER, mTranform->position().z};
    MoveTo(target, eng::Vector3::Uniform(Data::SCALE_MOVE));
    SetMove();
}

void Block::Drag(eng::Vector2 touchInput) {
    if (!isEffectMove) return;
    mTranform->SetPosition({touchInput.x, touchInput.y + HOLD_ABOVE_FINGER, mTranform->position().z});
    SetMove();
}

void Block::SetMove() {
    if (trans.empty()) return;
    bPointFirst = Data::PosToMatrix(trans[0]->position());
    // The same anchor means the same marks, so the board is touched only when the piece crosses
    // into another cell.
    if (bPointFirst.x == bPointFirstCurent.x && bPointFirst.y == bPointFirstCurent.y) return;
    Cells* cells = Cells::instance.Get();
    // Must run before FillMatrixWorld, while matrixWorld still names the cells marked for the
    // previous anchor.
    if (cells) cells->ResetAbilitySpriteCells(matrixWorld);
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get()) pool->ResetSuggest();
    bPointFirstCurent = bPointFirst;
    FillMatrixWorld();
    if (cells && CheckAbilitiInMatrixBlock(bPointFirst.x, bPointFirst.y)) {
        cells->SetSuggests(SUGGEST_SCALE, matrixWorld, idSprite);
        cells->CheckAbilitySpriteCells(matrixWorld, idSprite);
    }
}

void Block::FillMatrixWorld() {
    matrixWorld = Footprint(bPointFirst.x, bPointFirst.y);
}

// Cells beyond the board are pulled to its edge, so that the result holds valid indices: with
// MATRIX_N at 10, column 11 becomes 9. Two cells may then coincide, so a footprint does not show
// that the piece fits; CheckAbilitiInMatrixBlock tests the unclamped cells.
std::vector<BPoint> Block::Footprint(int iFirstWorldMatrix, int jFirstWorldMatrix) const {
    std::vector<BPoint> out(trans.size());
    for (int k = 0; k < static_cast<int>(trans.size()); ++k) {
        const BPoint p = LocalToWorld(k, iFirstWorldMatrix, jFirstWorldMatrix);
        out[k] = BPoint(Clamp(p.x), Clamp(p.y), p.status);
    }
    return out;
}

// None until SetMove has first filled matrixWorld, which Start empties.
std::optional<BPoint> Block::Anchor() const {
    if (matrixWorld.empty()) return std::nullopt;
    return bPointFirst;
}

void Block::CarryTo(int i, int j, bool lifted) {
    if (trans.empty()) return;
    eng::Anim::Kill(mTranform, false);
    isEffectMove = true;
    // Set before the offset is measured, because the first cell's distance from the piece's origin
    // grows with the scale.
    mTranform->SetLocalScale(eng::Vector3::Uniform(Data::SCALE_MOVE));
    const eng::Vector3 cell = Data::MatrixToPos(i, j);
    const eng::Vector3 offset = trans[0]->position() - mTranform->position();
    // Puts the first cell, not the origin, on the target: for a cell at x 2 and an offset of -0.5,
    // the origin goes to 2.5.
    mTranform->SetPosition({cell.x - offset.x, cell.y - offset.y, mTranform->position().z});
    // No board cell has this anchor, so SetMove cannot return early and the marks are drawn even
    // if the piece was last over the same cell.
    if (lifted) bPointFirstCurent = BPoint(-1, -1, 0);
    SetMove();
}

// The lowest row and column at which no cell falls below 0: an offset of -2 needs an anchor of at
// least 2.
BPoint Block::AnchorLow() const {
    int row = 0, col = 0;
    for (const BPoint& p : matrixLocal) row = std::max(row, -p.x), col = std::max(col, -p.y);
    return BPoint(row, col, 1);
}

// The counterpart at the far edge: with MATRIX_N at 10, an offset of 2 allows an anchor up to 7.
BPoint Block::AnchorHigh() const {
    int row = Data::MATRIX_N - 1, col = Data::MATRIX_N - 1;
    for (const BPoint& p : matrixLocal)
        row = std::min(row, Data::MATRIX_N - 1 - p.x), col = std::min(col, Data::MATRIX_N - 1 - p.y);
    return BPoint(row, col, 1);
}

void Block::CancelDrag() {
    // Cleared first so that SendBack glides to the slot instead of jumping.
    isEffectMove = false;
    SendBack();
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get()) pool->PoolObjectChild();
    // Nothing else undoes the line marks of the last anchor until this piece is picked up
    // again: filled cells would go on looking empty and the covered ones counting as full.
    if (Cells* cells = Cells::instance.Get()) cells->ResetAbilitySpriteCells(matrixWorld);
}

void Block::Reject() {
    isEffectMove = false;
    SoundManager::PlaySound("move_bad", DROP_VOLUME);
    SendBack();
    SetColors(isVisible);
}

void Block::Leave() {
    // The tween works on mTranform, which goes with the object, so it is stopped before the object
    // is destroyed.
    eng::Anim::Kill(mTranform, false);
    eng::World::Destroy(gameObject());
}

// Leaves isEffectMove as it is, so a piece that has finished its tween jumps to the slot, and
// SetMove then works from that new position.
void Block::ResetPosition() {
    SendBack();
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get()) pool->PoolObjectChild();
    SetMove();
}
