/*
 * Fills the tip dialog with the clock or the bomb pictures and opens or closes it. Start chooses
 * the pictures from the game type in Data, asking for the clock before the bombs; SetActive asks
 * in the same order, so the tip marked as seen is the one on display.
 */
#include "screens/TipController.h"

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Graphic.h"
#include "items/TimeCount.h"
#include "replay/ReplayRecorder.h"
#include "screens/DialogPop.h"
#include "storage/PlayerPrefs.h"

namespace {

void ShowSprite(eng::Image* image, const eng::Sprite* sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    // Must follow SetSprite, since the native size is that of the sprite now set.
    image->SetNativeSize();
}

}  // namespace

void TipController::Awake() {
    eng::ClaimInstance(instance, this);
}

void TipController::Start() {
    if (Data::HasClock()) {
        ShowSprite(icon, timeIcon);
        ShowSprite(txt, timeTxt);
    } else if (Data::HasBombs()) {
        ShowSprite(icon, bombIcon);
        ShowSprite(txt, bombTxt);
    }
}

void TipController::SetActive(bool isActive) {
    TimeCount::PauseForDialog(isActive);
    eng::Transform* panel = frame ? frame->transform() : nullptr;
    if (isActive) {
        if (blackImage) blackImage->enabled = true;
        if (frame) frame->SetActive(true);
        DialogPop::Play(panel);
        Data::idPopup = DialogId::TIP;
        if (Data::HasClock()) {
            Data::isTipTime = true;
            Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
        } else if (Data::HasBombs()) {
            Data::isTipBoomb = true;
            Utilities::PlayerPrefs::SetBool(Data::KEY_TIP_BOOMB, true);
        }
        // Written on opening, so the tip counts as seen even if the game ends before it is closed.
        Utilities::PlayerPrefs::Flush();
        return;
    }
    ReplayRecorder::Record(Replay::Kind::TIP_CLOSE);
    // Held weakly because the controller may be gone when the callback runs.
    eng::Weak<TipController> self = WeakSelf<TipController>();
    DialogPop::Play(panel, [self] {
        TipController* t = self.Get();
        if (!t) return;
        if (t->blackImage) t->blackImage->enabled = false;
        if (t->frame) t->frame->SetActive(false);
        Data::idPopup = DialogId::NONE;
    });
}
