#include "scenes/GamePlayScene.h"

#include <algorithm>

#include "audio/AudioObjects.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Manager.h"
#include "platform/CCamera.h"
#include "replay/PlaybackController.h"
#include "scenes/BoardObjects.h"
#include "scenes/DialogObjects.h"
#include "scenes/EffectObjects.h"
#include "scenes/FlowObjects.h"
#include "scenes/GamePlayUIObjects.h"
#include "scenes/ItemObjects.h"
#include "scenes/PieceCatalogue.h"
#include "scenes/PlatformObjects.h"
#include "scenes/PlaybackObjects.h"
#include "scenes/UIKit.h"
#include "storage/PlayerPrefs.h"

namespace {

// Half the visible height before the camera fitter sizes it to the screen.
constexpr float CAMERA_SIZE = 6.6f;
constexpr float CAMERA_Z = -10.0f;
constexpr float BACKGROUND_Z = 50.0f;
// A little more than the view, so that no edge shows while a resize is under way.
constexpr float BACKGROUND_MARGIN = 1.02f;
// Where the board container rests; the board under it cancels this so that its own world
// transform stays the identity that the drag mapping needs.
constexpr eng::Vector3 BOARD_REST = {0, Manager::BOARD_REST_Y, 0};
// The free slot at the right end of the score bar, just in front of it.
constexpr eng::Vector3 SETTING_BUTTON_POS = {2.95f, 5.95f, -4.7f};
constexpr float SETTING_BUTTON_SIZE = 0.8f;

// The type chosen in the menu or on the command line and the stored sound switches; the
// tutorial count stays as the start-up read it.
void PrepareNewGame() {
    Data::Init();
    DailyGame::ApplyKeys();
    Data::isSound = Utilities::PlayerPrefs::GetInt(Data::KEY_SOUND, 1);
    Data::isMusic = Utilities::PlayerPrefs::GetInt(Data::KEY_MUSIC, 1);
    Data::isPauseGame = false;
    Data::isGameOver = false;
}

// Sizes the background to cover what the camera shows, keeping its proportions.
void CoverView(eng::SpriteRenderer& sprite, const eng::Camera& camera) {
    const float aspect = sprite.sprite() && sprite.sprite()->pixelHeight > 0
                             ? sprite.sprite()->pixelWidth / sprite.sprite()->pixelHeight
                             : 9.0f / 16;
    const float viewH = 2 * camera.orthographicSize, viewW = viewH * camera.Aspect();
    const float h = std::max(viewH, viewW / aspect) * BACKGROUND_MARGIN;
    sprite.size = {h * aspect, h};
}

eng::Camera* MakeCamera() {
    eng::GameObject* go = eng::World::Create("Main Camera");
    go->transform()->SetPosition({0, 0, CAMERA_Z});
    auto* camera = go->AddComponent<eng::Camera>();
    camera->orthographicSize = CAMERA_SIZE;
    go->AddComponent<CCamera>();
    return camera;
}

void MakeBackground(eng::Camera& camera) {
    eng::GameObject* go = eng::World::Create("Background");
    go->transform()->SetPosition({0, 0, BACKGROUND_Z});
    auto* sprite = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("background"));
    CoverView(*sprite, camera);
    CCamera* fitter = camera.gameObject()->GetComponent<CCamera>();
    if (!fitter) return;
    fitter->onScreenSizeChanged.push_back(
        [background = sprite->WeakSelf<eng::SpriteRenderer>(), view = camera.WeakSelf<eng::Camera>()] {
            if (background && view) CoverView(*background.Get(), *view.Get());
        });
}

eng::Transform* MakeBoard() {
    eng::GameObject* container = eng::World::Create("BoardRoot");
    container->transform()->SetPosition(BOARD_REST);
    BuildBoard(container->transform(), -BOARD_REST);
    // Off the top of the screen until the opening slides it in.
    container->transform()->SetPosition({0, Manager::BOARD_OUT_Y, 0});
    return container->transform();
}

eng::Transform* MakeTray() {
    eng::GameObject* go = eng::World::Create("Bot");
    // Below the screen until the opening slides it in to PieceCatalogue::TRAY_Y.
    go->transform()->SetPosition({0, Manager::BOT_OUT_Y, 0});
    return go->transform();
}

void MakeSettingButton() {
    eng::GameObject* go = eng::World::Create("ButtonSetting");
    go->tag = "ButtonSetting";
    go->transform()->SetPosition(SETTING_BUTTON_POS);
    auto* icon = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("icon_settings"));
    icon->size = {SETTING_BUTTON_SIZE, SETTING_BUTTON_SIZE};
    go->AddComponent<eng::BoxCollider2D>(
        eng::Vector2{SETTING_BUTTON_SIZE * 1.25f, SETTING_BUTTON_SIZE * 1.25f});
}

void MakeManager(eng::Camera* camera, eng::Transform* board, eng::Transform* bot,
                 const EffectObjects& effects, const FlowObjects& flow) {
    eng::GameObject* go = eng::World::Create("Manager");
    auto* manager = go->AddComponent<Manager>();
    manager->cameraMain = camera;
    manager->mSkeletonGraphicTop = effects.decorationTop;
    manager->mSkeletonGraphicBot = effects.decorationBot;
    manager->tray.objectPrefabs = PieceCatalogue::PrefabNames();
    manager->board = board;
    manager->tray.bot = bot;
    manager->blackOut = flow.blackOut;
    manager->spriteEnd = flow.spriteEnd;
    manager->boomLayer = flow.boomLayer;
    manager->guideHand.hand = flow.guidHand;
}

void BuildGamePlayScene() {
    UIKit::UseFocusRing();
    PrepareNewGame();
    PieceCatalogue::Register();
    CreatePlatformObjects();
    eng::Camera* camera = MakeCamera();
    MakeBackground(*camera);
    CreateAudioObjects();
    eng::Transform* board = MakeBoard();
    const EffectObjects effects = BuildEffects();
    BuildItemObjects();
    BuildGamePlayUI();
    eng::Transform* bot = MakeTray();
    MakeSettingButton();
    const FlowObjects flow = BuildFlowObjects();
    MakeManager(camera, board, bot, effects, flow);
    BuildGamePlayDialogs();
    if (PlaybackController::ShowsControls()) BuildPlaybackObjects();
}

}  // namespace

void RegisterGamePlayScene() {
    PieceCatalogue::Register();
    eng::World::RegisterScene("GamePlay", BuildGamePlayScene);
}
