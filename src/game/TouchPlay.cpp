/*
 * Turns touch 0 into picking up, dragging and releasing one piece. Step converts the touch to
 * world coordinates each frame, begins a hold on a press, and moves or ends a hold already begun.
 * The hold is a flag plus a weak reference, so a piece destroyed while held is skipped and the
 * hold still ends.
 */
#include "game/TouchPlay.h"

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
#include "game/BackKey.h"
#include "pieces/Block.h"

void TouchPlay::Step(eng::Camera& camera) {
    const eng::Touch touch = eng::Input::GetTouch(0);
    const eng::Vector3 p = camera.ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    const eng::Vector2 w{p.x, p.y};
    if (touch.phase == eng::TouchPhase::Began && !Data::isPauseGame && !eng::UI::IsPointerOverUI()) {
        if (eng::RaycastHit2D hit = eng::Physics2D::Raycast(w)) {
            if (hit.tag().find("ButtonSetting") != std::string::npos)
                PressSettingButton(*hit.transform);
            else if (Block* block = hit.transform->gameObject()->GetComponent<Block>())
                PickUp(*block, w);
        }
    }
    if (!isBlockTouched) return;
    if (touch.phase == eng::TouchPhase::Moved) {
        if (!Data::isPauseGame) {
            if (Block* block = blockTouched.Get()) block->Drag(w);
        } else {
            // A pause during a drag ends the hold here, so lifting the finger later drops nothing.
            if (Block* block = blockTouched.Get()) block->ResetPosition();
            isBlockTouched = false;
            blockTouched.Reset();
            return;
        }
    }
    if (touch.phase == eng::TouchPhase::Ended || touch.phase == eng::TouchPhase::Canceled) Release();
}

// The flag stays set: later moves find no piece, and the end of the touch clears it without
// calling the release callback.
void TouchPlay::PutBack() {
    if (Block* block = blockTouched.Get()) block->ResetPosition();
    blockTouched.Reset();
}

void TouchPlay::PickUp(Block& block, eng::Vector2 world) {
    if (table_.takeBoard) table_.takeBoard();
    isBlockTouched = true;
    blockTouched = block.WeakSelf<Block>();
    block.Down(world);
    if (table_.pickedUp) table_.pickedUp();
}

void TouchPlay::Release() {
    // The hold is cleared before the callback runs, so the callback already sees no piece held.
    Block* block = blockTouched.Get();
    blockTouched.Reset();
    isBlockTouched = false;
    if (block && table_.release) table_.release(*block);
}

void TouchPlay::PressSettingButton(eng::Transform& button) {
    // A button still scaled from the last press is mid-animation: ignore the press.
    if (Data::countHelp < 4 || button.localScale().y != 1.0f) return;
    SoundManager::PlaySound("btn", 0.6f);
    // Two yoyo loops grow the button to 1.1 and bring it back to 1, the scale the test above needs
    // before it accepts another press.
    eng::Anim::Scale(&button, 1.1f, 0.2f).SetLoops(2, eng::LoopType::Yoyo);
    BackKey::OpenSettings();
}
