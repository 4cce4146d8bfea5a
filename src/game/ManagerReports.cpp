// What the lower folders report, and how the controller answers: the board's completed lines
// and cleared area, the clock's ticks and its running out, the rockets' landing, a higher best
// from the server, and what the player asks in the dialogs. None of them calls the controller;
// it subscribes here when it starts.
#include "board/Cells.h"
#include "config/Data.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
#include "game/Narration.h"
#include "items/PoolsRocket.h"
#include "items/TimeCount.h"
#include "leaderboard/DataServer.h"
#include "screens/GameOver.h"
#include "screens/SaveMe.h"
#include "screens/SceneFade.h"
#include "screens/ScoreAndEffect.h"
#include "screens/Setting.h"

namespace {

// The points label stands in front of the board.
constexpr float LABEL_Z = -3.0f;

// A report handed to the controller while it lives; nothing once it is gone.
template <class... Report>
std::function<void(Report...)> Answer(const eng::Weak<Manager>& self, void (Manager::*answer)(Report...)) {
    return [self, answer](Report... report) {
        if (Manager* m = self.Get()) (m->*answer)(report...);
    };
}

}  // namespace

void Manager::Subscribe() {
    const eng::Weak<Manager> self = WeakSelf<Manager>();
    if (Cells* cells = Cells::instance.Get()) {
        cells->onLinesCompleted = Answer(self, &Manager::OnLinesCompleted);
        cells->onAreaCleared = Answer(self, &Manager::CheckAbilitiContinue);
    }
    if (TimeCount* clock = TimeCount::instance.Get()) {
        clock->onTick = Answer(self, &Manager::OnClockTick);
        clock->onTimeUp = Answer(self, &Manager::OnTimeUp);
    }
    if (PoolsRocket* rockets = PoolsRocket::instance.Get())
        rockets->onLanded = Answer(self, &Manager::OnFlightsLanded);
    if (DataServer* server = DataServer::instance.Get())
        server->onBestScoreRaised = Answer(self, &Manager::SynchronizedBestScore);
    SubscribeDialogs(self);
}

void Manager::SubscribeDialogs(const eng::Weak<Manager>& self) {
    if (GameOver* screen = GameOver::instance.Get()) {
        screen->onPlayAgain = Answer(self, &Manager::RePlayButton);
        screen->onHome = Answer(self, &Manager::OnLeaveForMenu);
    }
    if (Setting* setting = Setting::instance.Get()) {
        setting->onRestart = Answer(self, &Manager::ResetButton);
        setting->onHome = Answer(self, &Manager::OnLeaveForMenu);
    }
    if (SaveMe* dialog = SaveMe::instance.Get())
        dialog->onDeclined = Answer(self, &Manager::OnContinueDeclined);
    SceneFade::SetControllerImage(blackOut);
}

void Manager::OnLeaveForMenu() {
    if (!Data::isGameOver) SaveGameData();
}

void Manager::OnContinueDeclined() {
    SetTxtEnd(true, true);
    GameOverFunction();
}

void Manager::OnLinesCompleted(const LineClear& lines) {
    Cells* cells = Cells::instance.Get();
    if (!cells) return;
    if (Data::countHelp >= 4) SetScore(cells->GetScore(lines.count));
    if (!lines.labelAt) return;
    PlaySkeletonGraphic(true);
    if (ScoreAndEffect* label = ScoreAndEffect::instance.Get())
        label->SetActive(lines.count, lines.idJewel, {lines.labelAt->x, lines.labelAt->y, LABEL_Z},
                         cells->GetScore(lines.count));
}

void Manager::OnClockTick() {
    if (Cells* cells = Cells::instance.Get()) cells->CheckAddTime();
    Narration::Say(Narration::SecondsLeft(Countdown::Left(), lastSecondSaid));
}

void Manager::OnTimeUp() {
    // Another ending got there first: it owns the rest.
    if (Data::isGameOver || !DecideEnding()) return;
    EndAfter(TimeCount::END_DELAY);
}

void Manager::OnFlightsLanded() {
    CheckAbilitiContinue();
    CheckBomb();
}

void Manager::EndAfter(float delay) {
    SetTxtEnd(true, false);
    Data::isPauseGame = true;
    eng::Weak<Manager> self = WeakSelf<Manager>();
    eng::Anim::DelayedCall(delay, [self] {
        if (Manager* m = self.Get()) m->GameOverFunction();
    }).SetOwner(Life());
}
