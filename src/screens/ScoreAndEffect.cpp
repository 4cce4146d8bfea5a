/*
 * Pops up the score of a clear as the label of its jewel type and, from two lines up, a praise
 * caption beside it. SetActive works out what to show and where, ShowLabel and ShowPraise place
 * the object, and Pop runs its life: switch on, grow with a bounce, then back to scale 0 and off.
 * The scene objects are reused from clear to clear, so hiding must leave them ready for the next
 * growth.
 */
#include "screens/ScoreAndEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Anim.h"

namespace {
constexpr float GROW_SECONDS = 1;
constexpr float HIDE_AFTER = 1.2f;
constexpr float LABEL_DELAY_WITH_PRAISE = 0.4f;
constexpr float LABEL_HIDE_WITH_PRAISE = 1.6f;
constexpr float LABEL_RISE = 0.1f;
constexpr float PRAISE_RISE = 0.6f;
}  // namespace

void ScoreAndEffect::Awake() {
    eng::ClaimInstance(instance, this);
}

// Each praise grows to scale 1 within a second of the clear that shows it: made at that size
// now, it does not hold up the frames of its first showing.
void ScoreAndEffect::Start() {
    if (!effect) return;
    // Pop ends at local scale 1, so the parent's scale alone turns the sprite's width into its
    // final one.
    const float scale = effect->parent() ? effect->parent()->lossyScale().x : 1.0f;
    for (const eng::Sprite* s : effects)
        if (s) eng::Renderer::Prepare(gameObject(), s, s->width() * scale);
}

float ScoreAndEffect::PosXLimit(int id, float PosX) const {
    const float b = LIMIT_X[std::clamp(id, 0, static_cast<int>(LIMIT_X.size()) - 1)];
    return std::clamp(PosX, -b, b);
}

void ScoreAndEffect::SetActive(int row, int typeBlockID, eng::Vector3 po, int score) {
    // A type without a label still gets its praise; just the number is left out.
    const bool hasLabel = typeBlockID >= 0 && typeBlockID < static_cast<int>(scores.size());
    if (hasLabel && typeBlockID < static_cast<int>(txtScores.size()) && txtScores[typeBlockID])
        txtScores[typeBlockID]->SetText(std::to_string(score));
    if (row < 2) {
        if (hasLabel) ShowLabel(typeBlockID, po + eng::Vector3(0, LABEL_RISE, 0), 0, HIDE_AFTER);
        return;
    }
    // Two lines give praise 0 and four give 2; five or more stay at 3, the last entry of effects
    // and LIMIT_X.
    const int k = std::min(row - 2, 3);
    const eng::Vector3 at(PosXLimit(k, po.x), po.y, po.z);
    ShowPraise(k, at + eng::Vector3(0, PRAISE_RISE, 0));
    // The hide time counts from the call: 1.6 s less the 0.4 s delay leaves the label 1.2 s, as
    // long as without praise.
    if (hasLabel) ShowLabel(typeBlockID, at, LABEL_DELAY_WITH_PRAISE, LABEL_HIDE_WITH_PRAISE);
}

void ScoreAndEffect::ShowLabel(int typeBlockID, eng::Vector3 at, float growDelay, float hideAfter) {
    eng::Transform* label = scores[typeBlockID];
    if (!label) return;
    label->SetPosition(at);
    Pop(label, growDelay, hideAfter);
}

void ScoreAndEffect::ShowPraise(int k, eng::Vector3 at) {
    if (!effect) return;
    effect->SetPosition(at);
    if (sprEffect) {
        sprEffect->SetSprite(effects[k]);
        sprEffect->size = PraiseSize(effects[k], at.x);
    }
    Pop(effect, 0, HIDE_AFTER);
}

eng::Vector2 ScoreAndEffect::PraiseSize(const eng::Sprite* praise, float x) const {
    if (!praise || columnHalfWidth <= 0 || praise->width() <= 0) return {0, 0};
    const float parentScale = effect->parent() ? effect->parent()->lossyScale().x : 1.0f;
    // Twice the distance to the nearer column edge, in the parent's units. With a half width of 3,
    // x = 2 and parent scale 1 the room is 2, so a praise of 4 by 1 is drawn 2 by 0.5.
    const float room = 2 * std::max(0.0f, columnHalfWidth - std::abs(x)) / parentScale;
    if (praise->width() <= room) return {0, 0};
    const float f = room / praise->width();
    return {praise->width() * f, praise->height() * f};
}

void ScoreAndEffect::Pop(eng::Transform* t, float delay, float hideAfter) {
    t->gameObject()->SetActive(true);
    eng::Anim::Scale(t, 1.0f, GROW_SECONDS).SetEase(eng::Ease::OutBounce).SetDelay(delay);
    // The object may be destroyed before the delayed call runs, so the call holds it weakly.
    eng::Weak<eng::GameObject> target = t->gameObject()->WeakSelf();
    eng::Anim::DelayedCall(hideAfter, [target] {
        if (!target) return;
        // Without the return to 0 the next Pop would start from full size and show no growth.
        target->transform()->SetLocalScale(eng::Vector3::Uniform(0));
        target->SetActive(false);
    }).SetOwner(Life());
}
