// The controller's input step: the finger on the pieces and the settings button, and the
// developer keys (the back key is BackKey, the keys' play KeyPlay).
#include <string>

#include "audio/SoundManager.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/tween/Anim.h"
#include "engine/ui/UI.h"
#include "game/Manager.h"
#include "pieces/Block.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"

// Turns one finger into a piece's pick-up, drag and release. A press is cast into the world and a
// piece it hits goes to PickUp; later phases matter only while isBlockTouched is up, and
// ReleaseTouch passes the piece to ReleasePiece, which drops or rejects it. The hold is
// isBlockTouched with the weak blockTouched, set and cleared together, so a piece destroyed in
// mid-drag is simply not found.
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
            // A pause in mid-drag sends the piece home and ends the hold, so lifting the finger
            // afterwards drops nothing.
            if (Block* block = blockTouched.Get()) block->ResetPosition();
            isBlockTouched = false;
            blockTouched.Reset();
            return;
        }
    }
    if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) ReleaseTouch();
}

void Manager::PickUp(Block* block, eng::Vector2 world) {
    // Key play puts its piece back before the finger takes one, so the two do not hold pieces at
    // once.
    keyPlay.PutBack();
    isBlockTouched = true;
    blockTouched = block->WeakSelf<Block>();
    block->Down(world);
    if (Data::countHelp <= 3) SetGuilHand(false);
}

void Manager::ReleaseTouch() {
    // The pointer is taken first and the hold cleared before the drop runs, so code reached from
    // ReleasePiece already sees no piece held.
    Block* block = blockTouched.Get();
    blockTouched.Reset();
    isBlockTouched = false;
    if (block) ReleasePiece(*block);
}

void Manager::PressSettingButton(eng::Transform* button) {
    // A button still scaled from the last press is mid-animation: ignore the press.
    if (Data::countHelp < 4 || button->localScale().y != 1.0f) return;
    SoundManager::PlaySound("btn", 0.6f);
    // Two loops of 0.2 s keep the scale away from 1 for about 0.4 s, and presses in that time are
    // ignored.
    eng::Anim::Scale(button, 1.1f, 0.2f).SetLoops(2, eng::LoopType::Yoyo);
    BackKey::OpenSettings();
}

void Manager::HandleDeveloperKeys() {
    if (eng::Input::GetKeyDown(eng::KeyCode::T)) SaveFile("help_start_3");
    if (eng::Input::GetKeyDown(eng::KeyCode::X)) {
        // The recording is marked before the key acts, here and for the two keys below, since
        // these actions are not drops a replay could repeat.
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
