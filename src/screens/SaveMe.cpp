#include "screens/SaveMe.h"

#include "audio/MusicManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "items/TimeCount.h"
#include "platform/AdsController.h"
#include "replay/ReplayRecorder.h"
#include "screens/DialogPop.h"

namespace {

// The offer has a track of its own, in place of the background music.
void SwapMusic(bool toOffer) {
    MusicManager* music = MusicManager::instance.Get();
    if (!music || Data::isMusic != 1) return;
    eng::AudioSource* from = toOffer ? music->audioSourceBG : music->audioSourceSave;
    eng::AudioSource* to = toOffer ? music->audioSourceSave : music->audioSourceBG;
    music->Pause(from);
    music->Play(to, 1);
}

}  // namespace

void SaveMe::Awake() {
    eng::ClaimInstance(instance, this);
}

void SaveMe::Show() {
    isShown_ = true;
    TimeCount::PauseForDialog(true);
    SwapMusic(true);
    if (imageShadow) imageShadow->enabled = true;
    if (Frame) {
        Frame->transform()->SetLocalScale(eng::Vector3::Uniform(1));
        Frame->SetActive(true);
        DialogPop::Play(Frame->transform());
    }
    Data::idPopup = DialogId::CONTINUE_OFFER;
}

void SaveMe::Hide() {
    isShown_ = false;
    TimeCount::PauseForDialog(false);
    SwapMusic(false);
    eng::Weak<SaveMe> self = WeakSelf<SaveMe>();
    DialogPop::Play(Frame ? Frame->transform() : nullptr, [self] {
        SaveMe* s = self.Get();
        if (!s) return;
        if (s->imageShadow) s->imageShadow->enabled = false;
        if (s->Frame) s->Frame->SetActive(false);
    });
    Data::idPopup = DialogId::NONE;
}

void SaveMe::ButtonOK() {
    // The panel stays pressable while it pops away; a second answer would end the game twice.
    if (!isShown_) return;
    AdsController* ads = AdsController::instance.Get();
    // A video that went away while the offer was open cannot be watched: the game ends.
    if (!ads || !ads->IsLoadedReward()) {
        ButtonNoThank();
        return;
    }
    ReplayRecorder::Record(Replay::Kind::CONTINUE_OK);
    Hide();
    // The video pauses every animation, the pop-away included: left to it, the answered offer
    // would come back for the rest of its pop once the video ends.
    HideAtOnce();
    ads->ShowReward();
}

void SaveMe::HideAtOnce() {
    if (Frame) {
        eng::Anim::Kill(Frame->transform());
        Frame->transform()->SetLocalScale(eng::Vector3::Uniform(1));
        Frame->SetActive(false);
    }
    if (imageShadow) imageShadow->enabled = false;
}

void SaveMe::ButtonNoThank() {
    if (!isShown_) return;
    ReplayRecorder::Record(Replay::Kind::CONTINUE_DECLINE);
    Hide();
    EndGame();
}

void SaveMe::EndGame() {
    if (onDeclined) onDeclined();
}
