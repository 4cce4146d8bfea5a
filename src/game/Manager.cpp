#include "game/Manager.h"

#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "effects/PoolCrack.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/ads/HouseAds.h"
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
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "game/SavedGame.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "leaderboard/DataServer.h"
#include "leaderboard/LeaderBoard.h"
#include "pieces/Block.h"
#include "platform/AdsController.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Options.h"
#include "screens/Rate.h"
#include "screens/SaveMe.h"
#include "screens/Setting.h"
#include "screens/TipController.h"
#include "storage/PlayerPrefs.h"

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
    Subscribe();
    if (!cameraMain) cameraMain = eng::Camera::main();
    if (Data::HasBombs() && boomLayer) boomLayer->SetActive(true);
    PutOffHelpOnOtherTypes();
    blocks.clear();
    score = 0;
    isSaveMe = false;
    isHighScore = false;
    isAllowHaveBlock3 = true;
    isHaveBlock3 = false;
    if (AdsController* ads = AdsController::instance.Get()) ads->ShowBanner();
    PlaySkeletonGraphic(true);
    EffectIn();
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(FirstStepDelay(), [self] {
        if (Manager* m = self.Get()) m->LoadScene();
    }).SetOwner(Life());
    Data::IS_CLICKED = false;
}

float Manager::EffectIn() {
    eng::Weak<Manager> self = WeakSelf<Manager>();
    auto slideIn = [self] {
        Manager* m = self.Get();
        if (!m) return;
        SoundManager::PlaySound("Down", 0.7f);
        eng::Anim::MoveY(m->board, BOARD_REST_Y, SLIDE_TIME).SetEase(eng::Ease::OutBack);
        eng::Anim::MoveY(m->bot, BOT_REST_Y, SLIDE_TIME).SetEase(eng::Ease::OutBack);
        if (m->blackOut) m->blackOut->gameObject()->SetActive(false);
    };
    if (blackOut) {
        eng::Image* image = blackOut;
        eng::Color clear = image->color();
        clear.a = 0;
        eng::Anim::To<eng::Color>(
            image, image->Life(), [image] { return image->color(); },
            [image](eng::Color c) { image->SetColor(c); }, clear, FADE_IN_TIME)
            .OnComplete(slideIn);
    } else {
        eng::Anim::DelayedCall(FADE_IN_TIME, slideIn, false).SetOwner(Life());
    }
    return 1.0f;
}

void Manager::PlaySkeletonGraphic(bool isPlay) {
    eng::Weak<Manager> self = WeakSelf<Manager>();
    auto play = [&](eng::SkeletonAnimation* decoration, void (Manager::*done)(eng::TrackEntry&)) {
        if (!decoration) return;
        decoration->freeze = !isPlay;
        if (!isPlay) return;
        if (auto entry = decoration->SetAnimation(0, DECORATION_ANIMATION, false))
            entry->OnComplete([self, done](eng::TrackEntry& e) {
                if (Manager* m = self.Get()) (m->*done)(e);
            });
    };
    play(mSkeletonGraphicBot, &Manager::BotAnimationState_Complete);
    play(mSkeletonGraphicTop, &Manager::TopAnimationState_Complete);
}

void Manager::TopAnimationState_Complete(eng::TrackEntry& /*trackEntry*/) {
    if (mSkeletonGraphicTop) mSkeletonGraphicTop->freeze = true;
}

void Manager::BotAnimationState_Complete(eng::TrackEntry& /*trackEntry*/) {
    if (mSkeletonGraphicBot) mSkeletonGraphicBot->freeze = true;
}

void Manager::LoadScene() {
    if (Data::countHelp > 3) {
        LoadGameData();
    } else {
        ReadFile();
        SetGuilHand(true);
    }
    isGameLoaded = true;
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    if ((Data::HasClock() && !Data::isTipTime) || (Data::HasBombs() && !Data::isTipBoomb)) OpenTip();
    BlocksIn();
}

void Manager::Update() {
    if (instance.Get() != this || IsAdShown()) return;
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
        case DialogId::SETTINGS:
            CloseSettings();
            break;
        case DialogId::OPTIONS:
            if (Options* options = Options::instance.Get()) options->CloseButton();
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
            if (SaveMe* dialog = SaveMe::instance.Get()) dialog->Hide();
            SetTxtEnd(true, true);
            GameOverFunction();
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
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->SettingClick();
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
    if (eng::Input::GetKeyDown(eng::KeyCode::X))
        if (GameOver* screen = GameOver::instance.Get()) screen->SetActive(true, true);
    if (eng::Input::GetKeyDown(eng::KeyCode::P)) OpenTip();
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) SaveMeEat();
}

void Manager::OnApplicationPause(bool paused) {
    if (instance.Get() != this) return;
    if (AdsController* ads = AdsController::instance.Get()) ads->ApplicationPause(paused);
    if (paused)
        OnBackground();
    else
        OnForeground();
}

void Manager::OnBackground() {
    if (!Data::isGameOver) SaveGameData();
    if (Block* block = blockTouched.Get()) block->ResetPosition();
    blockTouched.Reset();
    ReportBestScore();
}

void Manager::OnForeground() {
    // On the desktop the ad is drawn inside the window, which can come back while it still
    // covers the game; its own close brings the resume that counts, as on a phone.
    if (IsAdShown()) return;
    if (Data::isViewVideo) {
        if (isCheckingEndVideo) return;
        isCheckingEndVideo = true;
        StartCoroutine(CheckEndVideo());
        return;
    }
    if (isEndingUnderWay) return;
    // An interstitial took the game-over screen's place: open it now.
    if (Data::idPopup != DialogId::CONTINUE_OFFER && Data::isGameOver && !Data::isCalledGameOver)
        OpenGameOverScreen();
}

bool Manager::IsAdShown() {
    return eng::HouseAds::Shown() != eng::ShownAd::None;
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
    if (isEndingDecided) return;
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
        DecideEnding();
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
    // Pieces wait off screen until they slide in; on the paths that slide them in later
    // anyway this only starts them sooner.
    BlocksIn();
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
    if (count != 1 || !cells) return;
    // The tray test can run twice for one state (a tutorial board is tested as it is read):
    // the mark is laid once.
    cells->ResetUnique();
    cells->SetUnique(block->GetMatrixWorld(ai, aj));
}

void Manager::SetScore(int points) {
    // A restored score near the limit stays at the limit instead of wrapping to a negative one.
    score = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(score) + points, 0, std::numeric_limits<int>::max()));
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

void Manager::EffectScore() {
    if (GameOver* screen = GameOver::instance.Get()) {
        screen->SetScore(score);
        screen->SetBest(bestScore);
    }
}

void Manager::SynchronizedBestScore(int best) {
    bestScore = best;
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->SetBest(bestScore);
}

// ---- restarts ----

void Manager::RePlayButton() {
    DailyGame::SeedNewGame();
    if (Cells* cells = Cells::instance.Get()) cells->ResetCells();
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    Data::isPauseGame = false;
    Data::isGameOver = false;
    countStep = 0;
    ResetStart();
    // The daily game never asks: the prompt's draw would give players of the same day different
    // pieces.
    if (!DailyGame::Active() && Data::ALLOW_RATE && eng::Random::Range(0, 100) < RATE_CHANCE)
        if (Rate* rate = Rate::instance.Get()) rate->SetActive(true);
}

void Manager::ResetStart() {
    isEndingDecided = false;
    score = 0;
    isSaveMe = false;
    isHighScore = false;
    bestScore = StoredBest();
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->ResetScore();
    EffectIn();
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(RESTART_DELAY, [self] {
        Manager* m = self.Get();
        if (!m) return;
        if (Cells* cells = Cells::instance.Get()) cells->EffectIn();
        m->SpawBlock(3);
        m->CheckAbilitiContinue();
        m->BlocksIn();
    }).SetOwner(Life());
    if (Data::HasClock()) StartCountdown(TIME_GAME);
}

void Manager::ResetButton() {
    Data::isPlayEffect = true;
    Data::isPauseGame = false;
    Data::isGameOver = false;
    isSaveMe = false;
    SavedGame::Delete(Data::KEY_GAME_DATA);
    DailyGame::DropSave();
    Cells* cells = Cells::instance.Get();
    const bool hadCells = cells && cells->EatCells();
    ResetGame(!hadCells);
    if (cells) cells->ResetUnique();
}

void Manager::ResetGame(bool isNow) {
    DailyGame::SeedNewGame();
    // Drawn before the score is reset: the abandoned game's score and piece-3 rule apply.
    ResetBlock();
    SpawBlock(3);
    isEndingDecided = false;
    score = 0;
    isAllowHaveBlock3 = true;
    isHaveBlock3 = false;
    countStep = 0;
    bestScore = StoredBest();
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->ResetScore();
    if (isNow) {
        ContinueReset();
        return;
    }
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(RESET_CLEAR_DELAY, [self] {
        // The clearing effect and everything else still under way end at once.
        eng::Anim::CompleteAll();
        if (Manager* m = self.Get()) m->ContinueReset();
    }).SetOwner(Life());
}

void Manager::ContinueReset() {
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    CheckAbilitiContinue();
    if (Cells* cells = Cells::instance.Get()) cells->ResetEffect();
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall((Data::MATRIX_N - 1) * Data::DISTANCE_EFFECT, [self] {
        Manager* m = self.Get();
        if (!m) return;
        if (Cells* cells = Cells::instance.Get()) cells->EffectIn();
        m->BlocksIn();
    }).SetOwner(Life());
    if (Data::HasClock()) StartCountdown(TIME_GAME);
}

void Manager::ResumeButton() {
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
}

int Manager::StoredBest() {
    return Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0);
}

// ---- saved game ----

GameData Manager::SnapshotGame() const {
    GameData d;
    d.score = score;
    if (Cells* cells = Cells::instance.Get()) d.cells = cells->GetCellsData();
    d.countStep = countStep;
    for (const Block* block : LiveBlocks()) d.blocks.push_back(block->GetBlockData());
    return d;
}

void Manager::LoadGameData() {
    bestScore = StoredBest();
    if (GamePlayUI* ui = GamePlayUI::instance.Get()) ui->SetBest(bestScore);
    const std::optional<GameData> saved = SavedGame::Read(
        Data::KEY_GAME_DATA, Data::MATRIX_N, static_cast<int>(objectPrefabs.size()), JEWEL_COUNT);
    if (saved) {
        DailyGame::RestoreRandomFromSave();
        RestoreGame(*saved);
    } else {
        DailyGame::SeedNewGame();
        SpawBlock(3);
        if (Data::HasClock()) StartCountdown(TIME_GAME);
    }
    CheckAbilitiContinue();
}

void Manager::RestoreGame(const GameData& d) {
    SetScore(d.score);
    RestoreCells(d.cells);
    isSaveMe = d.isSaveMe;
    for (const GameData::BlockData& b : d.blocks)
        if (Block* block = CreateBlock(b.id, b.idPosInBot, b.idTypeJewel))
            blocks.push_back(block->WeakSelf<Block>());
    if (Data::HasClock()) StartCountdown(SavedSeconds(d.countTimeLeft));
    if (Data::HasBombs()) countStep = std::max(d.countStep, 0);
}

void Manager::RestoreCells(const std::vector<GameData::CellData>& list) {
    Cells* cells = Cells::instance.Get();
    for (const GameData::CellData& c : list) {
        if (cells) cells->SetActiveCell(true, c.idSprite, c.status, c.i, c.j);
        RestoreItem(c);
    }
}

// ---- the end of a game ----

void Manager::SetTxtEnd(bool isActive, bool isNoMove) {
    if (!spriteEnd) return;
    if (!isActive) {
        PulseCaption(true);
        return;
    }
    // The caption says what ended the game: no move left, the clock or a bomb.
    const int caption = (isNoMove || !(Data::HasClock() || Data::HasBombs())) ? 0 : Data::HasClock() ? 1 : 2;
    if (MyResources* res = MyResources::instance.Get()) spriteEnd->SetSprite(res->endsName[caption]);
    spriteEnd->gameObject()->SetActive(true);
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(CAPTION_PULSE_DELAY, [self] {
        if (Manager* m = self.Get()) m->PulseCaption(false);
    }).SetOwner(Life());
}

void Manager::PulseCaption(bool hideAfter) {
    eng::AnimHandle pulse = eng::Anim::Scale(spriteEnd->transform(), CAPTION_PULSE_SCALE, CAPTION_PULSE_TIME)
                                .SetLoops(2, eng::LoopType::Yoyo);
    if (!hideAfter) return;
    eng::Weak<eng::GameObject> caption = spriteEnd->gameObject()->WeakSelf();
    pulse.OnComplete([caption] {
        if (caption) caption->SetActive(false);
    });
}

eng::Routine Manager::SetTxtEndSaveMe(bool isActive, bool isNoMove) {
    co_await eng::WaitForSeconds{CAPTION_PULSE_DELAY};
    SetTxtEnd(isActive, isNoMove);
}

void Manager::GameOverFunction() {
    isEndingDecided = true;
    isEndingUnderWay = true;
    BeginGameOver();
    ScheduleGameOverExit(true);
    ReportBestScore();
}

eng::Routine Manager::GameOverFunctionSaveMe() {
    co_await eng::WaitForSeconds{SAVE_ME_END_DELAY};
    BeginGameOver();
    ScheduleGameOverExit(false);
}

void Manager::BeginGameOver() {
    DailyGame::Finished(score);
    if (Data::HasClock()) PauseCountdown();
    SoundManager::PlaySound("over", 0.6f);
    Data::isPauseGame = true;
    Data::isGameOver = true;
    if (GameOver* screen = GameOver::instance.Get()) screen->ResetScore();
    StoreBestAndDropSavedGame();
    if (Cells* cells = Cells::instance.Get()) cells->GameOverEffect();
    if (PoolsRocket* rockets = PoolsRocket::instance.Get()) rockets->PoolObject();
    if (PoolCrack* cracks = PoolCrack::instance.Get()) cracks->PoolObject();
    if (PoolsBomb* bombs = PoolsBomb::instance.Get()) bombs->PoolObject();
    if (PoolAddTime* jewels = PoolAddTime::instance.Get()) jewels->PoolObject();
    if (PoolsCellShadown* shadows = PoolsCellShadown::instance.Get()) shadows->PoolObject();
}

bool Manager::DecideEnding() {
    if (isEndingDecided) return false;
    isEndingDecided = true;
    // Closed before the ending has run, the next start is a new game with this best.
    StoreBestAndDropSavedGame();
    return true;
}

void Manager::StoreBestAndDropSavedGame() {
    Utilities::PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, bestScore);
    SavedGame::Delete(Data::KEY_GAME_DATA);
    DailyGame::DropSave();
}

void Manager::ScheduleGameOverExit(bool allowInterstitial) {
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(GAME_OVER_EXIT_DELAY, [self, allowInterstitial] {
        if (Manager* m = self.Get()) m->MoveOut(allowInterstitial);
    }).SetOwner(Life());
}

void Manager::MoveOut(bool allowInterstitial) {
    SetTxtEnd(false, false);
    SoundManager::PlaySound("Up", 0.6f);
    eng::Anim::MoveY(board, BOARD_OUT_Y, SLIDE_TIME).SetEase(eng::Ease::InBack);
    eng::Weak<Manager> self = WeakSelf<Manager>();
    auto done = [self, allowInterstitial] {
        if (Manager* m = self.Get()) m->FinishGameOver(allowInterstitial);
    };
    if (bot)
        eng::Anim::MoveY(bot, BOT_OUT_Y, SLIDE_TIME).SetEase(eng::Ease::InBack).OnComplete(done);
    else
        eng::Anim::DelayedCall(SLIDE_TIME, done, false).SetOwner(Life());
}

void Manager::FinishGameOver(bool allowInterstitial) {
    isEndingUnderWay = false;
    ResetBlock();
    if (PoolsBlockEnd* ends = PoolsBlockEnd::instance.Get()) ends->PoolObject();
    if (allowInterstitial) {
        AdsController* ads = AdsController::instance.Get();
        // The game-over screen opens when the application comes back from the ad.
        if (ads && ads->IsLoadedInterstitial() && Data::isShowInterstitial) {
            ads->ShowInterstitial();
            return;
        }
        Data::isShowInterstitial = true;
    }
    OpenGameOverScreen();
}

void Manager::OpenGameOverScreen() {
    Data::idPopup = DialogId::GAME_OVER;
    if (GameOver* screen = GameOver::instance.Get()) screen->SetActive(true, isHighScore);
    EffectScore();
}

bool Manager::CanOfferSaveMe() const {
    AdsController* ads = AdsController::instance.Get();
    return !isSaveMe && ads && ads->IsLoadedReward();
}

void Manager::ShowSaveMe() {
    // Closed while the offer is open, the game starts anew next time, its best score kept.
    StoreBestAndDropSavedGame();
    Data::isGameOver = true;
    isSaveMe = true;
    if (SaveMe* dialog = SaveMe::instance.Get()) dialog->Show();
}

eng::Routine Manager::CheckEndVideo() {
    co_await eng::WaitForSeconds{CHECK_END_VIDEO_DELAY};
    isCheckingEndVideo = false;
    if (Data::isFinishVideoReward) {
        Data::isGameOver = false;
        isEndingDecided = false;
        SaveMeEat();
        Data::isFinishVideoReward = false;
    } else {
        isEndingUnderWay = true;
        StartCoroutine(SetTxtEndSaveMe(true, true));
        StartCoroutine(GameOverFunctionSaveMe());
    }
    Data::isViewVideo = false;
}

void Manager::SaveMeEat() {
    const int range = Data::MATRIX_N - SAVE_ME_AREA;
    const int xRandom = eng::Random::Range(0, range);
    const int yRandom = eng::Random::Range(0, range);
    if (Cells* cells = Cells::instance.Get()) StartCoroutine(cells->EatCellsSaveMe(xRandom, yRandom));
}

// ---- seams ----

void Manager::OpenTip() {
    if (TipController* tip = TipController::instance.Get()) tip->SetActive(true);
}

void Manager::ReportBestScore() {
    if (DataServer* server = DataServer::instance.Get())
        server->Request(DataServer::ACTION_SEND_SCORE, false);
}
