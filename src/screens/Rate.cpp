/*
 * Opens and closes the rate prompt and acts on the player's answer. SetActive freezes play and
 * scales the board up or down, and ClickButton ends by closing through it, whatever the id.
 */
#include "screens/Rate.h"

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Services.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "replay/ReplayRecorder.h"
#include "storage/PlayerPrefs.h"

namespace {

void StoreNoMoreRating() {
    // Flushed here so that the answer is written before RATE_NOW opens its link.
    Utilities::PlayerPrefs::SetBool(Data::KEY_ALLOW_RATE, false);
    Utilities::PlayerPrefs::Flush();
}

}  // namespace

void Rate::Awake() {
    eng::ClaimInstance(instance, this);
}

void Rate::SetActive(bool isActive) {
    if (isActive) {
        SoundManager::PlaySound("dialog", VOLUME);
        Data::isPauseGame = true;
        if (imgBG) imgBG->enabled = true;
        eng::Anim::Scale(board, 1, SECONDS).SetEase(eng::Ease::OutBack);
        return;
    }
    // Play resumes at once, while the board is still shrinking; the shade goes only when that
    // ends.
    Data::isPauseGame = false;
    eng::Image* shade = imgBG;
    eng::Anim::Scale(board, 0, SECONDS)
        .SetEase(eng::Ease::InBack)
        .OnComplete([shade, self = WeakSelf<Rate>()] {
            if (self && shade) shade->enabled = false;
        });
}

void Rate::ClickButton(int id) {
    ReplayRecorder::Record(Replay::Kind::RATE_CLOSE);
    switch (id) {
        case RATE_NOW:
            Data::ALLOW_RATE = false;
            StoreNoMoreRating();
            eng::Services::OpenURL(Data::LINK_RATE());
            break;
        case NOT_NOW:
            // Only the flag in memory changes, so the stored permission stays as it was.
            Data::ALLOW_RATE = false;
            break;
        case NEVER:
            Data::ALLOW_RATE = false;
            StoreNoMoreRating();
            break;
        default:
            break;
    }
    SetActive(false);
}
