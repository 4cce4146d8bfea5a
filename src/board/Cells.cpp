/*
 * Builds the playing grid and carries out each change to it: writing pieces, finding completed
 * lines, clearing them in a wave, drawing previews and taking snapshots. A drop goes through
 * Place, which fills the footprint, marks the cells of full lines and reports them; EatCells then
 * empties just the marked cells, so it has to follow that check. Both clearing and resetting pass
 * through SetActiveCell, which is how the item hooks learn that a cell was emptied. cells and
 * transformsCells share the same indices, and their lookups assume that both were filled together.
 */
#include "board/Cells.h"

#include <algorithm>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "config/PlayerOptions.h"
#include "effects/PoolCrack.h"
#include "effects/Pools.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"

namespace {

constexpr float BUILD_DELAY = 0.7f;
constexpr int SAVE_ME_SIZE = 5;

// The sign of delta is dropped, so the wave spreads evenly to both sides of the piece: cells at
// delta -3 and 3 both wait 3 * DISTANCE_EFFECT.
float WaveDelay(int delta) {
    return static_cast<float>(std::abs(delta)) * Data::DISTANCE_EFFECT;
}

}  // namespace

// ---- grid ----

void Cells::Awake() {
    eng::ClaimInstance(instance, this);
    listUnique.clear();
}

void Cells::Start() {
    cells.clear();
    transformsCells.clear();
    eng::Weak<Cells> self = WeakSelf<Cells>();
    // The callback holds only a weak handle and gives up if the board has gone by the time it
    // fires. CreateCells has to come before SetTransformsCells, which copies its shape from cells.
    eng::Anim::DelayedCall(BUILD_DELAY, [self] {
        if (!self) return;
        self->cells = self->CreateCells(self->cellPrefab);
        self->SetTransformsCells();
    }).SetOwner(Life());
}

// Reads the size, spacing and scale from Data, so the game type has to be set up first. A slot
// whose template yields no Cell stays null, which is why the other methods test for null rather
// than trusting the indices alone.
std::vector<std::vector<Cell*>> Cells::CreateCells(const std::string& prefab) {
    const int n = Data::MATRIX_N;
    std::vector<std::vector<Cell*>> grid(n, std::vector<Cell*>(n, nullptr));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            eng::GameObject* go = eng::World::Instantiate(prefab);
            Cell* cell = go ? go->GetComponent<Cell>() : nullptr;
            if (!cell) continue;
            cell->Clear();
            go->transform()->SetParent(transform(), false);
            go->transform()->SetLocalPosition(Data::MatrixToPos(i, j));
            go->transform()->SetLocalScale(eng::Vector3::Uniform(Data::scaleBlockTypeGame));
            grid[i][j] = cell;
            // The wave index is 0 at the top-left cell and grows toward the bottom right: with n =
            // 10, cell (9, 0) gets 0 and cell (0, 9) gets 9 + 9 = 18.
            cell->Effect(eng::Color::White(), (n - 1 - i) + j);
            go->SetActive(true);
        }
    }
    return grid;
}

// Null cells get null entries instead of being skipped, so [i][j] names the same square in both
// grids. Run it again whenever cells is replaced, or the positions will belong to the former grid.
void Cells::SetTransformsCells() {
    transformsCells.assign(cells.size(), {});
    for (size_t i = 0; i < cells.size(); ++i)
        for (Cell* cell : cells[i]) transformsCells[i].push_back(cell ? cell->transform() : nullptr);
}

Cell* Cells::GetCell(int i, int j) const {
    // The row has to be tested before cells[i].size() is read; the short circuit keeps a bad row
    // from indexing the outer vector.
    if (i < 0 || j < 0 || i >= static_cast<int>(cells.size()) || j >= static_cast<int>(cells[i].size()))
        return nullptr;
    return cells[i][j];
}

bool Cells::IsActiveCell(int i, int j) const {
    Cell* cell = GetCell(i, j);
    return cell && cell->status != CellStatus::EMPTY;
}

void Cells::EffectIn() {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (Cell* cell = GetCell(i, j)) cell->Effect(eng::Color::White(), (n - 1 - i) + j);
}

void Cells::ResetEffect() {
    const int n = static_cast<int>(cells.size());
    // Here the index runs the other way from EffectIn: with n = 10 the bottom-right cell (0, 9)
    // gets 0 and the top-left cell (9, 0) gets 18.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (Cell* cell = GetCell(i, j)) cell->Effect(eng::Color::Clear(), i + (n - 1 - j));
}

// ---- writing ----

void Cells::SetActiveCells(bool isActive, int idJewel, const std::vector<BPoint>& matrix) {
    // Each square brings its own status, so a piece can mix plain jewels and stars while sharing
    // one jewel id.
    for (const BPoint& p : matrix) SetActiveCell(isActive, idJewel, p.status, p.x, p.y);
}

void Cells::SetActiveCell(bool isActive, int idSprite, int status, int i, int j) {
    Cell* cell = GetCell(i, j);
    if (!cell) return;
    cell->SetActive(isActive, idSprite, status);
    // Emptying also retires the bomb or add-time item on the square. Writing to the Cell directly
    // would skip this and leave the item counting down on an empty square.
    if (!isActive) OnCellEmptied(i, j);
}

// The squares must be written before the check, because a line counts as full only from the stored
// statuses. Nothing is emptied here, so the caller still has to run EatCells when the answer is
// above zero.
int Cells::Place(int idJewel, const std::vector<BPoint>& footprint) {
    SetActiveCells(true, idJewel, footprint);
    return CheckFullCells(footprint, idJewel);
}

// ---- completed lines ----

std::vector<int> Cells::DistinctRows(const std::vector<BPoint>& matrix) const {
    // Removes duplicates so that a piece with three squares in one row has that row counted once,
    // not three times.
    std::vector<int> rows;
    for (const BPoint& p : matrix)
        if (std::find(rows.begin(), rows.end(), p.x) == rows.end()) rows.push_back(p.x);
    return rows;
}

std::vector<int> Cells::DistinctCols(const std::vector<BPoint>& matrix) const {
    std::vector<int> cols;
    for (const BPoint& p : matrix)
        if (std::find(cols.begin(), cols.end(), p.y) == cols.end()) cols.push_back(p.y);
    return cols;
}

bool Cells::IsRowFull(int r) const {
    // Without this test an unbuilt grid would pass as full, since the loop below would run zero
    // times and fall through to true.
    if (!GetCell(r, 0)) return false;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
        if (!IsActiveCell(r, k)) return false;
    return true;
}

bool Cells::IsColFull(int c) const {
    if (!GetCell(0, c)) return false;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
        if (!IsActiveCell(k, c)) return false;
    return true;
}

// Expects an existing cell and does not test for null; the callers mark a line only after
// IsRowFull or IsColFull has found all its cells filled. A cell where two lines cross is marked
// twice, which sets the same flags again.
void Cells::MarkEat(int i, int j) {
    Cell* cell = GetCell(i, j);
    cell->SetIsAbilityEat(true);
    if (cell->IsRocket()) OnRocketInLine(i, j);
}

// Only lines touched by the footprint are tested, since a drop cannot complete others. Cells are
// marked but stay filled, so a square shared by a full row and a full column counts toward both:
// completing row 3 and column 4 together gives 2.
int Cells::CheckFullCells(const std::vector<BPoint>& matrix, int idTypeBlock) {
    const int n = static_cast<int>(cells.size());
    int count = 0;
    for (int r : DistinctRows(matrix)) {
        if (!IsRowFull(r)) continue;
        ++count;
        for (int k = 0; k < n; ++k) MarkEat(r, k);
    }
    for (int c : DistinctCols(matrix)) {
        if (!IsColFull(c)) continue;
        ++count;
        for (int k = 0; k < n; ++k) MarkEat(k, c);
    }
    if (count >= 1) {
        SoundManager::PlaySound("erase", 0.6f);
        // LabelPoint reads the marks set above, so the report can be built only after both passes
        // and before EatCells removes the marks.
        if (onLinesCompleted) onLinesCompleted({count, idTypeBlock, LabelPoint(matrix)});
    }
    return count;
}

int Cells::GetScore(int row) {
    switch (row) {
        case 1:
            return 72;
        case 2:
            SoundManager::PlaySound("sound_good", 0.6f);
            return 216;
        case 3:
            SoundManager::PlaySound("sound_great", 0.6f);
            return 432;
        case 4:
            SoundManager::PlaySound("sound_amazing", 0.6f);
            return 864;
        default:
            SoundManager::PlaySound("sound_exilent", 0.6f);
            // Five lines have a fixed value; larger counts use the formula, so six give 1440 + 72
            // * 6 = 1872. A single line is the one case without a praise sound.
            return row == 5 ? 1440 : 1440 + 72 * row;
    }
}

// Averages the world positions of the footprint squares that carry a mark. If two of three squares
// are marked, at x = -1 and x = 0, the label goes to x = -0.5 and the third square has no say.
std::optional<eng::Vector3> Cells::LabelPoint(const std::vector<BPoint>& matrix) const {
    eng::Vector3 sum;
    int n = 0;
    for (const BPoint& p : matrix) {
        Cell* cell = GetCell(p.x, p.y);
        if (!cell || !cell->IsAbilityEat()) continue;
        sum += transformsCells[p.x][p.y]->position();
        ++n;
    }
    // With no marked square there is nothing to average, and the division below would be by zero.
    if (n == 0) return std::nullopt;
    return sum / static_cast<float>(n);
}

// Walks the row and the column of each footprint square and empties the marked cells it meets.
// EatCell removes the mark, so a cell within reach of several squares is cleared once, with the
// distance from the square listed first.
void Cells::EatCells(const std::vector<BPoint>& matrix, int idSprite) {
    if (PoolCrack* cracks = PoolCrack::instance.Get()) cracks->PoolObject(true);
    const int n = static_cast<int>(cells.size());
    for (const BPoint& p : matrix) {
        for (int k = 0; k < n; ++k) {
            Cell* cell = GetCell(p.x, k);
            // The delta is the distance along the line from the piece: for a square in column 4,
            // the cell in column 7 gets 4 - 7 = -3 and the square itself gets 0.
            if (cell && cell->IsAbilityEat()) EatCell(p.x, k, p.y - k, idSprite, false);
        }
        for (int k = 0; k < n; ++k) {
            Cell* cell = GetCell(k, p.y);
            if (cell && cell->IsAbilityEat()) EatCell(k, p.y, p.x - k, idSprite, false);
        }
    }
    SoundManager::PlaySound("erase", 0.6f);
}

// The cell's state changes at once while the visuals follow after the wave delay, so game logic
// can treat the square as free straight away. SetActiveCell first marks the items here as eaten,
// then SetActiveEffect hands them back to their pools.
void Cells::EatCell(int i, int j, int delta, int idSprite, bool /*isReset*/) {
    Cell* cell = GetCell(i, j);
    if (!cell) return;
    SetActiveCell(false, 0, 0, i, j);
    cell->isAbilityFull = false;
    cell->SetIsAbilityEat(false);
    cell->EatEffect(idSprite, delta, i, j, false);
    SetActiveEffect(idSprite, i, j, delta);
}

void Cells::SetActiveEffect(int idSprite, int i, int j, int delta) {
    Cell* cell = GetCell(i, j);
    if (!cell) return;
    if (PoolsCellShadown* pool = PoolsCellShadown::instance.Get()) {
        if (CellShadown* s = pool->GetObjectForType("CellShadown", false, true, false)) {
            s->SetSprite(idSprite, eng::Color::FromBytes(255, 255, 255, 255));
            s->SetTranform(1.0f, transformsCells[i][j]->position(), delta);
        }
    }
    // The overlay above is optional: if the pool is absent or has no square to give, the mask and
    // the items must still be dealt with.
    float t = WaveDelay(delta);
    cell->SetSpriteMask(false, t);
    OnCellCleared(i, j, delta, t);
}

bool Cells::EatCells() {
    bool result = false;
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (!IsActiveCell(i, j)) continue;
            // The sprite id is read while the cell still holds its jewel, because EatCell empties
            // it before starting the effects. Delta 0 makes all cells go together rather than as a
            // wave.
            EatCell(i, j, 0, cells[i][j]->IdSprite(), true);
            result = true;
        }
    }
    SoundManager::PlaySound("erase", 0.6f);
    return result;
}

void Cells::EatCells(int i, int j) {
    if (IsActiveCell(i, j)) EatCell(i, j, 0, cells[i][j]->IdSprite(), false);
}

// ---- preview and hint ----

void Cells::SetSuggests(float scale, const std::vector<BPoint>& matrix, int idSprite) {
    PoolsCellShadown* pool = PoolsCellShadown::instance.Get();
    if (Data::isPauseGame || !pool) return;
    for (const BPoint& p : matrix) {
        if (!GetCell(p.x, p.y)) continue;
        // The last argument lists the square as a preview, so ResetSuggest can take it back; the
        // clearing overlays pass false there.
        CellShadown* s = pool->GetObjectForType("CellShadown", false, true, true);
        if (!s) continue;
        s->SetSprite(idSprite, eng::Color::FromBytes(255, 255, 255, 111));
        s->SetTranform(scale, transformsCells[p.x][p.y]->position());
    }
}

// Works on the preview flag instead of the status, so squares under a piece still being dragged
// can count as filled. The first test also keeps the direct indexing below inside the grid.
bool Cells::IsRowAbilityFull(int r) const {
    if (!GetCell(r, 0)) return false;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
        if (!cells[r][k] || !cells[r][k]->isAbilityFull) return false;
    return true;
}

bool Cells::IsColAbilityFull(int c) const {
    if (!GetCell(0, c)) return false;
    for (int k = 0; k < static_cast<int>(cells.size()); ++k)
        if (!cells[k][c] || !cells[k][c]->isAbilityFull) return false;
    return true;
}

// Flags the footprint as if it had been dropped, then recolours each line that would be complete.
// In a row of 10 with 8 flagged cells, a two-square piece over the gaps recolours all 10. Call
// ResetAbilitySpriteCells with the same footprint before previewing another place, or the old
// squares go on counting.
void Cells::CheckAbilitySpriteCells(const std::vector<BPoint>& matrix, int idSprite) {
    for (const BPoint& p : matrix)
        if (Cell* cell = GetCell(p.x, p.y)) cell->isAbilityFull = true;
    const int n = static_cast<int>(cells.size());
    for (int r : DistinctRows(matrix))
        if (IsRowAbilityFull(r))
            for (int k = 0; k < n; ++k) cells[r][k]->ChangeSprite(idSprite, r, k);
    for (int c : DistinctCols(matrix))
        if (IsColAbilityFull(c))
            for (int k = 0; k < n; ++k) cells[k][c]->ChangeSprite(idSprite, k, c);
}

void Cells::ResetAbilitySpriteCells(const std::vector<BPoint>& matrix) {
    // The status is untouched by a preview, so it tells which flags were real and which were only
    // lent by the dragged piece.
    for (const BPoint& p : matrix)
        if (Cell* cell = GetCell(p.x, p.y)) cell->isAbilityFull = cell->status != CellStatus::EMPTY;
    const int n = static_cast<int>(cells.size());
    // Every line crossing the footprint is restored without asking whether it was recoloured; with
    // the flags already put back, that can no longer be told from them.
    for (int r : DistinctRows(matrix))
        for (int k = 0; k < n; ++k)
            if (Cell* cell = GetCell(r, k)) cell->ResetSprite(r, k);
    for (int c : DistinctCols(matrix))
        for (int k = 0; k < n; ++k)
            if (Cell* cell = GetCell(k, c)) cell->ResetSprite(k, c);
}

// Adds markers to those already listed, so call ResetUnique first when the hint is to be replaced.
void Cells::SetUnique(const std::vector<BPoint>& matrix) {
    Pools* pools = Pools::instance.Get();
    if (!pools) return;
    for (const BPoint& p : matrix) {
        if (!GetCell(p.x, p.y)) continue;
        eng::GameObject* o = pools->GetObjectForType("Suggest");
        if (!o) continue;
        o->transform()->SetPosition(transformsCells[p.x][p.y]->position() - eng::Vector3(0, 0, 0.05f));
        o->transform()->SetParent(transform(), true);
        o->transform()->SetLocalScale(eng::Vector3::Uniform(Data::scaleBlockTypeGame));
        listUnique.push_back(o->WeakSelf());
    }
}

void Cells::ResetUnique() {
    Pools* pools = Pools::instance.Get();
    // A marker destroyed in the meantime has an empty weak handle and is skipped. The list is
    // emptied even without a pool, so no stale handles remain.
    for (auto& w : listUnique)
        if (pools && w) pools->PoolObject(w.Get(), 0.0f);
    listUnique.clear();
}

// ---- whole board ----

std::vector<CellRecord> Cells::GetCellsData() {
    // Lists filled cells only, row by row from the bottom. The two counts stay 0 unless the game
    // type uses that item and the cell holds one.
    std::vector<CellRecord> list;
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (!IsActiveCell(i, j)) continue;
            const Cell* cell = cells[i][j];
            int count = Data::HasBombs() ? BombCount(i, j) : 0;
            int addTime = Data::HasClock() ? AddTimeCount(i, j) : 0;
            list.emplace_back(i, j, cell->IdSprite(), cell->status, count, addTime);
        }
    }
    return list;
}

void Cells::ResetCells() {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Cell* cell = GetCell(i, j);
            if (!cell) continue;
            SetActiveCell(false, 0, 0, i, j);
            cell->Reset();
            cell->Clear();
        }
    }
    // Emptying the cells only marked their items as eaten; this call actually takes bombs and
    // add-time jewels off the board.
    RemoveAllItems();
}

void Cells::GameOverEffect() {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (IsActiveCell(i, j)) cells[i][j]->Clear(static_cast<float>(i) * Data::DISTANCE_EFFECT);
}

void Cells::SetSpriteMask(bool isActive) {
    const int n = static_cast<int>(cells.size());
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Cell* cell = GetCell(i, j);
            // Switching the mask on is limited to filled cells, while switching it off reaches
            // every cell, including those emptied since.
            if (cell && (!isActive || cell->status != CellStatus::EMPTY)) cell->SetSpriteMask(isActive, 0);
        }
    }
}

// ---- continue clearing ----

eng::Routine Cells::EatCellsSaveMe(int xRandom, int yRandom) {
    // The board may be destroyed during the wait, so it is looked up again through the weak handle
    // afterwards.
    eng::Weak<Cells> self = WeakSelf<Cells>();
    co_await eng::WaitForSeconds{0.5f};
    if (Cells* board = self.Get()) board->StartSaveMeShakes(xRandom, yRandom);
}

// Counts the filled cells and starts one shake for each; the last to finish clears the area.
// Squares beyond the edge read as inactive and are left out of the count.
void Cells::StartSaveMeShakes(int xRandom, int yRandom) {
    countCell = 0;
    eng::Weak<Cells> self = WeakSelf<Cells>();
    for (int i = xRandom; i < xRandom + SAVE_ME_SIZE; ++i) {
        for (int j = yRandom; j < yRandom + SAVE_ME_SIZE; ++j) {
            if (!IsActiveCell(i, j)) continue;
            ++countCell;
            eng::Transform* t = transformsCells[i][j];
            eng::Weak<eng::GameObject> cellObject = t->gameObject()->WeakSelf();
            const eng::Vector3 swing =
                PlayerOptions::ReducedMotion() ? eng::Vector3{0, 0, 0} : eng::Vector3{0, 0, 10};
            // With reduced motion the swing is zero but the tween still runs its full time, so the
            // clearing comes through the same callback in both cases.
            eng::Anim::ShakeRotation(t, 1.5f, swing, 10, 90)
                .SetDelay(eng::Random::Range(0.1f, 0.3f))
                .OnComplete([self, cellObject, xRandom, yRandom] {
                    if (self && cellObject)
                        self->OnSaveMeShakeDone(xRandom, yRandom, cellObject->transform());
                });
        }
    }
    // Nothing to shake: play must still go on.
    if (countCell == 0) EatSaveMeArea(xRandom, yRandom);
}

// Three shaking cells take countCell from 3 to 2 to 1 to 0, and only the last call clears the
// area. The tween is killed before the rotation is set upright, so it cannot turn the cell again.
void Cells::OnSaveMeShakeDone(int xRandom, int yRandom, eng::Transform* cell) {
    --countCell;
    eng::Anim::Kill(cell, false);
    cell->SetEulerAngles({0, 0, 0});
    if (countCell < 1) EatSaveMeArea(xRandom, yRandom);
}

void Cells::EatSaveMeArea(int xRandom, int yRandom) {
    SoundManager::PlaySound("erase", 0.6f);
    for (int i = xRandom; i < xRandom + SAVE_ME_SIZE; ++i)
        for (int j = yRandom; j < yRandom + SAVE_ME_SIZE; ++j)
            if (Cell* cell = GetCell(i, j)) EatCell(i, j, 0, cell->IdSprite(), false);
    // Reported last, when the whole area is empty, so that a test of the tray sees all the freed
    // squares.
    if (onAreaCleared) onAreaCleared();
}
