/*
 * Checks that the static settings and board values in Data are loaded, derived and cleared as the
 * game relies on. The fixture tests write preferences, imitate a new run by resetting both stores,
 * and call InitStatic to see what comes back. The plain tests set idTypeGame and mostly call Init
 * to see which board values and keys follow from it. Data is global and outlives each test, so the
 * fixture resets it before a test and the plain tests reset it at their end.
 */
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "config/Data.h"
#include "engine/core/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "storage/PlayerPrefs.h"
#include "support/TempDataDir.h"

namespace {

using Utilities::PlayerPrefs;

class DataTest : public ::testing::Test {
protected:
    // The stores are reset before Data, so nothing an earlier test left in memory can reach this
    // one.
    void SetUp() override {
        Restart();
        Data::ResetForTests();
    }
    // A new run of the program: both stores forget what they hold and read their files again.
    static void Restart() {
        PlayerPrefs::Reset();
        eng::PreferenceStore::Reset();
    }
    // As a member it is constructed before SetUp runs, so the resets there happen with the folder
    // already in place.
    TempDataDir dir{"data"};
};

TEST_F(DataTest, FirstRunTakesTheDefaultsAndCreatesAName) {
    // A fixed seed makes the number drawn for the name the same on each run of the test.
    eng::Random::InitState(3);
    Data::InitStatic();
    EXPECT_EQ(Data::isSound, 1);
    EXPECT_EQ(Data::isMusic, 1);
    EXPECT_EQ(Data::countHelp, 0);
    EXPECT_FALSE(Data::isTipBoomb);
    EXPECT_FALSE(Data::isTipTime);
    EXPECT_TRUE(Data::ALLOW_RATE);
    std::smatch m;
    // This has to be an ASSERT: the next lines convert m[1], which holds digits only after a
    // match.
    ASSERT_TRUE(std::regex_match(Data::namePlayer, m, std::regex("Player([0-9]+)"))) << Data::namePlayer;
    int number = std::stoi(m[1]);
    EXPECT_GE(number, 100);
    EXPECT_LE(number, 1999);
    std::string first = Data::namePlayer;

    // Nothing is flushed by the test before this restart, so the name survives only if InitStatic
    // wrote it out itself.
    Restart();
    Data::ResetForTests();
    // Another seed than before: a name drawn afresh would be expected to differ, so an equal one
    // points to the store.
    eng::Random::InitState(99);
    Data::InitStatic();
    EXPECT_EQ(Data::namePlayer, first) << "the name is stored at once and read back";
}

TEST_F(DataTest, StoredSettingsAreReadBack) {
    PlayerPrefs::SetInt(Data::KEY_SOUND, 0);
    PlayerPrefs::SetInt(Data::KEY_HELP, 4);
    PlayerPrefs::SetBool(Data::KEY_TIP_TIME, true);
    PlayerPrefs::SetBool(Data::KEY_ALLOW_RATE, false);
    // Restart makes the stores forget what they hold, so values not written out by then would come
    // back as defaults.
    PlayerPrefs::Flush();
    Restart();
    Data::InitStatic();
    EXPECT_EQ(Data::isSound, 0);
    // Music was never stored above, so this is the default standing beside settings that were
    // read.
    EXPECT_EQ(Data::isMusic, 1);
    EXPECT_EQ(Data::countHelp, 4);
    EXPECT_TRUE(Data::isTipTime);
    EXPECT_FALSE(Data::ALLOW_RATE);
}

TEST_F(DataTest, AStoredTutorialCountOutsideZeroToFourIsBroughtInside) {
    // Both ends of the range are covered: -3 is raised to 0 and 9 is lowered to 4, while 2 and 4
    // itself pass unchanged. Each round restarts, so the count comes from the file and not from
    // the round before.
    for (auto [stored, read] : std::vector<std::pair<int, int>>{{-3, 0}, {2, 2}, {4, 4}, {9, 4}}) {
        PlayerPrefs::SetInt(Data::KEY_HELP, stored);
        PlayerPrefs::Flush();
        Restart();
        Data::InitStatic();
        EXPECT_EQ(Data::countHelp, read) << stored;
    }
}

TEST_F(DataTest, InitStaticClearsTheFlagsButKeepsTheBoardOfTheLastType) {
    Data::idTypeGame = 9;
    Data::Init();
    // Each flag is set to the opposite of what InitStatic must leave, so a flag it forgot would
    // show below.
    Data::isPauseGame = Data::isGameOver = Data::isHaveRocketFly = Data::isViewVideo = true;
    Data::isShowInterstitial = false;
    Data::InitStatic();
    // InitStatic puts the type back to 10 but does not load that type's board: size and save key
    // are still those of type 9. Until Init runs again, idTypeGame and the board values disagree,
    // so code that changes the type has to call Init before using the board.
    EXPECT_EQ(Data::idTypeGame, 10);
    EXPECT_EQ(Data::MATRIX_N, 8);
    EXPECT_EQ(Data::KEY_GAME_DATA, "MapData0808R");
    EXPECT_FALSE(Data::isPauseGame || Data::isGameOver || Data::isHaveRocketFly || Data::isViewVideo);
    EXPECT_TRUE(Data::isShowInterstitial);
}

TEST(DataInitTest, EachGameTypeGetsItsBoardAndKeys) {
    struct Case {
        int type, n;
        float distance, left, bottom, scaleBot, scaleBlock;
        const char *gameKey, *bestKey, *name;
    };
    // Types 8, 9 and 11 share one 8 x 8 geometry and differ only in their keys and name, which
    // keeps their saved games and best scores apart. Type 10 alone has the 10 x 10 board, with
    // closer spacing and smaller blocks.
    const Case cases[] = {
        {10, 10, 0.67f, -3.01f, -2.23f, 0.5f, 0.796f, "MapData", "BEST", "Block_quorvat_jewelcu"},
        {8, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808", "BEST0808", "PravoliteTarnel"},
        {9, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808R", "BEST0808R", "PravoliteRTarnel"},
        {11, 8, 0.84f, -2.94f, -2.15f, 0.4f, 1.0f, "MapData0808B", "BEST0808B", "PravoliteBTarnel"},
    };
    for (const Case& c : cases) {
        Data::idTypeGame = c.type;
        Data::Init();
        EXPECT_EQ(Data::MATRIX_N, c.n) << c.type;
        EXPECT_FLOAT_EQ(Data::DISTANCE_BLOCK, c.distance) << c.type;
        EXPECT_FLOAT_EQ(Data::B_LEFT, c.left) << c.type;
        EXPECT_FLOAT_EQ(Data::B_BOT, c.bottom) << c.type;
        EXPECT_FLOAT_EQ(Data::SCALE_BOT, c.scaleBot) << c.type;
        EXPECT_FLOAT_EQ(Data::scaleBlockTypeGame, c.scaleBlock) << c.type;
        EXPECT_EQ(Data::KEY_GAME_DATA, c.gameKey) << c.type;
        EXPECT_EQ(Data::KEY_BEST_SCORE, c.bestKey) << c.type;
        EXPECT_EQ(Data::NAME_GAME, c.name) << c.type;
    }
    Data::ResetForTests();
}

// A type no row describes must not borrow another board's row: it would share that board's
// saved game, best score and leaderboard.
TEST(DataInitTest, ATypeNoRowDescribesIsRefusedAndKeepsTheBoard) {
    // A valid board is loaded first, so that there is something to keep. The keys ending in R
    // expected below are its keys.
    Data::idTypeGame = GameType::TIMED;
    Data::Init();
    // 7 and 12 are the direct neighbours of the known types 8 to 11; 0 and -1 cover an unset and a
    // negative type.
    for (int unknown : {0, 7, 12, -1}) {
        Data::idTypeGame = unknown;
        EXPECT_THROW(Data::Init(), std::invalid_argument) << unknown;
        EXPECT_THROW(Data::NameGameOf(unknown), std::invalid_argument) << unknown;
        EXPECT_EQ(Data::KEY_GAME_DATA, "MapData0808R") << unknown;
        EXPECT_EQ(Data::KEY_BEST_SCORE, "BEST0808R") << unknown;
        EXPECT_EQ(Data::NAME_GAME, "PravoliteRTarnel") << unknown;
        // The board still loaded belongs to the timed type, yet HasClock is false: the answer
        // follows idTypeGame, not the loaded board.
        EXPECT_FALSE(Data::HasBombs() || Data::HasClock()) << unknown;
    }
    Data::ResetForTests();
}

TEST(DataInitTest, OnlyTheBombTypeHasBombsAndOnlyTheTimedTypeHasTheClock) {
    struct Case {
        int type;
        bool bombs, clock;
    };
    const Case cases[] = {{8, false, false}, {9, false, true}, {10, false, false}, {11, true, false}};
    // Init is not called here, because both answers depend on idTypeGame alone.
    for (const Case& c : cases) {
        Data::idTypeGame = c.type;
        EXPECT_EQ(Data::HasBombs(), c.bombs) << c.type;
        EXPECT_EQ(Data::HasClock(), c.clock) << c.type;
    }
    Data::ResetForTests();
}

TEST(DataCoordinatesTest, CellCentresRoundTripAndCornersSitWhereExpected) {
    for (int type : {8, 9, 10, 11}) {
        Data::idTypeGame = type;
        Data::Init();
        // Runs over every cell of the board, since a rounding error could show at one index and
        // not at another.
        for (int i = 0; i < Data::MATRIX_N; ++i)
            for (int j = 0; j < Data::MATRIX_N; ++j)
                ASSERT_EQ(Data::PosToMatrix(Data::MatrixToPos(i, j)), BPoint(i, j, 1))
                    << type << " " << i << "," << j;
    }
    // The first index is the row and moves y, the second is the column and moves x. For cell (7,
    // 7) x is -2.94 + 7 * 0.84 = 2.94 and y is -2.15 + 7 * 0.84 = 3.73.
    Data::idTypeGame = 8;
    Data::Init();
    EXPECT_NEAR(Data::MatrixToPos(0, 0).x, -2.94f, 1e-5);
    EXPECT_NEAR(Data::MatrixToPos(0, 0).y, -2.15f, 1e-5);
    EXPECT_NEAR(Data::MatrixToPos(7, 7).x, 2.94f, 1e-5);
    EXPECT_NEAR(Data::MatrixToPos(7, 7).y, 3.73f, 1e-5);
    // Unequal indices would expose swapped axes: row 9 gives y = -2.23 + 9 * 0.67 = 3.80, while
    // column 0 leaves x at the left edge.
    Data::idTypeGame = 10;
    Data::Init();
    EXPECT_NEAR(Data::MatrixToPos(9, 0).x, -3.01f, 1e-5);
    EXPECT_NEAR(Data::MatrixToPos(9, 0).y, 3.80f, 1e-5);
    Data::ResetForTests();
}

TEST(DataCoordinatesTest, NearestCellIsNotClampedAndHalfwayGoesToEven) {
    Data::idTypeGame = 8;
    Data::Init();
    const float d = Data::DISTANCE_BLOCK;
    eng::Vector3 c = Data::MatrixToPos(3, 4);
    struct Case {
        const char* what;
        eng::Vector3 pos;
        BPoint expected;
    };
    // The result may lie off the board: 0.7 spacings below row 0 rounds to row -1, and column 7.7
    // rounds to 8 on a board whose last column is 7. A caller must therefore check the range
    // before using the result as an index.
    const Case cases[] = {
        {"0.4 spacing right stays", c + eng::Vector3(0.4f * d, 0, 0), {3, 4, 1}},
        {"0.6 spacing right is the next column", c + eng::Vector3(0.6f * d, 0, 0), {3, 5, 1}},
        {"below row 0", Data::MatrixToPos(0, 2) - eng::Vector3(0, 0.7f * d, 0), {-1, 2, 1}},
        {"beyond the last column", Data::MatrixToPos(5, 7) + eng::Vector3(0.7f * d, 0, 0), {5, 8, 1}},
        {"z is ignored", c + eng::Vector3(0, 0, -5), {3, 4, 1}},
    };
    for (const Case& k : cases) EXPECT_EQ(Data::PosToMatrix(k.pos), k.expected) << k.what;
    // Exactly halfway, built so the division is exact: B_LEFT + 2.5 spacings gives 2.5 → 2.
    Data::B_LEFT = 0;
    Data::B_BOT = 0;
    Data::DISTANCE_BLOCK = 0.5f;
    // The row is 1.75 / 0.5 = 3.5, which goes up to 4, while the column's 2.5 goes down to 2.
    // Rounding halves always up would give column 3, and always down would give row 3.
    EXPECT_EQ(Data::PosToMatrix({1.25f, 1.75f, 0}), BPoint(4, 2, 1));
    Data::ResetForTests();
}

}  // namespace
