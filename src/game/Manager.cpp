#include "game/Manager.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/tween/Anim.h"
#include "pieces/Block.h"
#include "screens/GamePlayUI.h"

namespace {

// Piece 3 is the hardest shape: the draw allows it once per batch and never in two batches
// running.
constexpr int HARD_PIECE = 3;

}  // namespace

float Manager::FirstStepDelay() {
    return (Data::MATRIX_N - 1) * 0.1f + 1.5f;
}

void Manager::Awake() {
    eng::ClaimInstance(instance, this);
    eng::Screen::targetFrameRate = 60;
}

void Manager::Start() {
    if (instance.Get() != this) return;
    if (!cameraMain) cameraMain = eng::Camera::main();
    if (Data::idTypeGame == 11 && boomLayer) boomLayer->SetActive(true);
    blocks.clear();
    score = 0;
    isSaveMe = false;
    isHighScore = false;
    isAllowHaveBlock3 = true;
    isHaveBlock3 = false;
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(FirstStepDelay(), [self] {
        if (Manager* m = self.Get()) m->LoadScene();
    }).SetOwner(Life());
    Data::IS_CLICKED = false;
}

void Manager::LoadScene() {
    NewGame();
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = 0;
    BlocksIn();
}

void Manager::NewGame() {
    SpawBlock(3);
    CheckAbilitiContinue();
}

void Manager::Update() {
    if (instance.Get() != this) return;
    HandleEscape();
    if (eng::Input::touchCount() == 0) {
        isBlockTouched = false;
        return;
    }
    HandleTouch();
    HandleDeveloperKeys();
}

void Manager::HandleEscape() {
    if (!eng::Input::GetKeyDown(eng::KeyCode::Escape) || Data::countHelp < 4) return;
    switch (Data::idPopup) {
        case 1:
            CloseSettings();
            break;
        case 2:
        case 3:
        case 4:
        case 7:
        case 10:
        case 11:
            EscapeDialog(Data::idPopup);
            break;
        case 5:
        case 6:
        case 8:
        case 9:
            break;
        default:
            OpenSettings();
            break;
    }
}

void Manager::EscapeDialog(int /*idPopup*/) {}

void Manager::CloseSettings() {
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = 0;
}

void Manager::OpenSettings() {
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->SettingClick();
}

void Manager::HandleTouch() {
    const eng::Touch touch = eng::Input::GetTouch(0);
    eng::Camera* camera = cameraMain ? cameraMain : eng::Camera::main();
    if (!camera) return;
    const eng::Vector3 p = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    const eng::Vector2 w{p.x, p.y};
    if (touch.phase == eng::TouchPhase::Began && !Data::isPauseGame) {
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
    isBlockTouched = true;
    blockTouched = block->WeakSelf<Block>();
    block->Down(world);
}

void Manager::ReleaseTouch() {
    Block* block = blockTouched.Get();
    blockTouched.Reset();
    isBlockTouched = false;
    if (block) block->Up();
}

void Manager::PressSettingButton(eng::Transform* button) {
    // A button still scaled from the last press is mid-animation: ignore the press.
    if (Data::countHelp < 4 || button->localScale().y != 1.0f) return;
    SoundManager::PlaySound("btn", 0.6f);
    eng::Anim::Scale(button, 1.1f, 0.2f).SetLoops(2, eng::LoopType::Yoyo);
    OpenSettings();
}

// Developer keys hook in here: T writes a tutorial board, X the game-over screen, P the tip,
// S the continue clearing.
void Manager::HandleDeveloperKeys() {}

void Manager::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (Block* block = blockTouched.Get()) block->ResetPosition();
    blockTouched.Reset();
}

int Manager::DrawRange() const {
    if (score < 3000) return 12;
    if (score < 5000) return 13;
    return 14;
}

int Manager::DrawPieceId() {
    const int range = DrawRange();
    int id = eng::Random::Range(0, range);
    if (isAllowHaveBlock3 && id == HARD_PIECE) {
        isAllowHaveBlock3 = false;
        isHaveBlock3 = true;
    } else if (!isAllowHaveBlock3) {
        while (id == HARD_PIECE) id = eng::Random::Range(0, range);
    }
    return id;
}

void Manager::SpawBlock(int countMax) {
    if (isHaveBlock3) {
        isHaveBlock3 = false;
        isAllowHaveBlock3 = false;
    } else {
        isAllowHaveBlock3 = true;
    }
    for (int slot = 0; slot < countMax; ++slot) {
        const int id = DrawPieceId();
        const int colour = eng::Random::Range(0, JEWEL_COUNT);
        if (Block* block = CreateBlock(id, slot, colour)) blocks.push_back(block->WeakSelf<Block>());
    }
}

Block* Manager::CreateBlock(int id, int idPosInBot, int idTypeJewel) {
    if (id < 0 || id >= static_cast<int>(objectPrefabs.size())) {
        eng::Log::Warning("no piece template with id " + std::to_string(id));
        return nullptr;
    }
    eng::GameObject* go = eng::World::Instantiate(objectPrefabs[id]);
    Block* block = go ? go->GetComponent<Block>() : nullptr;
    if (!block) {
        eng::World::Destroy(go);
        return nullptr;
    }
    go->transform()->SetParent(bot, true);
    const int slot = std::clamp(idPosInBot, 0, static_cast<int>(Data::POS_BLOCK_BOT.size()) - 1);
    block->SetTransform(Data::POS_BLOCK_BOT[slot] + SPAWN_OFFSET_X, eng::Vector3::Uniform(Data::SCALE_BOT));
    block->id = id;
    block->idPosInBot = idPosInBot;
    block->idSprite = idTypeJewel;
    block->SetSprites();
    return block;
}

void Manager::BlocksIn() {
    for (Block* block : LiveBlocks())
        eng::Anim::MoveX(block->transform(), block->SlotPosition().x, BLOCKS_IN_TIME);
}

std::vector<Block*> Manager::LiveBlocks() const {
    std::vector<Block*> out;
    for (const eng::Weak<Block>& b : blocks)
        if (Block* block = b.Get()) out.push_back(block);
    return out;
}

void Manager::RemoveBlock(const Block* block) {
    // Compared by address only: the piece may be gone already (the tutorial refill runs later).
    auto same = [block](const eng::Weak<Block>& b) { return b.RawUnchecked() == block; };
    auto it = std::find_if(blocks.begin(), blocks.end(), same);
    if (it != blocks.end()) blocks.erase(it);
}

void Manager::ResetBlock() {
    for (Block* block : LiveBlocks()) eng::World::Destroy(block->gameObject());
    blocks.clear();
}

void Manager::CheckAndCreateBlocks(const Block* block, int countSpaw) {
    RemoveBlock(block);
    if (Data::countHelp <= 3) {
        ReadFile();
        SetGuilHand(true);
        BlocksIn();
    } else if (blocks.empty()) {
        SpawBlock(countSpaw);
        BlocksIn();
    }
    if (!Data::isHaveRocketFly) CheckAbilitiContinue();
}

bool Manager::CheckAbilitiBlock(Block* block) {
    Cells* cells = Cells::instance.Get();
    for (int i = 0; i < Data::MATRIX_N; ++i) {
        bool found = false;
        for (int j = 0; j < Data::MATRIX_N && !found; ++j)
            found = !(cells && cells->IsActiveCell(i, j)) && block->CheckAbilitiInMatrixBlock(i, j);
        block->SetColors(found);
        if (found) return true;
    }
    return false;
}

void Manager::CheckAbilitiContinue() {
    int fitting = 0;
    Block* last = nullptr;
    for (Block* block : LiveBlocks()) {
        if (!CheckAbilitiBlock(block)) continue;
        ++fitting;
        last = block;
    }
    if (fitting >= 2) return;
    if (fitting == 1) {
        SetUnique(last);
        return;
    }
    if (score >= 1) {
        if (CanOfferSaveMe()) {
            ShowSaveMe();
        } else {
            SetTxtEnd(true, true);
            GameOverFunction();
        }
        return;
    }
    SpawBlock(3);
    for (Block* block : LiveBlocks()) CheckAbilitiBlock(block);
}

void Manager::SetUnique(Block* block) {
    Cells* cells = Cells::instance.Get();
    int count = 0, ai = 0, aj = 0;
    for (int i = 0; i < Data::MATRIX_N && count < 2; ++i)
        for (int j = 0; j < Data::MATRIX_N && count < 2; ++j) {
            if ((cells && cells->IsActiveCell(i, j)) || !block->CheckAbilitiInMatrixBlock(i, j)) continue;
            ++count;
            ai = i;
            aj = j;
        }
    if (count == 1 && cells) cells->SetUnique(block->GetMatrixWorld(ai, aj));
}

void Manager::SetScore(int points) {
    score += points;
    GamePlayUI* ui = GamePlayUI::instance.Get();
    if (ui) ui->SetScore(score);
    if (score <= bestScore) return;
    if (!isHighScore) {
        Data::isViewedHighScore = false;
        isHighScore = true;
    }
    bestScore = score;
    if (ui) ui->SetBest(bestScore);
}

void Manager::CreateBomb() {}
void Manager::CreateRocket() {}
void Manager::CreateAddTime() {}
void Manager::CheckBomb() {}
void Manager::ReadFile() {}
void Manager::SetGuilHand(bool /*isActive*/) {}

bool Manager::CanOfferSaveMe() const {
    return false;
}

void Manager::ShowSaveMe() {}
void Manager::SetTxtEnd(bool /*isActive*/, bool /*isNoMove*/) {}

void Manager::GameOverFunction() {
    eng::Log::Info("no moves left");
    Data::isPauseGame = true;
    Data::isGameOver = true;
}
