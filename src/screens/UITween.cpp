/*
 * Builds tweens that read a property through one lambda and write it through another until it
 * reaches the target value. A null object starts nothing and gives an empty handle. The lambdas
 * hold raw pointers, so each tween is also handed the Life() of the game object it belongs to.
 */
#include "screens/UITween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

eng::AnimHandle UITween::AnchorPos(eng::RectTransform* rt, eng::Vector2 to, float duration) {
    if (!rt) return {};
    return eng::Anim::To<eng::Vector2>(
        rt, rt->gameObject()->Life(), [rt] { return rt->anchoredPosition; },
        [rt](eng::Vector2 v) { rt->anchoredPosition = v; }, to, duration);
}

eng::AnimHandle UITween::AnchorPosX(eng::RectTransform* rt, float to, float duration) {
    if (!rt) return {};
    // Touches x alone, so it can run beside AnchorPosY on one object, while AnchorPos writes both
    // coordinates.
    return eng::Anim::To<float>(
        rt, rt->gameObject()->Life(), [rt] { return rt->anchoredPosition.x; },
        [rt](float x) { rt->anchoredPosition.x = x; }, to, duration);
}

eng::AnimHandle UITween::AnchorPosY(eng::RectTransform* rt, float to, float duration) {
    if (!rt) return {};
    return eng::Anim::To<float>(
        rt, rt->gameObject()->Life(), [rt] { return rt->anchoredPosition.y; },
        [rt](float y) { rt->anchoredPosition.y = y; }, to, duration);
}

eng::AnimHandle UITween::Color(eng::Graphic* graphic, eng::Color to, float duration) {
    if (!graphic) return {};
    return eng::Anim::To<eng::Color>(
        graphic, graphic->gameObject()->Life(), [graphic] { return graphic->color(); },
        [graphic](eng::Color c) { graphic->SetColor(c); }, to, duration);
}
