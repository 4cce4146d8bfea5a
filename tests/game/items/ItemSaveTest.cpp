#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/TextMesh.h"
#include "game/game/FlowFixture.h"
#include "items/Bomb.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/TimeAdd.h"
#include "items/TimeCount.h"

namespace {

using nlohmann::ordered_json;

// Opens the board with the one-time tips counted as seen (they would stop the clock).
void Open(FlowFixture& f) {
    Data::isTipBoomb = Data::isTipTime = true;
    f.OpenTray();
}

// Pointers to items taken before this call must not be used after it. The tips are marked as seen
// again before the tray opens.
void Reopen(FlowFixture& f) {
    f.Relaunch();
    Open(f);
}

// Finds a bomb by its cell, so tests do not depend on the order in which bombs are restored. The
// result is null when no bomb is there, so callers assert on it before reading the count.
const Bomb* BombAt(int i, int j) {
    for (const Bomb* b : PoolsBomb::instance->Bombs())
        if (b->CheckVisible(i, j)) return b;
    return nullptr;
}

const TimeAdd* JewelAt(int i, int j) {
    for (const TimeAdd* t : PoolAddTime::instance->Jewels())
        if (t->CheckVisible(i, j)) return t;
    return nullptr;
}

TEST(ItemSave, AResumedBombGameKeepsItsBombsTheirCountsAndItsSteps) {
    FlowFixture f(11);
    Open(f);
    for (auto [i, j] : {std::pair{2, 2}, std::pair{5, 6}, std::pair{1, 1}}) f.Fill(i, j);
    f.cells().SetActiveCell(true, 3, 3, 2, 2);
    f.cells().CreateBomb(2, 2, 7);
    f.cells().SetActiveCell(true, 1, 3, 5, 6);
    f.cells().CreateBomb(5, 6, 3);
    f.cells().CreateRocket(1, 1);
    f.manager().items.countStep = 4;
    Reopen(f);

    ASSERT_EQ(PoolsBomb::instance->Bombs().size(), 2u);
    ASSERT_NE(BombAt(2, 2), nullptr);
    ASSERT_NE(BombAt(5, 6), nullptr);
    EXPECT_EQ(BombAt(2, 2)->Count(), 7);
    EXPECT_EQ(BombAt(5, 6)->txtCount->text(), "3");
    EXPECT_EQ(f.cells().cells[2][2]->status, 3);
    // A restored bomb leaves its cell opaque.
    EXPECT_FLOAT_EQ(f.cells().cells[2][2]->sprFront->color().a, 1.0f);
    EXPECT_EQ(f.manager().items.countStep, 4);
    ASSERT_EQ(PoolsRocket::instance->Rockets().size(), 1u);
    EXPECT_TRUE(PoolsRocket::instance->Rockets()[0]->CheckVisible(1, 1));
}

TEST(ItemSave, AResumedTimedGameContinuesFromItsSecondsWithItsJewels) {
    FlowFixture f(9);
    Open(f);
    f.Fill(3, 3);
    f.cells().CreateAddTime(3, 3, 6);
    // 77 differs from a new game's 120, so a clock that simply started afresh would be noticed.
    TimeCount::instance->SetActive(true, 77);
    Reopen(f);

    ASSERT_NE(JewelAt(3, 3), nullptr);
    EXPECT_EQ(JewelAt(3, 3)->Count(), 6);
    EXPECT_EQ(f.cells().cells[3][3]->status, 5);
    EXPECT_FLOAT_EQ(TimeCount::instance->countTimeLeft, 77);
    EXPECT_TRUE(TimeCount::instance->IsRunning());
    // A resumed clock also waits the longer first interval. That one tick takes the clock from 77
    // to 76 and the jewel from 6 to 5.
    f.host.RunFor(TimeCount::FIRST_TICK + 0.05f);
    EXPECT_FLOAT_EQ(TimeCount::instance->countTimeLeft, 76);
    EXPECT_EQ(JewelAt(3, 3)->Count(), 5);
}

// One damaged cell, the board type on which its item can occur, and a piece of text the warning
// must contain.
struct BadCell {
    int type;
    ordered_json record;
    const char* warning;
};

class BadItems : public ::testing::TestWithParam<BadCell> {};

// What a damaged record holds beyond the items' ranges is restored; the item itself is
// dropped with a warning and its cell stays a plain jewel.
TEST_P(BadItems, AnItemOutOfRangeIsDroppedAndTheRestOfTheGameLoads) {
    FlowFixture f(GetParam().type);
    // The second cell, at (0, 0), is a sound plain jewel. Its presence after loading shows that
    // the bad record before it did not stop the rest.
    ordered_json doc = {
        {"score", 40},
        {"countStep", 0},
        {"countTimeLeft", 90},
        {"isSaveMe", false},
        {"cells", ordered_json::array(
                      {GetParam().record,
                       {{"i", 0}, {"j", 0}, {"idSprite", 1}, {"status", 1}, {"count", 0}, {"addTime", 0}}})},
        {"blocks", ordered_json::array()}};
    Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, doc.dump());
    // The capture must exist before the board opens, because the warning is logged while the
    // record is being restored.
    LogCapture log;
    Open(f);
    EXPECT_TRUE(log.Mentions(GetParam().warning)) << (log.warnings.empty() ? "" : log.warnings[0]);
    EXPECT_EQ(f.manager().score, 40);
    const int i = GetParam().record["i"], j = GetParam().record["j"];
    // The record asks for status 3 or 5, but the cell falls back to 1 because its item was
    // dropped.
    EXPECT_EQ(f.cells().cells[i][j]->status, 1);
    EXPECT_TRUE(f.cells().IsActiveCell(0, 0));
    EXPECT_TRUE(PoolsBomb::instance->Bombs().empty());
    EXPECT_TRUE(PoolAddTime::instance->Jewels().empty());
}

// Builds a record at a fixed place, (4, 5), so that cases differ only in what matters: bombs take
// their value from count and jewels from addTime.
ordered_json Cell(int status, int count, int addTime) {
    return {{"i", 4}, {"j", 5}, {"idSprite", 2}, {"status", status}, {"count", count}, {"addTime", addTime}};
}

// Both kinds of item are tried below and above their range, with the offending value repeated in
// the expected warning.
INSTANTIATE_TEST_SUITE_P(Items, BadItems,
                         ::testing::Values(BadCell{11, Cell(3, 0, 0), "bomb count of 0"},
                                           BadCell{11, Cell(3, 250, 0), "bomb count of 250"},
                                           BadCell{9, Cell(5, 0, -3), "add-time value of -3"},
                                           BadCell{9, Cell(5, 0, 99), "add-time value of 99"}));

TEST(ItemSave, ASavedClockOutOfRangeResumesWithinRange) {
    struct Case {
        float saved, resumed;
    };
    // A saved clock is brought to the nearest end of 0 to 120 instead of being rejected: 500
    // resumes at 120 and -8 at 0.
    for (Case c : {Case{500, 120}, Case{-8, 0}}) {
        FlowFixture f(9);
        ordered_json doc = {{"score", 5},
                            {"countStep", 0},
                            {"countTimeLeft", c.saved},
                            {"isSaveMe", false},
                            {"cells", ordered_json::array()},
                            {"blocks", ordered_json::array()}};
        Utilities::PlayerPrefs::SetString(Data::KEY_GAME_DATA, doc.dump());
        LogCapture log;
        Open(f);
        EXPECT_FLOAT_EQ(TimeCount::instance->countTimeLeft, c.resumed) << c.saved;
        EXPECT_TRUE(log.Mentions("saved clock")) << c.saved;
    }
}

std::set<std::pair<int, int>> EmptyCells(const FlowFixture& f) {
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j)
            if (!f.cells().IsActiveCell(i, j)) out.insert({i, j});
    return out;
}

// The cells a rocket at (r, c) clears: its whole row and column. The crossing cell is inserted
// twice, but the set keeps it once.
std::set<std::pair<int, int>> Cross(int r, int c) {
    std::set<std::pair<int, int>> out;
    for (int k = 0; k < Data::MATRIX_N; ++k) {
        out.insert({r, k});
        out.insert({k, c});
    }
    return out;
}

// Saved mid-flight, the game comes back as the flights will leave it: the rocket they are
// about to reach is gone with its own cross, and no launched rocket returns.
TEST(ItemSave, AGameSavedWhileRocketsFlyComesBackAsTheFlightsLeaveIt) {
    FlowFixture f(8);
    Open(f);
    f.FillAllBut({});
    f.cells().CreateRocket(3, 4);
    // This rocket shares row 3 with the one at (3, 4), so a flight from there will reach it and
    // set off its own cross.
    f.cells().CreateRocket(3, 7);
    f.cells().CreateRocket(6, 1);  // off both crosses: it stays
    f.cells().EatCells(3, 4);
    // One frame is enough for the flights to exist but not to reach (3, 7). Both facts are
    // asserted, since otherwise the save would not fall in mid-flight.
    f.host.Frame();
    ASSERT_FALSE(PoolsRocket::instance->Flights().empty());
    ASSERT_TRUE(f.cells().IsActiveCell(3, 7));
    Reopen(f);

    std::set<std::pair<int, int>> expected = Cross(3, 4);
    // Row 3 with columns 4 and 7 must be empty and everything else filled. The rocket at (6, 1)
    // lies on none of these and so returns.
    for (auto c : Cross(3, 7)) expected.insert(c);
    EXPECT_EQ(EmptyCells(f), expected);
    ASSERT_EQ(PoolsRocket::instance->Rockets().size(), 1u);
    EXPECT_TRUE(PoolsRocket::instance->Rockets()[0]->CheckVisible(6, 1));
    EXPECT_TRUE(PoolsRocket::instance->Flights().empty());
}

TEST(ItemSave, AJewelOnItsWayToTheClockIsCountedInTheSavedSeconds) {
    FlowFixture f(9);
    Open(f);
    TimeCount::instance->SetActive(true, 50);
    // With ticks stopped, any difference from 50 can only come from the jewel.
    TimeCount::instance->PauseTime(true);
    // Row 0 is filled except for column 0, so the piece dropped there completes the line through
    // the jewel.
    for (int k = 1; k < Data::MATRIX_N; ++k) f.Fill(0, k);
    f.cells().CreateAddTime(0, 3, 4);
    f.SetTray({28, 28, 28});
    f.DragTo(f.tray()[0], 0, 0);
    // The wave takes 0.3 s and the hop another 0.5 s, so at 0.5 s the jewel is eaten but has not
    // reached the clock.
    f.host.RunFor(0.5f);  // hopping
    Reopen(f);
    // The save already includes the jewel's 4 seconds, giving 54. The jewel itself does not
    // return, so its time is neither lost nor added twice.
    EXPECT_FLOAT_EQ(TimeCount::instance->countTimeLeft, 54);
    EXPECT_TRUE(PoolAddTime::instance->Jewels().empty());
}

GameData Recorded() {
    GameData d;
    std::string error;
    EXPECT_TRUE(GameData::FromJson(FlowFixture::StoredGame(), d, error)) << error;
    return d;
}

// From the drop until the bonus has landed, every save holds the jewel's seconds: while it
// waits for the wave, hops, flies, and while the bonus number rises to the clock.
TEST(ItemSave, EverySaveFromTheLineToTheBonusLandingRecordsTheJewelsSeconds) {
    FlowFixture f(9);
    Open(f);
    TimeCount::instance->SetActive(true, 70);
    TimeCount::instance->PauseTime(true);
    for (int k = 1; k < Data::MATRIX_N; ++k) f.Fill(0, k);
    f.cells().CreateAddTime(0, 3, 6);
    f.SetTray({28, 28, 28});
    f.DragTo(f.tray()[0], 0, 0);
    // Seconds after the drop of the saves that recorded less.
    std::vector<float> shortSaves;
    for (float t = 0; t < 3.5f; t += FlowFixture::FRAME) {
        f.manager().SaveGameData();
        if (Recorded().countTimeLeft != 76) shortSaves.push_back(t);
        f.host.Frame(FlowFixture::FRAME);
    }
    EXPECT_TRUE(shortSaves.empty()) << shortSaves.size() << " saves short, from " << shortSaves.front()
                                    << " s to " << shortSaves.back() << " s";
    EXPECT_FLOAT_EQ(TimeCount::instance->countTimeLeft, 76);
}

int RecordedCount(int i, int j) {
    for (const GameData::CellData& c : Recorded().cells)
        if (c.i == i && c.j == j) return c.status == 3 ? c.count : -1;
    return -1;
}

// Row 0 full but (0, 0) with a rocket on (0, 4), a bomb at `count` on (5, 6) off the rocket's
// cross, and one on (3, 4) on it: the square on (0, 0) completes the row and launches the rocket.
void DropThroughARocketWithABombAt(FlowFixture& f, int count) {
    for (int k = 1; k < Data::MATRIX_N; ++k) f.Fill(0, k);
    f.cells().CreateRocket(0, 4);
    for (auto [i, j] : {std::pair{5, 6}, std::pair{3, 4}}) f.cells().SetActiveCell(true, 1, 3, i, j);
    f.cells().CreateBomb(5, 6, count);
    f.cells().CreateBomb(3, 4, 2);
    f.manager().SetScore(10);
    f.SetTray({28, 28, 28});
    f.DragTo(f.tray()[0], 0, 0);
}

// The drop's bomb countdown waits for the landing; every save before it holds the counts the
// landing will leave.
TEST(ItemSave, EverySaveWhileRocketsFlyRecordsTheBombsAsTheLandingCountsThem) {
    FlowFixture f(11);
    Open(f);
    DropThroughARocketWithABombAt(f, 5);
    ASSERT_TRUE(Data::isHaveRocketFly);
    std::vector<int> recorded;
    while (Data::isHaveRocketFly && recorded.size() < 300) {
        f.manager().SaveGameData();
        recorded.push_back(RecordedCount(5, 6));
        EXPECT_EQ(RecordedCount(3, 4), -1);
        f.host.Frame(FlowFixture::FRAME);
    }
    EXPECT_EQ(recorded, std::vector<int>(recorded.size(), 4));
    ASSERT_NE(BombAt(5, 6), nullptr);
    EXPECT_EQ(BombAt(5, 6)->Count(), 4);
    EXPECT_EQ(BombAt(3, 4), nullptr);

    f.manager().SaveGameData();
    Reopen(f);
    ASSERT_NE(BombAt(5, 6), nullptr);
    EXPECT_EQ(BombAt(5, 6)->Count(), 4);
}

// A bomb that the landing's countdown runs out ends the game: closed before, the next start is
// a new game with the best kept, not one where the bomb is gone.
TEST(ItemSave, ClosedWhileFlightsFlyTowardsABombsLastCountTheNextStartIsANewGame) {
    FlowFixture f(11);
    Open(f);
    DropThroughARocketWithABombAt(f, 1);
    f.host.Frame(FlowFixture::FRAME);
    ASSERT_TRUE(Data::isHaveRocketFly);
    Reopen(f);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.manager().bestScore, FlowFixture::StoredBest());
    EXPECT_GT(f.manager().bestScore, 10);
    EXPECT_EQ(f.FilledCount(), 0);
}

}  // namespace
