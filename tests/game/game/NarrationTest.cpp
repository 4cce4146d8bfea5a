/*
 * Checks the texts sent to the Announcer during play: the score after each drop, and the countdown
 * with the final result in a timed game. Announcer::Said() is a log that keeps growing, so a test
 * clears it first and then reads on from the position it has already checked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "config/GameType.h"
#include "engine/input/Input.h"
#include "engine/platform/Announcer.h"
#include "game/Narration.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

using eng::Announcer;

std::vector<std::string> SaidSince(size_t from) {
    const auto& said = Announcer::Said();
    // from is limited to the size of the log, so a position past its end gives an empty list, not
    // an invalid range.
    return {said.begin() + static_cast<long>(std::min(from, said.size())), said.end()};
}

void Press(GamePlayFixture& f, eng::KeyCode key) {
    f.host.QueueKey(key);
    f.host.Frame(GamePlayDriver::FRAME);
}

TEST(Narration, EachDropSaysTheScoreWithTheLinesItCleared) {
    GamePlayFixture f;
    f.OpenTray();
    f.SetTray({0, 4, 1}, 3);  // slot 0: "##", anchor on the left square
    // Fills the last row except columns 0 and 1, the gap that the two-square piece closes.
    for (int j = 2; j < Data::MATRIX_N; ++j) f.Fill(Data::MATRIX_N - 1, j);
    Announcer::Clear();
    Press(f, eng::KeyCode::Alpha1);  // starts on the top row's hole, which completes it
    Press(f, eng::KeyCode::Return);
    ASSERT_EQ(SaidSince(0).size(), 1u);
    EXPECT_EQ(SaidSince(0)[0], "1 line cleared. Score " + std::to_string(f.manager().score));
    // Two squares alone would not exceed 2, so the cleared line has added points.
    EXPECT_GT(f.manager().score, 2);

    Press(f, eng::KeyCode::Alpha2);  // the "####" in the middle of the board: no line
    Press(f, eng::KeyCode::Down);
    Press(f, eng::KeyCode::Down);
    Press(f, eng::KeyCode::Space);
    ASSERT_EQ(SaidSince(1).size(), 1u);
    EXPECT_EQ(SaidSince(1)[0], "Score " + std::to_string(f.manager().score));
}

TEST(Narration, TheClockSaysEachOfItsLastSecondsOnceThenTheEnd) {
    GamePlayFixture f(GameType::TIMED);
    Data::isTipTime = true;
    f.OpenTray();
    Announcer::Clear();
    f.host.RunFor(Manager::TIME_GAME + 8);
    std::vector<std::string> expected;
    // Stops at 2 because the last second is worded in the singular and is added separately.
    for (int s = Narration::LAST_SECONDS; s >= 2; --s)
        expected.push_back(std::to_string(s) + " seconds left");
    expected.push_back("1 second left");
    expected.push_back("Game over. Score 0, best " + std::to_string(f.manager().bestScore));
    EXPECT_EQ(SaidSince(0), expected);
}

}  // namespace
