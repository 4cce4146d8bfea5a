// What the lower folders report, and how the controller answers: the board's completed lines
// and cleared area, the clock's ticks and its running out, the rockets' landing and a higher
// best from the server. None of them calls the controller; it subscribes here when it starts.
#include "board/Cells.h"
#include "config/Data.h"
#include "engine/tween/Anim.h"
#include "game/Manager.h"
#include "items/PoolsRocket.h"
#include "items/TimeCount.h"
#include "leaderboard/DataServer.h"
#include "screens/ScoreAndEffect.h"

namespace {

// The points label stands in front of the board.
constexpr float LABEL_Z = -3.0f;

}  // namespace

void Manager::Subscribe() {
    eng::Weak<Manager> self = WeakSelf<Manager>();
    auto call = [self](auto answer) {
        return [self, answer](auto... report) {
            if (Manager* m = self.Get()) (m->*answer)(report...);
        };
    };
    if (Cells* cells = Cells::instance.Get()) {
        cells->onLinesCompleted = call(&Manager::OnLinesCompleted);
        cells->onAreaCleared = call(&Manager::CheckAbilitiContinue);
    }
    if (TimeCount* clock = TimeCount::instance.Get()) {
        clock->onTick = call(&Manager::OnClockTick);
        clock->onTimeUp = call(&Manager::OnTimeUp);
    }
    if (PoolsRocket* rockets = PoolsRocket::instance.Get())
        rockets->onLanded = call(&Manager::OnFlightsLanded);
    if (DataServer* server = DataServer::instance.Get())
        server->onBestScoreRaised = call(&Manager::SynchronizedBestScore);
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
