/*
 * Shows the running score and best score during play. SetScore and SetBest start a tween from the
 * value shown, and its steps go through the Score and Best setters, which keep the stored number
 * and the text in step. SettingClick raises the shared pause flags before it asks for the dialog.
 */
#include "screens/GamePlayUI.h"

#include <string>

#include "config/Data.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Anim.h"
#include "storage/PlayerPrefs.h"

namespace {

// The weak handle turns a step into nothing once the bar has been freed.
eng::AnimHandle CountTo(GamePlayUI* ui, int from, int to, void (GamePlayUI::*write)(int)) {
    eng::Weak<GamePlayUI> self = ui->WeakSelf<GamePlayUI>();
    return eng::Anim::Int(from, to, GamePlayUI::COUNT_SECONDS,
                          [self, write](int v) {
                              if (self) (self.Get()->*write)(v);
                          })
        .SetOwner(ui->Life());
}

}  // namespace

void GamePlayUI::Awake() {
    eng::ClaimInstance(instance, this);
}

void GamePlayUI::Score(int value) {
    score = value;
    if (txtScore) txtScore->SetText(std::to_string(value));
}

void GamePlayUI::Best(int value) {
    bestScore = value;
    if (txtBest) txtBest->SetText(std::to_string(value));
}

void GamePlayUI::SetScore(int score) {
    // A newer count takes over from where the shown value is.
    scoreCount_.Kill();
    scoreCount_ = CountTo(this, Score(), score, &GamePlayUI::Score);
}

void GamePlayUI::SetBest(int bestScore) {
    // Without this the old count would go on writing its own values between those of the new one.
    bestCount_.Kill();
    bestCount_ = CountTo(this, Best(), bestScore, &GamePlayUI::Best);
}

// A new game is not a score going down: its values show at once.
void GamePlayUI::ResetScore() {
    scoreCount_.Kill();
    bestCount_.Kill();
    Score(0);
    Best(Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0));
}

void GamePlayUI::SettingClick() {
    if (Data::isPauseGame || Data::isPlayEffect) return;
    // Both flags are up before the callback runs, so a second click stops at the guard above.
    Data::isPlayEffect = true;
    Data::idPopup = DialogId::SETTINGS;
    Data::isPauseGame = true;
    if (openSetting) openSetting();
}
