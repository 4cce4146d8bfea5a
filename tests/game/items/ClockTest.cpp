/*
 * Drives the countdown of the timed board and checks what it shows, plays and adds, and how it
 * ends the game. A restarted clock waits two seconds for its first tick and one second for each
 * later one, and the jewels that carry time lose a second on the same ticks. Time gained travels
 * as a label and changes the remaining seconds only when that label lands. Tests that measure a
 * gain pause the clock first, so that no tick mixes into the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/items/ItemsFixture.h"
#include "scenes/UIKit.h"
#include "screens/Setting.h"

namespace {

constexpr int TIMED_BOARD = 9;

// The clock restarted at `seconds`, its first tick 2 s away.
void Restart(ItemsFixture& f, float seconds) {
    // Sounds played before or by the restart are cleared afterwards, so later sound checks hear
    // the ticks alone.
    f.clock().SetActive(true, seconds);
    eng::AudioDevice::ClearPlayed();
}

// Just past the tick `n` ticks from a (re)start: 2 s, then 1 s each.
void RunTicks(ItemsFixture& f, int n) {
    // One tick is 2.02 s and three are 4.02 s. The 0.02 s margin carries over: later waits in a
    // test start that far past a tick. The count holds only when called straight after a restart.
    f.host.RunFor(TimeCount::FIRST_TICK + TimeCount::TICK * static_cast<float>(n - 1) + 0.02f);
}

std::string Display(const ItemsFixture& f) {
    return f.clock().txtTime->text();
}

TEST(Clock, ANewTimedGameShows120WithAFullBarAndTicksFirstAfterTwoSeconds) {
    ItemsFixture f(TIMED_BOARD);
    EXPECT_TRUE(f.clock().frame->activeSelf());
    Restart(f, 120);
    EXPECT_EQ(Display(f), "120");
    EXPECT_FLOAT_EQ(f.clock().sprRender->size.x, 2.52f);
    EXPECT_FLOAT_EQ(f.clock().sprRender->size.y, 0.32f);
    // 1.95 s and 0.07 s add up to 2.02 s, which brackets the first tick.
    f.host.RunFor(1.95f);
    EXPECT_EQ(Display(f), "120");
    f.host.RunFor(0.07f);
    EXPECT_EQ(Display(f), "119");
    // The bar's width is proportional to the time left out of 120 s: at 119 it is about 2.499 of
    // the full 2.52.
    EXPECT_FLOAT_EQ(f.clock().sprRender->size.x, 2.52f * 119 / 120);
    EXPECT_FLOAT_EQ(f.VolumeOf("ReliveCountdown"), 0.3f);
}

TEST(Clock, OtherBoardsHaveNoClockAndNoAddTimeJewels) {
    for (int type : {8, 10, 11}) {
        ItemsFixture f(type);
        EXPECT_FALSE(f.clock().frame->activeSelf()) << type;
        for (int k = 0; k < 40; ++k) f.manager().CreateAddTime();
        EXPECT_TRUE(f.jewels().Jewels().empty()) << type;
    }
}

TEST(Clock, TheSettingsDialogStopsTheClockAndItTicksTwoSecondsAfterItCloses) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 100);
    // Three quarters of the first wait are used up before the dialog opens. If closing it resumed
    // the remaining 0.5 s instead of starting a new 2 s wait, the check at 1.95 s would already
    // read 99.
    f.host.RunFor(1.5f);
    Setting::instance->SetActive(true);
    f.host.RunFor(5);
    EXPECT_EQ(Display(f), "100");
    EXPECT_FALSE(f.clock().IsRunning());
    Setting::instance->SetActive(false);
    f.host.RunFor(1.95f);
    EXPECT_EQ(Display(f), "100");
    f.host.RunFor(0.07f);
    EXPECT_EQ(Display(f), "99");
}

struct SoundCase {
    float from;
    std::vector<std::string> expected;  // sounds of the next ticks, "" for a silent one
};

class ClockSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(ClockSound, TheLastTenSecondsTickEverySecondAndLouderEveryFourth) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, GetParam().from);
    // Leaves the clock at 12, just past the tick, so each one-second run in the loop holds exactly
    // one tick.
    RunTicks(f, 1);
    std::vector<std::string> heard;
    for (size_t k = 0; k < GetParam().expected.size(); ++k) {
        auto played = ItemsFixture::Sounds();
        // The last sound of the tick is the one compared; an empty string marks a tick that played
        // nothing.
        heard.push_back(played.empty() ? "" : played.back());
        eng::AudioDevice::ClearPlayed();
        f.host.RunFor(TimeCount::TICK);
    }
    EXPECT_EQ(heard, GetParam().expected);
}

// Starting from 13, the thirteen entries belong to the displays 12 down to 0. "Countdown" falls on
// 10, 6 and 2, with "LowTick" on the other values below 10.
INSTANTIATE_TEST_SUITE_P(Items, ClockSound,
                         ::testing::Values(SoundCase{
                             13,
                             {"ReliveCountdown", "ReliveCountdown", "Countdown", "LowTick", "LowTick",
                              "LowTick", "Countdown", "LowTick", "LowTick", "LowTick", "Countdown", "LowTick",
                              "LowTick"}}));

TEST(AddTime, AJewelLosesASecondPerTickAndTurnsPlainWhenItRunsOut) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 100);
    // The jewel that expires is placed before the one that survives. If its removal shifted the
    // list while the tick was still walking it, the second would be skipped and still show 7.
    TimeAdd* first = f.PlaceJewel(5, 5, 1);
    TimeAdd* second = f.PlaceJewel(6, 6, 7);
    EXPECT_EQ(f.cell(5, 5).status, 5);
    EXPECT_FLOAT_EQ(f.cell(5, 5).sprFront->color().a, 200.0f / 255.0f);
    RunTicks(f, 1);
    // The first expired on this tick; the second was still counted.
    EXPECT_EQ(second->Count(), 6);
    EXPECT_EQ(second->txtCount->text(), "6");
    EXPECT_EQ(f.cell(5, 5).status, 1);
    EXPECT_FLOAT_EQ(f.cell(5, 5).sprFront->color().a, 1.0f);
    EXPECT_EQ(f.Count("appear"), 1);
    // The expired jewel's cell turns plain on the tick itself, but the list is checked only after
    // another frame.
    f.host.Frame();
    ASSERT_EQ(f.jewels().Jewels().size(), 1u);
    EXPECT_EQ(f.jewels().Jewels()[0], second);
    (void)first;
}

TEST(AddTime, ALineThroughAJewelSendsItToTheClockWhichGainsWhatItShowedUpTo120) {
    struct Case {
        float clockAt;
        float expected;
    };
    // 60 + 4 gives 64, while 118 + 4 would give 122 and is held at 120.
    for (Case c : {Case{60, 64}, Case{118, 120}}) {
        ItemsFixture f(TIMED_BOARD);
        Restart(f, c.clockAt);
        f.FillRow(0, {0});
        TimeAdd* jewel = f.PlaceJewel(0, 3, 4);
        f.clock().PauseTime(true);  // no tick in between
        f.DropSingle(0, 0);
        EXPECT_TRUE(jewel->IsEat());
        // The wave (0.3 s), the hop (0.5 s), 0.2 s, then 0.1 s per unit of the way.
        f.host.RunFor(1.0f);
        EXPECT_FLOAT_EQ(f.clock().countTimeLeft, c.clockAt);
        f.host.RunFor(2.0f);
        EXPECT_FLOAT_EQ(f.clock().countTimeLeft, c.expected) << c.clockAt;
        EXPECT_EQ(f.Count("appear"), 1);
        EXPECT_TRUE(f.jewels().Jewels().empty());
    }
}

TEST(AddTime, AFlightOverAJewelRemovesItAtOnceWithoutAddingTime) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 50);
    f.clock().PauseTime(true);
    f.FillAll();
    f.PlaceJewel(3, 6, 8);
    // The rocket shares row 3 with the jewel, so its flight passes over it.
    f.PlaceRocket(3, 2);
    f.board().EatCells(3, 2);
    f.RunUntilLanded();
    EXPECT_EQ(f.Count("appear"), 1);
    // As long as the whole trip takes in the line test, so a gain wrongly sent on its way would
    // have landed by now.
    f.host.RunFor(3.0f);
    EXPECT_FLOAT_EQ(f.clock().countTimeLeft, 50);
    EXPECT_TRUE(f.jewels().Jewels().empty());
}

TEST(Clock, TheGameEndsOneTickAfterTheDisplayShowsZeroAndTheEndStartsASecondLater) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 1);
    RunTicks(f, 1);
    EXPECT_EQ(Display(f), "0");
    EXPECT_FALSE(Data::isPauseGame);
    // Showing 0 does not end the game; the next tick does. That leaves one more second in which a
    // bonus can still land.
    f.host.RunFor(TimeCount::TICK);
    EXPECT_TRUE(Data::isPauseGame);
    EXPECT_TRUE(f.manager().spriteEnd->gameObject()->activeSelf());
    EXPECT_EQ(f.manager().spriteEnd->sprite(), f.res().endsName[1]);
    EXPECT_FALSE(Data::isGameOver);
    // The end tick was 0.02 s ago, so these two waits look at 0.97 s and 1.07 s after it, either
    // side of the one-second delay.
    f.host.RunFor(0.95f);
    EXPECT_EQ(f.Count("over"), 0);
    f.host.RunFor(0.1f);
    EXPECT_EQ(f.Count("over"), 1);
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_FALSE(f.clock().IsRunning());
}

TEST(Clock, ABonusLandingWithinTheLastSecondKeepsTheGameGoing) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 1);
    RunTicks(f, 1);
    ASSERT_EQ(Display(f), "0");
    // The label must land before the next tick, about 0.98 s away, or that tick would end the game
    // at 0.
    f.clock().AddTime(5);
    f.host.RunFor(TimeCount::BONUS_TIME + 0.05f);
    EXPECT_EQ(Display(f), "5");
    f.host.RunFor(TimeCount::TICK);
    EXPECT_EQ(Display(f), "4");
    EXPECT_FALSE(Data::isPauseGame);
    EXPECT_FALSE(f.manager().spriteEnd->gameObject()->activeSelf());
}

TEST(Clock, ABonusStillRisingWhenTheGameEndsAddsNothing) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 30);
    f.clock().PauseTime(true);
    f.clock().AddTime(6);
    f.manager().SetTxtEnd(true, false);
    // Ends the game while the label is still under way; its 6 seconds must reach neither the
    // stored time nor the display.
    f.manager().GameOverFunction();
    f.host.RunFor(TimeCount::BONUS_TIME + 0.1f);
    EXPECT_FLOAT_EQ(f.clock().countTimeLeft, 30);
    EXPECT_EQ(Display(f), "30");
}

// ---- what the player sees of the clock ----

// The bonus label on its way to the clock, if one is.
eng::TextMesh* BonusLabel(const ItemsFixture& f) {
    // The label is looked up by name under the clock's frame, so null means that no bonus is on
    // its way.
    eng::Transform* label = f.clock().frame->transform()->Find("AddTime");
    return label ? label->gameObject()->GetComponent<eng::TextMesh>() : nullptr;
}

float NumberScale(const ItemsFixture& f) {
    return f.clock().txtTime->transform()->localScale().x;
}

bool Reddish(eng::Color c) {
    // Bounds instead of one exact shade; white fails because its green and blue are 1.
    return c.r > 0.9f && c.g < 0.5f && c.b < 0.5f;
}

TEST(ClockBonus, ShowsAsAGainOfSecondsThatFliesIntoTheNumberWhichSwellsAndTakesItsColour) {
    ItemsFixture f(TIMED_BOARD);
    Restart(f, 50);
    f.clock().PauseTime(true);
    const eng::Vector3 number = f.clock().txtTime->transform()->localPosition();
    f.clock().AddTime(6);
    eng::TextMesh* label = BonusLabel(f);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "+6 s");
    // Kept now because the label is gone by the time the number is compared with it.
    const eng::Color gain = label->color();
    f.host.RunFor(TimeCount::BONUS_TIME / 2);
    // Half way it rises over the frame.
    EXPECT_GT(label->transform()->localPosition().y, TimeCount::BONUS_TOP_Y - 0.1f);
    f.host.RunFor(TimeCount::BONUS_TIME / 2 - 0.04f);
    ASSERT_EQ(BonusLabel(f), label);
    // Just before it lands it has come most of the way to the number.
    EXPECT_LT((label->transform()->localPosition() - number).Length(),
              0.2f * (TimeCount::BONUS_START - number).Length());
    EXPECT_EQ(Display(f), "50");

    // Moves from 0.04 s before the landing to 0.02 s after it, early enough to catch the swollen
    // number.
    f.host.RunFor(0.06f);
    EXPECT_EQ(BonusLabel(f), nullptr);
    EXPECT_EQ(Display(f), "56");
    EXPECT_EQ(f.clock().txtTime->color(), gain);
    EXPECT_GT(NumberScale(f), 1.2f);
    f.host.RunFor(TimeCount::GAIN_FLASH_TIME);
    EXPECT_EQ(f.clock().txtTime->color(), eng::Color::White());
    EXPECT_FLOAT_EQ(NumberScale(f), 1.0f);
}

TEST(ClockWarning, TheLastTenSecondsTurnTheBarAndTheNumberRedAndBeatUntilABonusLiftsThemAbove) {
    ItemsFixture f(TIMED_BOARD);
    const eng::Sprite* calmBar = UIKit::Sprite("time_bar");
    const eng::Sprite* lowBar = UIKit::Sprite("time_bar_low");
    // Without this check, a missing sprite would compare equal to a bar that has no sprite at all.
    ASSERT_NE(lowBar, nullptr);
    Restart(f, 12);
    RunTicks(f, 1);
    ASSERT_EQ(Display(f), "11");
    EXPECT_EQ(f.clock().sprRender->sprite(), calmBar);
    EXPECT_EQ(f.clock().txtTime->color(), eng::Color::White());
    EXPECT_FLOAT_EQ(NumberScale(f), 1.0f);
    // Takes back the 0.02 s margin and stops half a beat after the tick to 10, where the number is
    // enlarged.
    f.host.RunFor(TimeCount::TICK - 0.02f + TimeCount::BEAT_TIME / 2);
    ASSERT_EQ(Display(f), "10");
    EXPECT_EQ(f.clock().sprRender->sprite(), lowBar);
    EXPECT_TRUE(Reddish(f.clock().txtTime->color()));
    EXPECT_GT(NumberScale(f), 1.1f);
    f.host.RunFor(TimeCount::BEAT_TIME * 2);
    EXPECT_FLOAT_EQ(NumberScale(f), 1.0f);
    // The bar keeps its width rule.
    EXPECT_FLOAT_EQ(f.clock().sprRender->size.x, 2.52f * 10 / 120);

    f.clock().PauseTime(true);
    // 10 + 4 is 14, above the ten-second limit, so the red bar and number must go back to normal.
    f.clock().AddTime(4);
    f.host.RunFor(TimeCount::BONUS_TIME + TimeCount::GAIN_FLASH_TIME + 0.1f);
    ASSERT_EQ(Display(f), "14");
    EXPECT_EQ(f.clock().sprRender->sprite(), calmBar);
    EXPECT_EQ(f.clock().txtTime->color(), eng::Color::White());
}

TEST(Clock, TheTimedGameAfterTheLastTutorialBoardStartsWithAFullClock) {
    ItemsFixture f(TIMED_BOARD);
    // Switched off first, so a running clock at the end can only come from the drop that finishes
    // the tutorial.
    f.clock().SetActive(false, 0);
    Data::countHelp = 3;
    f.DropSingle(4, 4);
    EXPECT_EQ(Data::countHelp, 4);
    EXPECT_TRUE(f.clock().frame->activeSelf());
    EXPECT_TRUE(f.clock().IsRunning());
    EXPECT_FLOAT_EQ(f.clock().countTimeLeft, 120);
}

}  // namespace
