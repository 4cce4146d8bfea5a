// The end of a game: the caption, the ending that the first cause owns, the board leaving,
// the game-over screen or an interstitial, and the continue offer with its rewarded video; the
// test after each drop whether any piece still fits.
#include "audio/SoundManager.h"
#include "board/Cells.h"
#include "board/MyResources.h"
#include "board/PoolsCellShadown.h"
#include "config/Data.h"
#include "daily/DailyGame.h"
#include "effects/PoolCrack.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
#include "game/Narration.h"
#include "game/SavedGame.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "pieces/Block.h"
#include "platform/AdsController.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "screens/GameOver.h"
#include "screens/HighScore.h"
#include "screens/SaveMe.h"

// Carries a game from its last drop to the result screen through a chain of delayed steps.
// CheckAbilitiContinue finds that nothing fits, then opens the continue offer or goes on to
// GameOverFunction; CheckEndVideo later turns the offer into resumed play or an ending.
// BeginGameOver freezes play, MoveOut slides the board and tray away, and FinishGameOver shows an
// ad or the screen. isEndingDecided keeps a second cause from claiming the ending, while
// isEndingUnderWay stays up until the slide is over.
void Manager::SetTxtEnd(bool isActive, bool isNoMove) {
    if (!spriteEnd) return;
    if (!isActive) {
        PulseCaption(true);
        return;
    }
    // The caption says what ended the game: no move left, the clock or a bomb.
    const int caption = (isNoMove || !(Data::HasClock() || Data::HasBombs())) ? 0 : Data::HasClock() ? 1 : 2;
    // Index 0 also serves a game with neither clock nor bombs. In a game with both, the clock
    // comes first and gives 1.
    if (MyResources* res = MyResources::instance.Get()) spriteEnd->SetSprite(res->endsName[caption]);
    spriteEnd->gameObject()->SetActive(true);
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(CAPTION_PULSE_DELAY, [self] {
        if (Manager* m = self.Get()) m->PulseCaption(false);
    }).SetOwner(Life());
}

// Two yoyo loops grow the caption and bring it back to its own scale, so hiding waits for the
// whole pulse. The callback holds the caption weakly because the object may be gone by then.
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

// Raises both flags itself, so a caller need not have gone through DecideEnding. Only this ending
// lets an interstitial in and reports the best score; the one after a declined continue does
// neither.
void Manager::GameOverFunction() {
    isEndingDecided = true;
    isEndingUnderWay = true;
    BeginGameOver();
    ScheduleGameOverExit(true);
    ReportBestScore();
}

// isEndingDecided is still up from the test that led to the offer, and CheckEndVideo raises
// isEndingUnderWay before starting this, so neither is set here.
eng::Routine Manager::GameOverFunctionSaveMe() {
    co_await eng::WaitForSeconds{SAVE_ME_END_DELAY};
    BeginGameOver();
    ScheduleGameOverExit(false);
}

void Manager::BeginGameOver() {
    DailyGame::Finished(score);
    if (Data::HasClock()) Countdown::Pause();
    SoundManager::PlaySound("over", 0.6f);
    // From here HandleTouch starts no new drag, and a piece already held goes back at its next
    // move.
    Data::isPauseGame = true;
    Data::isGameOver = true;
    if (GameOver* screen = GameOver::instance.Get()) screen->ResetScore();
    Narration::Say(Narration::GameOver(score, bestScore));
    StoreBestAndDropSavedGame();
    if (Cells* cells = Cells::instance.Get()) cells->GameOverEffect();
    if (PoolsRocket* rockets = PoolsRocket::instance.Get()) rockets->PoolObject();
    if (PoolCrack* cracks = PoolCrack::instance.Get()) cracks->PoolObject();
    if (PoolsBomb* bombs = PoolsBomb::instance.Get()) bombs->PoolObject();
    if (PoolAddTime* jewels = PoolAddTime::instance.Get()) jewels->PoolObject();
    if (PoolsCellShadown* shadows = PoolsCellShadown::instance.Get()) shadows->PoolObject();
}

// The first cause gets true and owns the ending; a later one gets false and must leave it alone.
// The flag goes up before the store, and only a finished reward video lowers it again in
// CheckEndVideo.
bool Manager::DecideEnding() {
    if (isEndingDecided) return false;
    isEndingDecided = true;
    // Closed before the ending has run, the next start is a new game with this best.
    StoreBestAndDropSavedGame();
    return true;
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
    // Exactly one of the two branches calls done, after the same SLIDE_TIME, so the ending also
    // finishes when there is no tray to slide.
    if (tray.bot)
        eng::Anim::MoveY(tray.bot, BOT_OUT_Y, SLIDE_TIME).SetEase(eng::Ease::InBack).OnComplete(done);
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
        // An ending that allows an ad but shows none raises this flag, so a later one can show an
        // ad if one is loaded then.
        Data::isShowInterstitial = true;
    }
    OpenGameOverScreen();
}

void Manager::OpenGameOverScreen() {
    GameReplay::Ended(score);
    Data::idPopup = DialogId::GAME_OVER;
    if (GameOver* screen = GameOver::instance.Get()) screen->SetActive(true, isHighScore);
    EffectScore();
}

// Two or more fitting pieces need no action, and a single one gets its place marked. With none, a
// score of 1 or more ends the game, while a score of 0 deals three new pieces, so nobody loses
// before scoring.
void Manager::CheckAbilitiContinue() {
    if (isEndingDecided) return;
    const Tray::Fitting fit = tray.CountFitting();
    if (fit.count >= 2) return;
    if (fit.count == 1) {
        Tray::MarkOnlyCell(*fit.last);
        return;
    }
    if (score >= 1) {
        // Decided before the offer is made, so a bomb that runs out meanwhile cannot start an
        // ending of its own.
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
    for (Block* block : LiveBlocks()) Tray::Fits(*block);
    // Pieces wait off screen until they slide in; on the paths that slide them in later
    // anyway this only starts them sooner.
    BlocksIn();
}

bool Manager::CanOfferSaveMe() const {
    // A replay answers from the recording and not from the ad state, which may differ now;
    // otherwise it could branch away from the recorded game. isSaveMe bars a second offer in both
    // cases.
    if (ReplayPlayer::Active()) return ReplayPlayer::OfferMade() && !isSaveMe;
    AdsController* ads = AdsController::instance.Get();
    const bool offer = !isSaveMe && ads && ads->IsLoadedReward();
    // A refusal is recorded too, as 0, so the replay knows the outcome of each live test.
    ReplayRecorder::Record(Replay::Kind::OFFER, offer ? 1 : 0);
    return offer;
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
        // Both flags must fall before play resumes: while isEndingDecided is up,
        // CheckAbilitiContinue and CheckBomb return at once and the game could not end again.
        Data::isGameOver = false;
        isEndingDecided = false;
        SaveMeEat();
        Data::isFinishVideoReward = false;
    } else {
        isEndingUnderWay = true;
        // Both routines start together and each waits its own delay, so the caption does not hold
        // up the game over.
        StartCoroutine(SetTxtEndSaveMe(true, true));
        StartCoroutine(GameOverFunctionSaveMe());
    }
    Data::isViewVideo = false;
}

void Manager::SaveMeEat() {
    // The upper bound is left out of the draw, so each coordinate runs from 0 to range - 1 and a
    // square of side SAVE_ME_AREA starting there stays on the board.
    const int range = Data::MATRIX_N - SAVE_ME_AREA;
    const int xRandom = eng::Random::Range(0, range);
    const int yRandom = eng::Random::Range(0, range);
    if (Cells* cells = Cells::instance.Get()) StartCoroutine(cells->EatCellsSaveMe(xRandom, yRandom));
}
