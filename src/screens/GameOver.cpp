/*
 * Runs the end-of-game panel, from its opening pop to the choice that leaves it. Opening sets the
 * title and pops the panel, then either brings in the play-again button or schedules the new-best
 * celebration, which calls ShowResumeButton when it closes. Scores count up through tweens that
 * write back through the Score and Best setters, so a new count starts from the value on screen.
 * isOpen_ drops as soon as closing starts, while Data::isCalledGameOver stays set until the
 * closing pop has ended.
 */
#include "screens/GameOver.h"

#include <string>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Services.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "leaderboard/DataServer.h"
#include "replay/PlaybackController.h"
#include "replay/ReplayRecorder.h"
#include "screens/DialogPop.h"
#include "screens/HighScore.h"
#include "screens/SceneFade.h"
#include "screens/Share.h"
#include "storage/PlayerPrefs.h"

void GameOver::Awake() {
    // A component that fails to claim the slot leaves before it touches the shared flag.
    if (!eng::ClaimInstance(instance, this)) return;
    // The screen starts closed; a flag left over from the last board would keep it shut.
    Data::isCalledGameOver = false;
}

void GameOver::Score(int value) {
    score = value;
    if (txtScore) txtScore->SetText(std::to_string(value));
}

void GameOver::Best(int value) {
    bestScore = value;
    if (txtHighScore) txtHighScore->SetText(std::to_string(value));
}

// A type without a case of its own gets title88.
const eng::Sprite* GameOver::TitleFor(int idTypeGame) const {
    switch (idTypeGame) {
        case GameType::BOMBS:
            return titleBomb;
        case GameType::PLAIN_10:
            return title1010;
        case GameType::TIMED:
            return titleTime;
        default:
            return title88;
    }
}

void GameOver::SetActive(bool isActive, bool isHigh) {
    eng::Weak<GameOver> self = WeakSelf<GameOver>();
    eng::Transform* panel = frame ? frame->transform() : nullptr;
    isOpen_ = isActive;
    if (!isActive) {
        StopTicking();
        // A celebration still on its way would open over the next game.
        celebration_.Kill();
        // The frame must stay active until the pop has come back, or the closing movement would
        // not be seen.
        DialogPop::Play(panel, [self] {
            if (!self) return;
            Data::isCalledGameOver = false;
            if (self->frame) self->frame->SetActive(false);
        });
        return;
    }
    Data::isCalledGameOver = true;
    if (title) {
        title->SetSprite(TitleFor(Data::idTypeGame));
        title->SetNativeSize();
    }
    if (frame) frame->SetActive(true);
    // Scale 0 hides the button until ShowResumeButton grows it. After a new best the end of the
    // pop leaves it hidden, and the closing celebration brings it in.
    if (buttonResume) buttonResume->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    DialogPop::Play(panel, [self, isHigh] {
        if (self && !isHigh) self->ShowResumeButton();
    });
    if (!isHigh) return;
    // The handle is kept so that closing within the 2.5 s delay can cancel the celebration.
    celebration_ = eng::Anim::DelayedCall(HIGH_SCORE_DELAY, [] {
                       SoundManager::PlaySound("newbest", NEW_BEST_VOLUME);
                       if (HighScore* high = HighScore::instance.Get()) high->SetActive(true);
                   }).SetOwner(Life());
}

void GameOver::ShowResumeButton() {
    if (buttonResume) eng::Anim::Scale(buttonResume->transform(), 1, RESUME_SECONDS);
}

// Replaces the tween held in `count`, so two counts never write the same number at once. The type
// of `write` also picks the setter from the overloads: &GameOver::Score here means the one taking
// an int.
void GameOver::CountTo(eng::AnimHandle& count, int from, int to, void (GameOver::*write)(int)) {
    count.Kill();
    eng::Weak<GameOver> self = WeakSelf<GameOver>();
    count = eng::Anim::Int(from, to, COUNT_SECONDS, [self, write](int v) {
                if (GameOver* g = self.Get()) (g->*write)(v);
            }).SetOwner(Life());
}

void GameOver::SetScore(int score) {
    // The old repeat has to be cancelled before ticking_ is overwritten, or its handle would be
    // lost and it would tick on. The direct StepTime gives the first tick at once, as the repeat
    // first fires after 0.287 s.
    StopTicking();
    StepTime();
    eng::Weak<GameOver> self = WeakSelf<GameOver>();
    ticking_ = InvokeRepeating(
        [self] {
            if (self) self->StepTime();
        },
        TICK_SECONDS, TICK_SECONDS);
    CountTo(scoreCount_, Score(), score, &GameOver::Score);
    scoreCount_.OnComplete([self] {
        if (self) self->StopTicking();
    });
}

void GameOver::SetBest(int bestScore) {
    CountTo(bestCount_, Best(), bestScore, &GameOver::Best);
}

void GameOver::ResetScore() {
    CountTo(scoreCount_, Score(), 0, &GameOver::Score);
    CountTo(bestCount_, Best(), 0, &GameOver::Best);
}

void GameOver::StepTime() {
    SoundManager::PlaySound("score", TICK_VOLUME);
}

void GameOver::StopTicking() {
    ticking_.Cancel();
}

void GameOver::ReSetButton() {
    // The panel stays pressable while it pops away; a second press would deal a second tray.
    if (!isOpen_) return;
    StopTicking();
    // Clears isOpen_, which is what makes the guard above refuse a second press. The frame and
    // Data::isCalledGameOver change later, when the 0.4 s pop ends, so the new game starts before
    // that.
    SetActive(false, false);
    // Play resumes before the new game starts: the rate prompt it may open freezes play again.
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    if (onPlayAgain) onPlayAgain();
}

void GameOver::HomeButton() {
    StopTicking();
    // Also ends a celebration still waiting and the running counts, so none of them fires during
    // the fade.
    eng::Anim::KillAll();
    if (onHome) onHome();
    SceneFade::FadeToScene(SceneFade::ControllerImage(), FADE_SECONDS, "Menu");
}

void GameOver::WatchButton() {
    if (!isOpen_) return;
    std::string error;
    const Replay replay = ReplayRecorder::Current();
    StopTicking();
    eng::Anim::KillAll();
    // The reason for a failure goes to the log; the player gets a fixed notice instead.
    if (!PlaybackController::Open(replay, error)) {
        eng::Log::Warning("cannot watch the game just played: " + error);
        if (Share* share = Share::instance.Get()) share->ShowNotice("This game cannot be watched");
    }
}

void GameOver::RateButton() {
    // The player has been to the store: no more prompts, in this run or later ones.
    Data::ALLOW_RATE = false;
    Utilities::PlayerPrefs::SetBool(Data::KEY_ALLOW_RATE, false);
    // Written out before the store opens, because the system may end the app while it is in the
    // background.
    Utilities::PlayerPrefs::Flush();
    eng::Services::OpenURL(Data::LINK_RATE());
}

void GameOver::ShareButton() {
    if (Share* share = Share::instance.Get()) share->ShareClick(false);
}

void GameOver::RankButton() {
    if (DataServer* server = DataServer::instance.Get()) server->Request(DataServer::ACTION_THREE_TAB, true);
}
