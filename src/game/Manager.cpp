/*
 * Runs the life of the board scene: the opening, each frame's input, the score, both restarts and
 * the ticks of a replay. Start schedules LoadScene, which loads the stored game or reads a
 * tutorial board and only then sets isGameLoaded. Update gives each frame to a running replay, or
 * else to the keys, the back key and the finger in that order. Delayed steps hold the controller
 * through a weak reference and give up if it is gone. Both restarts seed the daily game and begin
 * a replay stretch before they deal, because a replay has to repeat the same random draws.
 */
#include "game/Manager.h"

#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "config/CellStatus.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Anim.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "game/SavedGame.h"
#include "leaderboard/DataServer.h"
#include "pieces/Block.h"
#include "platform/AdsController.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"
#include "screens/HighScore.h"
#include "screens/Rate.h"
#include "screens/TipController.h"
#include "storage/PlayerPrefs.h"

// The wait grows with the board: 0.1 s for each row after the first plus a fixed 1.5 s, so a side
// of 10 would give 9 * 0.1 + 1.5 = 2.4 s.
float Manager::FirstStepDelay() {
    return (Data::MATRIX_N - 1) * 0.1f + 1.5f;
}

void Manager::Awake() {
    eng::ClaimInstance(instance, this);
    ReplayPlayer::SetDecisionTaker(&Manager::TakeDueDecisions);
    ConnectKeys();
    eng::Screen::targetFrameRate = 60;
}

void Manager::Start() {
    // A controller that is not the claimed instance stays idle; Update and OnApplicationPause make
    // the same test.
    if (instance.Get() != this) return;
    Subscribe();
    if (!cameraMain) cameraMain = eng::Camera::main();
    if (Data::HasBombs() && boomLayer) boomLayer->SetActive(true);
    PutOffHelpOnOtherTypes();
    tray.blocks.clear();
    score = 0;
    isSaveMe = false;
    isHighScore = false;
    tray.isAllowHaveBlock3 = true;
    tray.isHaveBlock3 = false;
    if (AdsController* ads = AdsController::instance.Get()) ads->ShowBanner();
    PlaySkeletonGraphic(true);
    EffectIn();
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(FirstStepDelay(), [self] {
        if (Manager* m = self.Get()) m->LoadScene();
    }).SetOwner(Life());
    Data::IS_CLICKED = false;
}

// Fades the overlay to alpha 0 and, on completion, slides board and tray to their rest positions;
// without an overlay a plain delay of the same FADE_IN_TIME keeps the timing equal.
float Manager::EffectIn() {
    eng::Weak<Manager> self = WeakSelf<Manager>();
    auto slideIn = [self] {
        Manager* m = self.Get();
        if (!m) return;
        SoundManager::PlaySound("Down", 0.7f);
        eng::Anim::MoveY(m->board, BOARD_REST_Y, SLIDE_TIME).SetEase(eng::Ease::OutBack);
        eng::Anim::MoveY(m->tray.bot, BOT_REST_Y, SLIDE_TIME).SetEase(eng::Ease::OutBack);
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
    // countHelp holds the tutorial's progress: up to 3 a help board is still to be played, above
    // that the stored game is loaded.
    if (Data::countHelp > 3) {
        LoadGameData();
    } else {
        // Begun before ReadFile adds the first board's pieces, and only for board 0, so later
        // tutorial boards do not open another OPENING stretch here.
        if (Data::countHelp == 0) BeginStretch(Replay::Start::OPENING);
        ReadFile();
        SetGuilHand(true);
    }
    isGameLoaded = true;
    Data::isPauseGame = false;
    Data::isPlayEffect = false;
    // Cleared before OpenTip, so that a popup id set by the tip is not overwritten.
    Data::idPopup = DialogId::NONE;
    if ((Data::HasClock() && !Data::isTipTime) || (Data::HasBombs() && !Data::isTipBoomb)) OpenTip();
    BlocksIn();
}

void Manager::Update() {
    if (instance.Get() != this) return;
    // A replay being played is the only input the board takes.
    if (ReplayPlayer::Active()) {
        PlayReplayTick();
        return;
    }
    // The arrows are the board's in play and the focus's over a dialog or an ad.
    eng::FocusNavigator::enabled = Data::idPopup != DialogId::NONE || IsAdShown();
    if (IsAdShown()) return;
    // Step answers true when Back returned a carried piece to the tray; backKey then skips this
    // frame, so one press does not act twice.
    if (!keyPlay.Step(touchPlay.isBlockTouched)) backKey.Step();
    if (eng::Input::touchCount() == 0) {
        touchPlay.Lifted();
        return;
    }
    if (eng::Camera* camera = cameraMain ? cameraMain : eng::Camera::main()) touchPlay.Step(*camera);
    HandleDeveloperKeys();
}

void Manager::OnApplicationPause(bool paused) {
    if (instance.Get() != this) return;
    GameReplay::Paused(paused);
    if (AdsController* ads = AdsController::instance.Get()) ads->ApplicationPause(paused);
    if (paused)
        OnBackground();
    else
        OnForeground();
}

void Manager::OnBackground() {
    // The save comes before the carried pieces are put back, and is skipped once the game is over,
    // so a finished game is not written again.
    if (!Data::isGameOver) SaveGameData();
    keyPlay.PutBack();
    touchPlay.PutBack();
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

void Manager::ConnectKeys() {
    const eng::Weak<Manager> self = WeakSelf<Manager>();
    KeyPlay::Table keys;
    keys.pieces = [self] {
        Manager* m = self.Get();
        return m ? m->LiveBlocks() : std::vector<Block*>{};
    };
    keys.drop = [self](int slot, int i, int j) {
        Manager* m = self.Get();
        return m && m->DropPiece(slot, i, j);
    };
    keys.pickedUp = [self] {
        Manager* m = self.Get();
        if (m && Data::countHelp <= 3) m->SetGuilHand(false);
    };
    keyPlay.Connect(std::move(keys));
    TouchPlay::Table finger;
    // The finger takes over from the keys, so that one piece is not carried while another is
    // dragged.
    finger.takeBoard = [self] {
        if (Manager* m = self.Get()) m->keyPlay.PutBack();
    };
    finger.pickedUp = [self] {
        Manager* m = self.Get();
        if (m && Data::countHelp <= 3) m->SetGuilHand(false);
    };
    finger.release = [self](Block& piece) {
        if (Manager* m = self.Get()) m->ReleasePiece(piece);
    };
    touchPlay.Connect(std::move(finger));
    backKey.onContinueDeclined = [self] {
        if (Manager* m = self.Get()) m->OnContinueDeclined();
    };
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

bool Manager::IsAdShown() {
    return eng::HouseAds::Shown() != eng::ShownAd::None;
}

// The sum is made in long long before it is clamped: 2147483640 + 10 gives 2147483650, which is
// cut to 2147483647; a negative sum ends at 0.
void Manager::SetScore(int points) {
    // A restored score near the limit stays at the limit instead of wrapping to a negative one.
    score = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(score) + points, 0, std::numeric_limits<int>::max()));
    ReplayRecorder::SetScore(score);
    GamePlayUI* ui = GamePlayUI::instance.Get();
    if (ui) ui->SetScore(score);
    // Reaching the best exactly is not a new record; the score must pass it.
    if (score <= bestScore) return;
    // Runs once a game, when the best is first passed, so later points do not mark a high score
    // already viewed as unviewed again.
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

// ---- a replay being played: its first stretch after the opening, its decisions each tick ----

void Manager::PlayReplayTick() {
    if (ReplayPlayer::WaitsForFirstStart()) {
        StartFirstStretch();
        return;
    }
    TakeDueDecisions(false);
}

// Called every tick while the replay waits for its first start, so an unmet condition just means
// another try at the next tick.
void Manager::StartFirstStretch() {
    // Once the opening has dealt its tray and nothing covers the board.
    if (!isGameLoaded || Data::isPauseGame || Data::idPopup != DialogId::NONE || LiveBlocks().size() < 3)
        return;
    if (ReplayPlayer::FirstStart() == Replay::Start::PLAY_AGAIN) {
        // As the game-over screen leaves it: an empty tray, play resumed, then play again.
        ResetBlock();
        // Stands in for the finished game that play again follows; RePlayButton clears it.
        Data::isGameOver = true;
        RePlayButton();
        return;
    }
    const Replay::Segment& first = ReplayPlayer::Current().segments.front();
    // One jewel gives EatCells in ResetButton something to clear, so the replay waits
    // RESET_CLEAR_DELAY as the recorded restart with a filled board did.
    if ((first.startFlags & Replay::BOARD_HAD_CELLS) != 0)
        if (Cells* cells = Cells::instance.Get()) cells->SetActiveCell(true, 0, CellStatus::JEWEL, 0, 0);
    ResetButton();
}

void Manager::TakeDueDecisions(bool betweenFrames) {
    Manager* m = instance.Get();
    if (!m) return;
    // Due decisions are applied in order; the first one refused drops the rest of this batch,
    // since they were made on the board it would have left.
    for (const Replay::Event& e : ReplayPlayer::Due(betweenFrames))
        if (!m->ApplyReplayEvent(e)) return;
}

bool Manager::ApplyReplayEvent(const Replay::Event& e) {
    GameReplay::Table table;
    table.slotHolds = [this](int slot) { return TrayPieceAt(slot) != nullptr; };
    table.drop = [this](int slot, int i, int j) { return DropPiece(slot, i, j); };
    return GameReplay::Apply(e, table);
}

// ---- restarts ----

void Manager::RePlayButton() {
    // The seed is set before the stretch begins and before a piece is drawn, so the daily game's
    // draws start from it.
    DailyGame::SeedNewGame();
    BeginStretch(Replay::Start::PLAY_AGAIN);
    if (Cells* cells = Cells::instance.Get()) cells->ResetCells();
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    Data::isPauseGame = false;
    Data::isGameOver = false;
    items.countStep = 0;
    ResetStart();
    // The daily game never asks: the prompt's draw would give players of the same day different
    // pieces.
    if (!DailyGame::Active() && Data::ALLOW_RATE && eng::Random::Range(0, 100) < RATE_CHANCE)
        if (Rate* rate = Rate::instance.Get()) rate->SetActive(true);
}

// Unlike ResetGame, this zeroes the score before the pieces are dealt. SpawBlock passes the
// current score to the draw, so the new tray is drawn at 0.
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
    if (Data::HasClock()) Countdown::Start(TIME_GAME);
}

void Manager::ResetButton() {
    // Stays set through the clearing effect; ContinueReset clears it.
    Data::isPlayEffect = true;
    Data::isPauseGame = false;
    Data::isGameOver = false;
    isSaveMe = false;
    // The stored recording and saves are dropped before the new game is set up, so what is stored
    // afterwards belongs to the new one.
    ReplayRecorder::DropStored();
    SavedGame::Delete(Data::KEY_GAME_DATA);
    DailyGame::DropSave();
    Cells* cells = Cells::instance.Get();
    // EatCells tells whether there was anything to clear; an empty board restarts at once, a
    // filled one after RESET_CLEAR_DELAY.
    const bool hadCells = cells && cells->EatCells();
    ResetGame(!hadCells);
    if (cells) cells->ResetUnique();
}

void Manager::ResetGame(bool isNow) {
    DailyGame::SeedNewGame();
    BeginStretch(Replay::Start::RESTART, !isNow);
    // Drawn before the score is reset: the abandoned game's score and piece-3 rule apply.
    ResetBlock();
    SpawBlock(3);
    isEndingDecided = false;
    score = 0;
    tray.isAllowHaveBlock3 = true;
    tray.isHaveBlock3 = false;
    items.countStep = 0;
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
        // Looked up only now, because callbacks run by CompleteAll could have removed the
        // controller.
        if (Manager* m = self.Get()) m->ContinueReset();
    }).SetOwner(Life());
}

// Second half of a restart: releases play, tests the new tray against the cleared board, then lets
// the reset effect cross the board before cells and pieces come in.
void Manager::ContinueReset() {
    Data::isPlayEffect = false;
    Data::idPopup = DialogId::NONE;
    CheckAbilitiContinue();
    if (Cells* cells = Cells::instance.Get()) cells->ResetEffect();
    eng::Weak<Manager> self = WeakSelf<Manager>();
    // One DISTANCE_EFFECT step for each row after the first, so a side of 10 would wait 9 steps.
    eng::Anim::DelayedCall((Data::MATRIX_N - 1) * Data::DISTANCE_EFFECT, [self] {
        Manager* m = self.Get();
        if (!m) return;
        if (Cells* cells = Cells::instance.Get()) cells->EffectIn();
        m->BlocksIn();
    }).SetOwner(Life());
    if (Data::HasClock()) Countdown::Start(TIME_GAME);
}

int Manager::StoredBest() {
    // Without a stored value the best is 0, so the first points of a new player already count as a
    // high score.
    return Utilities::PlayerPrefs::GetInt(Data::KEY_BEST_SCORE, 0);
}

// ---- seams ----

void Manager::OpenTip() {
    if (TipController* tip = TipController::instance.Get()) tip->SetActive(true);
}

void Manager::ReportBestScore() {
    if (DataServer* server = DataServer::instance.Get())
        server->Request(DataServer::ACTION_SEND_SCORE, false);
}
