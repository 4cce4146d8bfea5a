// The controller's input step: the Escape key and its dialogs, the finger on the pieces and
// the settings button, and the developer keys.
#include <string>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/tween/Anim.h"
#include "engine/ui/UI.h"
#include "game/Manager.h"
#include "leaderboard/LeaderBoard.h"
#include "pieces/Block.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/ControlsScreen.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Options.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"

void Manager::HandleEscape() {
    if (!eng::Controls::Down(eng::Action::Back) || Data::countHelp < 4) return;
    switch (Data::idPopup) {
        case DialogId::SETTINGS:
            CloseSettings();
            break;
        case DialogId::OPTIONS:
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
            EscapeDialog(Data::idPopup);
            break;
        default:
            if (!DialogId::IsUnused(Data::idPopup)) OpenSettings();
            break;
    }
}

void Manager::EscapeDialog(int idPopup) {
    switch (idPopup) {
        case DialogId::GAME_OVER:
            if (GameOver* screen = GameOver::instance.Get()) screen->ReSetButton();
            break;
        case DialogId::CONTINUE_OFFER:
            // Declining the continue offer.
            ReplayRecorder::Record(Replay::Kind::CONTINUE_DECLINE);
            if (SaveMe* dialog = SaveMe::instance.Get()) dialog->Hide();
            OnContinueDeclined();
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

void Manager::CloseSettings() {
    if (Setting* setting = Setting::instance.Get()) {
        setting->ResumeButton();
        return;
    }
    ResumeButton();
}

void Manager::OpenSettings() {
    GamePlayUI* ui = GamePlayUI::instance.Get();
    if (!ui || Data::isPauseGame || Data::isPlayEffect) return;
    ReplayRecorder::Record(Replay::Kind::SETTINGS_OPEN);
    ui->SettingClick();
}

void Manager::HandleTouch() {
    const eng::Touch touch = eng::Input::GetTouch(0);
    eng::Camera* camera = cameraMain ? cameraMain : eng::Camera::main();
    if (!camera) return;
    const eng::Vector3 p = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    const eng::Vector2 w{p.x, p.y};
    // A press that begins over a dialog or the bar's UI belongs to the UI.
    if (touch.phase == eng::TouchPhase::Began && !Data::isPauseGame && !eng::UI::IsPointerOverUI()) {
        if (eng::RaycastHit2D hit = eng::Physics2D::Raycast(w)) {
            if (hit.tag().find("ButtonSetting") != std::string::npos)
                PressSettingButton(hit.transform);
            else if (Block* block = hit.transform->gameObject()->GetComponent<Block>())
                PickUp(block, w);
        }
    }
    if (!isBlockTouched) return;
    if (touch.phase == eng::TouchPhase::Moved) {
        if (!Data::isPauseGame) {
            if (Block* block = blockTouched.Get()) block->Drag(w);
        } else {
            if (Block* block = blockTouched.Get()) block->ResetPosition();
            isBlockTouched = false;
            blockTouched.Reset();
            return;
        }
    }
    if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) ReleaseTouch();
}

void Manager::PickUp(Block* block, eng::Vector2 world) {
    keyPlay.PutBack();
    isBlockTouched = true;
    blockTouched = block->WeakSelf<Block>();
    block->Down(world);
    if (Data::countHelp <= 3) SetGuilHand(false);
}

void Manager::ReleaseTouch() {
    Block* block = blockTouched.Get();
    blockTouched.Reset();
    isBlockTouched = false;
    if (block) ReleasePiece(*block);
}

void Manager::PressSettingButton(eng::Transform* button) {
    // A button still scaled from the last press is mid-animation: ignore the press.
    if (Data::countHelp < 4 || button->localScale().y != 1.0f) return;
    SoundManager::PlaySound("btn", 0.6f);
    eng::Anim::Scale(button, 1.1f, 0.2f).SetLoops(2, eng::LoopType::Yoyo);
    OpenSettings();
}

void Manager::HandleDeveloperKeys() {
    if (eng::Input::GetKeyDown(eng::KeyCode::T)) SaveFile("help_start_3");
    if (eng::Input::GetKeyDown(eng::KeyCode::X)) {
        ReplayRecorder::MarkDeveloper();
        if (GameOver* screen = GameOver::instance.Get()) screen->SetActive(true, true);
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) {
        ReplayRecorder::MarkDeveloper();
        OpenTip();
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) {
        ReplayRecorder::MarkDeveloper();
        SaveMeEat();
    }
}
