/*
 * Sends a press of the back key to whichever dialog Data::idPopup names. Step closes settings,
 * options and controls itself and leaves the other known dialogs to AnswerDialog; with no dialog
 * open it tries the settings. Declining the continue offer and opening the settings are also
 * recorded for the replay, each before it takes effect.
 */
#include "game/BackKey.h"

#include "config/Data.h"
#include "engine/input/Controls.h"
#include "leaderboard/LeaderBoard.h"
#include "replay/ReplayRecorder.h"
#include "screens/ControlsScreen.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Options.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"

void BackKey::Step() const {
    // The press does nothing until countHelp has reached 4.
    if (!eng::Controls::Down(eng::Action::Back) || Data::countHelp < 4) return;
    switch (Data::idPopup) {
        case DialogId::SETTINGS:
            CloseSettings();
            break;
        case DialogId::OPTIONS:
            // The popup id can name a screen that has no live instance, so each screen is tested
            // before it is used.
            if (Options* options = Options::instance.Get()) options->CloseButton();
            break;
        case DialogId::CONTROLS:
            if (ControlsScreen* controls = ControlsScreen::instance.Get()) controls->CloseButton();
            break;
        case DialogId::GAME_OVER:
        case DialogId::LEADERBOARD:
        case DialogId::LEADERBOARD_NOTICE:
        case DialogId::CONTINUE_OFFER:
        case DialogId::HIGH_SCORE:
        case DialogId::TIP:
            AnswerDialog(Data::idPopup);
            break;
        default:
            // DialogId::NONE has no case of its own and is handled here. OpenSettings still
            // refuses while play is paused or an effect runs.
            if (!DialogId::IsUnused(Data::idPopup)) OpenSettings();
            break;
    }
}

void BackKey::AnswerDialog(int idPopup) const {
    switch (idPopup) {
        case DialogId::GAME_OVER:
            if (GameOver* screen = GameOver::instance.Get()) screen->ReSetButton();
            break;
        case DialogId::CONTINUE_OFFER:
            // Declining the continue offer.
            ReplayRecorder::Record(Replay::Kind::CONTINUE_DECLINE);
            if (SaveMe* dialog = SaveMe::instance.Get()) dialog->Hide();
            // Called even when the dialog itself is absent, so the refusal is still carried
            // through.
            if (onContinueDeclined) onContinueDeclined();
            break;
        case DialogId::HIGH_SCORE:
            if (HighScore* screen = HighScore::instance.Get()) screen->SetActive(false);
            break;
        case DialogId::TIP:
            if (TipController* tip = TipController::instance.Get()) tip->SetActive(false);
            break;
        case DialogId::LEADERBOARD:
        case DialogId::LEADERBOARD_NOTICE:
            LeaderBoard::BackKey();
            break;
        default:
            break;
    }
}

void BackKey::CloseSettings() {
    if (Setting* setting = Setting::instance.Get()) {
        setting->ResumeButton();
        return;
    }
    // Without a dialog to do it, the state is reset by hand. A popup id left at SETTINGS would
    // bring later presses back here, and either flag left on would keep OpenSettings from opening
    // anything.
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
}

void BackKey::OpenSettings() {
    GamePlayUI* ui = GamePlayUI::instance.Get();
    // Tested before recording, so a refused press leaves no entry in the replay.
    if (!ui || Data::isPauseGame || Data::isPlayEffect) return;
    ReplayRecorder::Record(Replay::Kind::SETTINGS_OPEN);
    ui->SettingClick();
}
