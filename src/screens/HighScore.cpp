/*
 * Plays the new-best celebration as a chain: the caption and number grow, the number counts up to
 * the stored best with ticks, then the buttons grow in. The later stages start from the OnComplete
 * of the one before. Close stops whatever stage is running, puts the pieces back to scale 0 for
 * the next opening, and hands over to GameOver, whose play-again button has been waiting for it.
 */
#include "screens/HighScore.h"

#include <string>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "screens/DialogPop.h"
#include "screens/GameOver.h"
#include "screens/Share.h"
#include "storage/PlayerPrefs.h"

namespace {

// Null in, null out, so a screen built without one of its pieces can still pass it on. The second
// overload serves components such as txtScore.
eng::Transform* TransformOf(eng::GameObject* go) {
    return go ? go->transform() : nullptr;
}

eng::Transform* TransformOf(eng::Component* c) {
    return c ? c->transform() : nullptr;
}

}  // namespace

void HighScore::Awake() {
    eng::ClaimInstance(instance, this);
}

void HighScore::Best(int value) {
    bestScore = value;
    if (txtScore) txtScore->SetText(std::to_string(value));
}

// Open sets Data::isViewedHighScore, so a further call with true takes the Close branch until that
// flag is cleared elsewhere.
void HighScore::SetActive(bool isActive) {
    if (isActive && !Data::isViewedHighScore)
        Open();
    else
        Close();
}

void HighScore::Open() {
    Data::isViewedHighScore = true;
    if (frame) frame->SetActive(true);
    if (blackImage) blackImage->enabled = true;
    if (mSkeletonGraphic) mSkeletonGraphic->SetAnimation(0, "animation", false);
    eng::Anim::Scale(TransformOf(txt), 1, GROW_SECONDS);
    eng::Weak<HighScore> self = WeakSelf<HighScore>();
    eng::Anim::Scale(TransformOf(txtScore), 1, GROW_SECONDS).OnComplete([self] {
        if (self) self->CountBest();
    });
    // Makes the celebration the current dialog; Close later passes that on to GAME_OVER.
    Data::idPopup = DialogId::HIGH_SCORE;
}

void HighScore::CountBest() {
    // 0 when absent, and nothing stored for asking.
    const int stored = Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE);
    eng::Weak<HighScore> self = WeakSelf<HighScore>();
    // The repeat first fires after 0.287 s, so this call sounds the tick at the very start of the
    // count.
    HighScoreSound();
    ticking_ = InvokeRepeating(
        [self] {
            if (self) self->HighScoreSound();
        },
        TICK_SECONDS, TICK_SECONDS);
    // The count moves a number and has no transform to be found by, so it takes this component as
    // its target. That is what lets Close stop it with Anim::Kill(this).
    eng::Anim::Int(Best(), stored, COUNT_SECONDS,
                   [self](int v) {
                       if (self) self->Best(v);
                   })
        .SetTarget(this)
        .SetOwner(Life())
        .OnComplete([self] {
            HighScore* h = self.Get();
            if (!h) return;
            eng::Anim::Scale(TransformOf(h->buttonClose), 1, BUTTONS_SECONDS);
            eng::Anim::Scale(TransformOf(h->buttonShare), 1, BUTTONS_SECONDS);
            h->StopTicking();
        });
}

// Also what an opening for a record already celebrated comes to: straight back to the
// game-over screen, with nothing of the celebration left on it.
void HighScore::Close() {
    // Stopped at once rather than after the pop, or ticks would sound while the panel closes.
    StopTicking();
    // The celebration's steps still under way would go on behind the closed screen.
    for (eng::Transform* t :
         {TransformOf(txt), TransformOf(txtScore), TransformOf(buttonShare), TransformOf(buttonClose)})
        if (t) eng::Anim::Kill(t);
    eng::Anim::Kill(this);
    eng::Weak<HighScore> self = WeakSelf<HighScore>();
    DialogPop::Play(TransformOf(frame), [self] {
        HighScore* h = self.Get();
        if (!h) return;
        for (eng::Transform* t : {TransformOf(h->buttonShare), TransformOf(h->buttonClose),
                                  TransformOf(h->txt), TransformOf(h->txtScore)})
            if (t) t->SetLocalScale(eng::Vector3::Uniform(0));
        // The next celebration counts from Best(), so it must be back at 0 by then.
        h->Best(0);
        if (h->blackImage) h->blackImage->enabled = false;
        if (h->frame) h->frame->SetActive(false);
        Data::idPopup = DialogId::GAME_OVER;
        // GameOver leaves its button at scale 0 after a new best; without this call the player
        // could not start another game from there.
        if (GameOver* over = GameOver::instance.Get()) over->ShowResumeButton();
    });
}

void HighScore::CloseButton() {
    SetActive(false);
    StopTicking();
}

void HighScore::ShareButton() {
    if (Share* share = Share::instance.Get()) share->ShareClick(true);
}

void HighScore::HighScoreSound() {
    SoundManager::PlaySound("score", TICK_VOLUME);
}

void HighScore::StopTicking() {
    ticking_.Cancel();
}
