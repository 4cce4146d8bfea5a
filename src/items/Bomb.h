#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class SpriteRenderer;
class TextMesh;
struct Sprite;
}  // namespace eng

// A countdown bomb on a filled cell of the bomb board. It counts down once per drop and
// explodes when its count runs out while its cell is still filled; clearing its cell eats it.
class Bomb : public eng::Component {
public:
    // The count below which the bomb shows its ticking look.
    static constexpr int HOT_COUNT = 3;

    eng::TextMesh* txtCount = nullptr;
    bool isShake = false;
    // Rest position of the preview bounce, taken right after placement.
    eng::Vector3 localPos;
    // The body sprite and its ticking variant (scene data).
    eng::SpriteRenderer* body = nullptr;
    const eng::Sprite* spriteIdle = nullptr;
    const eng::Sprite* spriteHot = nullptr;

    int Count() const { return count_; }
    int IBomb() const { return iBomb_; }
    int JBomb() const { return jBomb_; }
    bool IsEat() const { return isEat_; }
    void SetIsEat(bool value) { isEat_ = value; }

    void SetTranform(eng::Vector3 position, int i, int j);
    void SetCount(int count);
    void SetTxtCount();
    bool CheckVisible(int i, int j) const { return iBomb_ == i && jBomb_ == j; }
    // 2 explodes the bomb (and with it every bomb of the board); other states do nothing.
    void SetState(int state);
    void Shake();
    void Idle();

private:
    void SetHot(bool isHot);

    int count_ = 0;
    int iBomb_ = 0;
    int jBomb_ = 0;
    bool isEat_ = false;
    bool isHot_ = false;
};
