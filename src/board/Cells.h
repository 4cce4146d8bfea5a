#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/Cell.h"
#include "board/CellRecord.h"
#include "board/LineClear.h"
#include "config/BPoint.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The board: MATRIX_N × MATRIX_N cells indexed [i][j] (row from the bottom, column from the
// left). The grid is the only record of which cells are filled.
//
// The grid is built 0.7 s after the first frame; until then `cells` is empty and every
// operation below leaves the board alone (IsActiveCell answers false). Indices off the
// board are ignored the same way.
class Cells : public eng::Component {
public:
    std::vector<std::vector<Cell*>> cells;
    std::vector<std::vector<eng::Transform*>> transformsCells;
    // Name of the registered cell template.
    std::string cellPrefab = "Cell";
    static inline eng::Weak<Cells> instance;
    // What the board reports to whoever runs the game (the controller subscribes when it
    // starts). Each report comes inside the board operation that found it, before it returns.
    // CheckFullCells found completed lines: they are to be scored and labelled.
    std::function<void(const LineClear&)> onLinesCompleted;
    // The continue's clearing has emptied its area: the tray is to be tested again.
    std::function<void()> onAreaCleared;
    // Markers of the single remaining placement.
    std::vector<eng::Weak<eng::GameObject>> listUnique;

    void Awake() override;
    void Start() override;

    std::vector<std::vector<Cell*>> CreateCells(const std::string& cellPrefab);
    void SetTransformsCells();
    bool IsBuilt() const { return !cells.empty(); }
    // Null off the board or before the grid exists.
    Cell* GetCell(int i, int j) const;
    bool IsActiveCell(int i, int j) const;
    // Diagonal fade-in from the top-left corner, and the matching fade-out.
    void EffectIn();
    void ResetEffect();

    // Writing pieces and single cells.
    void SetActiveCells(bool isActive, int idJewel, const std::vector<BPoint>& matrix);
    void SetActiveCell(bool isActive, int idSprite, int status, int i, int j);

    // A dropped piece: fills its footprint with its jewel and answers how many lines it
    // completed (checked as CheckFullCells does; cleared by EatCells).
    int Place(int idJewel, const std::vector<BPoint>& footprint);
    // Completed lines: check and report (onLinesCompleted), then clear with the wave from the
    // piece.
    int CheckFullCells(const std::vector<BPoint>& matrix, int idTypeBlock);
    // Points for `row` lines; starts the praise sound each time it is asked.
    int GetScore(int row);
    void EatCells(const std::vector<BPoint>& matrix, int idSprite);
    void EatCell(int i, int j, int delta, int idSprite, bool isReset);
    void SetActiveEffect(int idSprite, int i, int j, int delta);
    // Clears the whole board at once; true when anything was filled.
    bool EatCells();
    // Clears one cell at once if it is filled (rocket flights).
    void EatCells(int i, int j);

    // Drag preview and the single-placement hint.
    void SetSuggests(float scale, const std::vector<BPoint>& matrix, int idSprite);
    void CheckAbilitySpriteCells(const std::vector<BPoint>& matrix, int idSprite);
    // An empty footprint (the piece has not moved yet) is ignored.
    void ResetAbilitySpriteCells(const std::vector<BPoint>& matrix);
    void SetUnique(const std::vector<BPoint>& matrix);
    void ResetUnique();

    // Whole-board operations around the edges of a game.
    std::vector<CellRecord> GetCellsData();
    void ResetCells();
    void GameOverEffect();
    void SetSpriteMask(bool isActive);
    // Shakes the filled cells of the 5 × 5 area from (xRandom, yRandom), then clears it
    // and re-tests the tray. Run it on the controller's object.
    eng::Routine EatCellsSaveMe(int xRandom, int yRandom);

    // Shakes still running in the continue clearing.
    int countCell = 0;

    // Special items (CellsItems.cpp). The item-cell search picks a random cell holding a plain
    // jewel or a star, trying MATRIX_N × MATRIX_N independent picks; false when none qualified.
    bool FindItemCell(int& i, int& j) const;
    bool SetActiveBomb();
    void CreateBomb(int i, int j, int count);
    // Counts every bomb down once; true when one exploded.
    bool CheckExplose();
    bool SetActiveRocket(int max);
    void CreateRocket(int i, int j);
    void SetActiveAddTime(int max);
    void CreateAddTime(int i, int j, int time);
    // One clock tick for every add-time jewel still on the board.
    void CheckAddTime();

private:
    std::vector<int> DistinctRows(const std::vector<BPoint>& matrix) const;
    std::vector<int> DistinctCols(const std::vector<BPoint>& matrix) const;
    bool IsRowFull(int r) const;
    bool IsColFull(int c) const;
    void MarkEat(int i, int j);
    bool IsRowAbilityFull(int r) const;
    bool IsColAbilityFull(int c) const;
    void StartSaveMeShakes(int xRandom, int yRandom);
    void OnSaveMeShakeDone(int xRandom, int yRandom, eng::Transform* cell);
    void EatSaveMeArea(int xRandom, int yRandom);

    std::optional<eng::Vector3> LabelPoint(const std::vector<BPoint>& matrix) const;
    // Items hook in here: a rocket in a completed line marks a flight under way.
    void OnRocketInLine(int i, int j);
    // Items hook in here: bombs and add-time items learn that their cell was emptied.
    void OnCellEmptied(int i, int j);
    // Items hook in here: rockets go off, bombs and add-time items leave with the wave.
    void OnCellCleared(int i, int j, int delta, float t);
    // Items hook in here: the bomb count and add-time count stored with a cell.
    int BombCount(int i, int j) const;
    int AddTimeCount(int i, int j) const;
    // Items hook in here: every bomb and add-time item leaves the board.
    void RemoveAllItems();
};
