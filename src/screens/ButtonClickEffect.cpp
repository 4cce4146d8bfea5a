/*
 * Plays a click sound and a pop when the button on the same object is pressed, with isClick
 * blocking further presses until the pop reports its end.
 */
#include "screens/ButtonClickEffect.h"

#include "audio/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "screens/DialogPop.h"

void ButtonClickEffect::Awake() {
    if (auto* button = gameObject()->GetComponent<eng::Button>()) {
        // The listener holds a weak reference, so a press after this component is gone does
        // nothing.
        eng::Weak<ButtonClickEffect> self = WeakSelf<ButtonClickEffect>();
        button->onPress.AddListener([self] {
            if (self) self->ClickEffect();
        });
    }
}

void ButtonClickEffect::ClickEffect() {
    if (isClick) return;
    isClick = true;
    SoundManager::PlaySound("btn", VOLUME);
    eng::Weak<ButtonClickEffect> self = WeakSelf<ButtonClickEffect>();
    DialogPop::Play(transform(), [self] {
        if (self && !self->oneClick) self->isClick = false;
    });
}
