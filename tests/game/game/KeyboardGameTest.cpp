/*
 * Plays complete games by keyboard alone and by gamepad alone, on four game types, from the first
 * piece to the restart. A Way holds the inputs of one device, Step sends one of them and lets the
 * game react, and FocusOn walks the focus through a dialog. WholeGame chooses and drops pieces
 * until the game is over, then answers the dialogs in the order they lie on top of each other: the
 * celebration first, then the game-over screen with its button to play again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "config/DialogId.h"
#include "config/GameType.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Selectable.h"
#include "game/scenes/GamePlayFixture.h"
#include "support/SettingScope.h"

namespace {

using eng::KeyCode;
using eng::PadButton;

// One way of playing without a pointer: how a piece is chosen, dropped, and a dialog answered.
struct Way {
    const char* name;
    // One input can serve two of these: Tab both chooses a piece and moves the focus, and A both
    // drops and confirms. Which one happens depends on whether a dialog is open.
    std::function<void(eng::HeadlessHost&)> choose, drop, back, next, confirm;
};

// The tests pick an entry by its position: 0 is the keyboard, 1 the gamepad.
const Way WAYS[] = {
    {"keyboard", [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Tab); },
     [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Return); },
     [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Escape); },
     [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Tab); },
     [](eng::HeadlessHost& h) { h.QueueKey(KeyCode::Space); }},
    {"gamepad", [](eng::HeadlessHost& h) { h.QueueButton(PadButton::RightShoulder); },
     [](eng::HeadlessHost& h) { h.QueueButton(PadButton::A); },
     [](eng::HeadlessHost& h) { h.QueueButton(PadButton::B); },
     [](eng::HeadlessHost& h) { h.QueueButton(PadButton::RightShoulder); },
     [](eng::HeadlessHost& h) { h.QueueButton(PadButton::A); }},
};

void Step(GamePlayFixture& f, const std::function<void(eng::HeadlessHost&)>& input, float after = 0.2f) {
    input(f.host);
    f.host.Frame(GamePlayDriver::FRAME);
    f.host.RunFor(after);
}

// The focus goes round the open dialog until it stands on the named button.
bool FocusOn(GamePlayFixture& f, const Way& way, const std::string& name) {
    // Looks before it moves, so a button that already has the focus needs no input. The limit of
    // 12 ends the search when the name is not in the dialog.
    for (int k = 0; k < 12; ++k) {
        if (eng::Selectable* s = eng::FocusNavigator::Focused(); s && s->gameObject()->name == name)
            return true;
        Step(f, way.next, 0.05f);
    }
    return false;
}

constexpr float HIGH_SCORE_WAIT = 3;

class WholeGame : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WholeGame, IsPlayedToItsEndAndAgainWithoutATouch) {
    const auto [type, wayIndex] = GetParam();
    const Way& way = WAYS[wayIndex];
    // Headless, an interstitial has no window to draw its close button in.
    SettingScope noAds("ads_enabled", "false", "true");
    GamePlayFixture f(type);
    f.OpenTray();
    int drops = 0;
    // The limit turns a game that gets stuck into a failed check below instead of an endless loop.
    for (int k = 0; k < 2000 && !Data::isGameOver; ++k) {
        // An open tip would take the inputs meant for the tray, so it is closed before play goes
        // on.
        if (Data::idPopup == DialogId::TIP) {
            Step(f, way.back, 0.5f);
            continue;
        }
        const int before = f.manager().items.countStep;
        const int scoreBefore = f.manager().score;
        Step(f, way.choose, 0.05f);
        Step(f, way.drop);
        // Not every attempt places a piece, so a drop counts only if the score rose or the step
        // counter changed.
        if (f.manager().score > scoreBefore || f.manager().items.countStep != before) ++drops;
    }
    ASSERT_TRUE(Data::isGameOver) << way.name << " on type " << type;
    EXPECT_GT(drops, 5) << way.name << " on type " << type;
    EXPECT_GT(f.manager().score, 0);
    f.host.RunFor(Manager::GAME_OVER_EXIT_DELAY + 2);
    if (Data::idPopup == DialogId::CONTINUE_OFFER) {
        Step(f, way.back, 0.5f);  // no thanks
        f.host.RunFor(Manager::GAME_OVER_EXIT_DELAY + 2);
    }
    // A first game's score is a new best: its celebration opens over the screen.
    f.host.RunFor(HIGH_SCORE_WAIT);
    ASSERT_EQ(Data::idPopup, DialogId::HIGH_SCORE) << way.name << " on type " << type;
    Step(f, way.back, 1);
    ASSERT_EQ(Data::idPopup, DialogId::GAME_OVER) << way.name << " on type " << type;
    ASSERT_TRUE(FocusOn(f, way, "ButtonResume")) << way.name;
    Step(f, way.confirm, Manager::RESTART_DELAY + Manager::BLOCKS_IN_TIME + 1);
    EXPECT_FALSE(Data::isGameOver) << way.name << ": play again";
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.tray().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeEveryWay, WholeGame,
                         ::testing::Combine(::testing::Values(GameType::PLAIN_8, GameType::TIMED,
                                                              GameType::PLAIN_10, GameType::BOMBS),
                                            ::testing::Values(0, 1)));

}  // namespace
