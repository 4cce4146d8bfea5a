#pragma once
#include "config/CellStatus.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SpriteRenderer;
class SpriteMask;
}  // namespace eng

// One board cell: empty or holding a jewel, a star or an item (CellStatus). Cells are made once per scene and
// only change state.
class Cell : public eng::Component {
public:
    eng::SpriteRenderer* sprFront = nullptr;
    int status = CellStatus::EMPTY;
    eng::SpriteMask* spriteMask = nullptr;
    bool isAbilityFull = false;

    int Status() const { return status; }
    // An inactive cell object cannot hold anything: the value is stored as 0.
    void SetStatus(int value);
    bool IsAbilityEat() const { return isAbilityEat_; }
    void SetIsAbilityEat(bool value) { isAbilityEat_ = value; }
    int IdSprite() const { return idSprite_; }
    void SetIdSprite(int value) { idSprite_ = value; }
    bool IsAbilityFull() const { return isAbilityFull; }
    // A filled cell always counts as full.
    void SetIsAbilityFull(bool value) { isAbilityFull = value || status != CellStatus::EMPTY; }

    bool IsStar() const { return status == CellStatus::STAR; }
    bool IsBomb() const { return status == CellStatus::BOMB; }
    bool IsRocket() const { return status == CellStatus::ROCKET; }
    bool IsAddTime() const { return status == CellStatus::ADD_TIME; }

    void SetActive(bool isActive, int idSprite, int status);
    // Fades the face to `color` in 0.1 s, 0.5 + 0.05 × index s from now (unscaled).
    void Effect(eng::Color color, int index);
    void Clear();
    void Reset();
    void ChangeColor(eng::Color color);
    // time 0 switches the mask now; otherwise after `time` unscaled seconds.
    void SetSpriteMask(bool isActive, float time);

    // The burst of a cleared cell, |delta| × 0.1 s from now. i, j and isReset are unused.
    void EatEffect(int idSprite, int delta, int i, int j, bool isReset);
    // Line-about-to-clear look during the drag preview, and its undo.
    void ChangeSprite(int idSprite, int i, int j);
    void ResetSprite(int i, int j);
    // An empty cell takes the face of the contrast now chosen.
    void ShowEmptyFace();
    // Game-over look: an end block under the face, then the face dissolves after `delta` s.
    void Clear(float delta);

private:
    // The bomb, rocket or add-time item on this cell shakes or rests with the line preview.
    void ShakeItem(int i, int j, bool isShake);

    bool isAbilityEat_ = false;
    int idSprite_ = 0;
};
