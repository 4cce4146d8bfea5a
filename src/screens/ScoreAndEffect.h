#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace eng {
class SpriteRenderer;
class TextMesh;
class Transform;
struct Sprite;
}  // namespace eng

// The floating score label over cleared lines, and the praise caption for two lines or more.
// Labels and praise rest hidden at local scale 0 and grow from nothing on each use.
class ScoreAndEffect : public eng::Component {
public:
    static constexpr std::array<float, 4> LIMIT_X = {2.52f, 2.4f, 1.9f, 1.9f};

    static inline eng::Weak<ScoreAndEffect> instance;
    // One label per jewel type.
    std::vector<eng::Transform*> scores;
    std::vector<eng::TextMesh*> txtScores;
    // Praise for 2, 3, 4 and 5 or more lines.
    std::array<const eng::Sprite*, 4> effects{};
    eng::SpriteRenderer* sprEffect = nullptr;
    eng::Transform* effect = nullptr;
    // Half the width of the board's column (world units, centred on x = 0): a praise at the
    // clamp is drawn smaller where its own width would reach past the column. 0: never.
    float columnHalfWidth = 0;

    void Awake() override;
    void Start() override;

    // `row` lines of jewel type `typeBlockID` cleared around `po`, worth `score` points.
    void SetActive(int row, int typeBlockID, eng::Vector3 po, int score);
    // `PosX` kept inside the board for praise `id` (0 = two lines … 3 = five or more).
    float PosXLimit(int id, float PosX) const;

private:
    void ShowLabel(int typeBlockID, eng::Vector3 at, float growDelay, float hideAfter);
    void ShowPraise(int k, eng::Vector3 at);
    // The praise's draw size at `x` (zero: its own size).
    eng::Vector2 PraiseSize(const eng::Sprite* praise, float x) const;
    // Grows `t` to scale 1 after `delay`, then hides it `hideAfter` s after the call.
    void Pop(eng::Transform* t, float delay, float hideAfter);
};
