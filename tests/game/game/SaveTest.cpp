/*
 * Checks that a game in progress is written to PlayerPrefs and comes back when the app opens
 * again. A test builds a state or stores a record text, ends the app, then runs the host a little
 * past Manager::FirstStepDelay(), because the record is read only after that delay. Relaunch
 * leaves the way a player does and saves a running game; Restart ends the process with no pause,
 * so only what was already written survives. Parameterised suites cover the boards, the storage
 * key of each game type and the refused records, while the single tests cover defaults, limits and
 * endings that must leave no record.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/SavedGame.h"
#include "game/game/FlowFixture.h"

namespace {

using nlohmann::ordered_json;
using Utilities::PlayerPrefs;

// Returns the names in the order the text holds them. That works because ordered_json keeps
// insertion order; plain nlohmann::json sorts its keys and would hide a change in the written
// order.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// One filled cell as PlayAGame places it, and as both the record and the reloaded board must show
// it.
struct StoredCell {
    int i, j, idSprite, status;
};
// One tray piece. The record calls the slot idPosInBot and the jewel idTypeJewel, and after
// loading the jewel is the block's idSprite.
struct StoredPiece {
    int id, slot, jewel;
};

// Cells given in row-major order, as the record lists them.
const std::vector<StoredCell> CELLS = {{0, 1, 2, 1}, {0, 5, 4, 1}, {2, 6, 3, 4}, {3, 2, 0, 2}, {7, 7, 5, 1}};
// The slots are 0 and 2, so the second piece has index 1 but slot 2. A loader that numbered pieces
// by their place in the list would fail here.
const std::vector<StoredPiece> PIECES = {{5, 0, 1}, {12, 2, 3}};

// Builds the state that the round trip tests expect back. The order matters: the best score is
// stored before ResetButton reads it, and the dealt tray is emptied before the two known pieces go
// in.
void PlayAGame(FlowFixture& f) {
    f.OpenTray();
    PlayerPrefs::SetInt(Data::KEY_BEST_SCORE, 100);
    f.manager().ResetButton();  // the stored best comes back into the game
    // SetActiveCell takes sprite and status ahead of the position, the other way round from
    // StoredCell.
    for (const StoredCell& c : CELLS) f.cells().SetActiveCell(true, c.idSprite, c.status, c.i, c.j);
    // Drops the pieces that OpenTray dealt. Otherwise the record would list them besides PIECES
    // and the size checks would fail.
    f.manager().ResetBlock();
    for (const StoredPiece& p : PIECES)
        f.manager().tray.blocks.push_back(f.manager().CreateBlock(p.id, p.slot, p.jewel)->WeakSelf<Block>());
    // SetScore adds its argument to the score, so this gives 250 only because the reset game
    // stands at 0.
    f.manager().SetScore(250);
    f.manager().isSaveMe = true;
    f.manager().items.countStep = 3;
}

class RoundTrip : public ::testing::TestWithParam<int> {};

// Looks at the stored text first, then lets the relaunched game load it and compares the live
// objects with the same CELLS and PIECES. A mistake that writing and reading share would pass the
// second half but not the first.
TEST_P(RoundTrip, TheGameInProgressIsWrittenMemberByMemberAndComesBackWhole) {
    FlowFixture f(GetParam());
    PlayAGame(f);
    f.Relaunch();

    // Read before the host runs, so this is the record as written on leaving, not one saved again
    // by the reopened game.
    const std::string text = FlowFixture::StoredGame();
    EXPECT_NE(text.find("\n    \"score\": 250"), std::string::npos) << text;  // pretty-printed
    const ordered_json doc = ordered_json::parse(text);
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"score", "countStep", "countTimeLeft", "isSaveMe", "cells",
                                                   "blocks"}));
    EXPECT_EQ(doc["score"], 250);
    EXPECT_EQ(doc["countStep"], 3);
    EXPECT_EQ(doc["countTimeLeft"], 0.0);
    EXPECT_EQ(doc["isSaveMe"], true);
    ASSERT_EQ(doc["cells"].size(), CELLS.size());
    for (size_t k = 0; k < CELLS.size(); ++k) {
        const ordered_json& c = doc["cells"][k];
        EXPECT_EQ(Keys(c), (std::vector<std::string>{"i", "j", "idSprite", "status", "count", "addTime"}));
        EXPECT_EQ(c["i"], CELLS[k].i);
        EXPECT_EQ(c["j"], CELLS[k].j);
        EXPECT_EQ(c["idSprite"], CELLS[k].idSprite);
        EXPECT_EQ(c["status"], CELLS[k].status);
        // PlayAGame gives no count or addTime, yet both members must be written, as 0.
        EXPECT_EQ(c["count"], 0);
        EXPECT_EQ(c["addTime"], 0);
    }
    ASSERT_EQ(doc["blocks"].size(), PIECES.size());
    for (size_t k = 0; k < PIECES.size(); ++k) {
        const ordered_json& b = doc["blocks"][k];
        EXPECT_EQ(Keys(b), (std::vector<std::string>{"id", "idPosInBot", "idTypeJewel"}));
        EXPECT_EQ(b["id"], PIECES[k].id);
        EXPECT_EQ(b["idPosInBot"], PIECES[k].slot);
        EXPECT_EQ(b["idTypeJewel"], PIECES[k].jewel);
    }

    // Waits for BLOCKS_IN_TIME as well, because the pieces slide in and their positions are
    // compared with their slots below.
    f.host.RunFor(Manager::FirstStepDelay() + Manager::BLOCKS_IN_TIME + 0.1f);
    EXPECT_EQ(f.manager().score, 250);
    // The saved score passes the stored best of 100.
    EXPECT_EQ(f.manager().bestScore, 250);
    EXPECT_TRUE(f.manager().isHighScore);
    EXPECT_TRUE(f.manager().isSaveMe);
    // The record itself holds 3, as checked above; on these boards the value is dropped while
    // loading.
    EXPECT_EQ(f.manager().items.countStep, 0);  // kept only by the bomb board
    EXPECT_EQ(f.FilledCount(), static_cast<int>(CELLS.size()));
    for (const StoredCell& c : CELLS) {
        const Cell* cell = f.cells().GetCell(c.i, c.j);
        EXPECT_EQ(cell->status, c.status);
        EXPECT_EQ(cell->IdSprite(), c.idSprite);
    }
    const std::vector<TrayPiece> tray = f.tray();
    ASSERT_EQ(tray.size(), PIECES.size());
    for (size_t k = 0; k < PIECES.size(); ++k) {
        EXPECT_EQ(tray[k]->id, PIECES[k].id);
        EXPECT_EQ(tray[k]->idPosInBot, PIECES[k].slot);
        EXPECT_EQ(tray[k]->idSprite, PIECES[k].jewel);
        EXPECT_NEAR(tray[k]->mTranform->position().x, tray[k]->SlotPosition().x, 1e-4f);
    }
    EXPECT_FALSE(Data::isGameOver);
}

// Neither board keeps countStep. Board 11 does, so it has a test of its own below.
INSTANTIATE_TEST_SUITE_P(Boards, RoundTrip, ::testing::Values(8, 10));

// The counterpart of the countStep check in RoundTrip: the same game on type 11 must bring back 3
// instead of 0.
TEST(SavedGame, TheBombBoardKeepsItsStepCount) {
    FlowFixture f(11);
    PlayAGame(f);
    f.Relaunch();
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().items.countStep, 3);
}

// A game type, the PlayerPrefs key its record must use, and a second type that must not see that
// record.
struct KeyCase {
    int gameType;
    const char* key;
    int otherType;
};

class PerTypeKeys : public ::testing::TestWithParam<KeyCase> {};

// Saves 77 points under one type, opens the other type, then returns. The other type must start at
// 0 with a fresh tray, and its visit must not disturb the first record, so 77 comes back at the
// end.
TEST_P(PerTypeKeys, EachGameTypeResumesOnlyItsOwnGame) {
    const KeyCase& c = GetParam();
    FlowFixture f(c.gameType);
    f.OpenTray();
    f.manager().SetScore(77);
    f.Relaunch(c.otherType);
    // Checked before the other type's game starts, since an opening without a record stores one
    // under its own key. The comparison goes through std::string so that it compares text and not
    // pointers.
    for (const char* key : {"MapData", "MapData0808", "MapData0808R", "MapData0808B"})
        EXPECT_EQ(PlayerPrefs::HasKey(key), std::string(key) == c.key) << key;
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.tray().size(), 3u);

    f.Relaunch(c.gameType);
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 77);
}

// The types are paired 8 with 10 and 9 with 11, each in both directions, so each of the four keys
// is once the only one present.
INSTANTIATE_TEST_SUITE_P(GameTypes, PerTypeKeys,
                         ::testing::Values(KeyCase{8, "MapData0808", 10}, KeyCase{10, "MapData", 8},
                                           KeyCase{9, "MapData0808R", 11}, KeyCase{11, "MapData0808B", 9}));

// The name becomes part of the test's name, for which GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
struct DamagedCase {
    const char* name;
    const char* text;
};

class DamagedRecord : public ::testing::TestWithParam<DamagedCase> {};

// A bad record must be refused as a whole. Many of the texts carry a valid score of 5, yet the new
// game must show 0 points, no filled cell and three new pieces.
TEST_P(DamagedRecord, IsLoggedAndANewGameStarts) {
    LogCapture log;
    FlowFixture f;
    // The fixture is already open here, but the record is read only after the first step delay, so
    // storing the text now is early enough.
    PlayerPrefs::SetString(Data::KEY_GAME_DATA, GetParam().text);
    PlayerPrefs::Flush();
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 0);
    EXPECT_EQ(f.FilledCount(), 0);
    const std::vector<TrayPiece> tray = f.tray();
    ASSERT_EQ(tray.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(tray[slot]->idPosInBot, slot);
    EXPECT_FALSE(Data::isGameOver);
    EXPECT_TRUE(log.Mentions(Data::KEY_GAME_DATA));
}

// Indexes sit just outside their range: row or column 8 on a board of 0 to 7, slot 3 in a tray of
// 0 to 2. Some texts add a valid piece so that the bad cell or score is the only reason to refuse
// them. No pieces with 0 points is refused, whereas no pieces with points loads and ends the game,
// as a later test shows.
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedRecord,
    ::testing::Values(
        DamagedCase{"NotJson", "{ score: 12"}, DamagedCase{"NotAnObject", "[1, 2, 3]"},
        DamagedCase{"ScoreNotANumber", R"({"score": "many"})"},
        DamagedCase{"TimeBeyondAnyClock", R"({"score": 5, "countTimeLeft": 1e300})"},
        DamagedCase{"CellsNotAList", R"({"score": 5, "cells": {"i": 0}})"},
        DamagedCase{"RowOffTheBoard",
                    R"({"score": 5, "cells": [{"i": 8, "j": 0, "idSprite": 1, "status": 1}]})"},
        DamagedCase{"NegativeColumn",
                    R"({"score": 5, "cells": [{"i": 0, "j": -1, "idSprite": 1, "status": 1}]})"},
        DamagedCase{"EmptyCellListed",
                    R"({"score": 5, "cells": [{"i": 0, "j": 0, "idSprite": 1, "status": 0}]})"},
        DamagedCase{"PieceOutsideTheCatalogue", R"({"score": 5, "blocks": [{"id": 99}]})"},
        DamagedCase{"SlotOutsideTheTray", R"({"score": 5, "blocks": [{"id": 0, "idPosInBot": 3}]})"},
        DamagedCase{"JewelWithoutSprite", R"({"score": 5, "blocks": [{"id": 0, "idTypeJewel": 6}]})"},
        DamagedCase{
            "ColumnJustBeyondTheBoard",
            R"({"score": 5, "cells": [{"i": 0, "j": 8, "idSprite": 1, "status": 1}], "blocks": [{"id": 0}]})"},
        DamagedCase{
            "NegativeRow",
            R"({"score": 5, "cells": [{"i": -1, "j": 0, "idSprite": 1, "status": 1}], "blocks": [{"id": 0}]})"},
        DamagedCase{"NegativeScore", R"({"score": -5, "blocks": [{"id": 0}]})"},
        DamagedCase{"NoPiecesAndNoPoints", R"({"score": 0, "cells": [], "blocks": []})"},
        DamagedCase{"TwoPiecesInOneSlot",
                    R"({"score": 5, "blocks": [{"id": 0, "idPosInBot": 1}, {"id": 1, "idPosInBot": 1}]})"},
        DamagedCase{"OneCellListedTwice", R"({"score": 5, "blocks": [{"id": 0}], "cells": [
            {"i": 2, "j": 3, "idSprite": 1, "status": 1}, {"i": 2, "j": 3, "idSprite": 2, "status": 1}]})"}),
    [](const auto& info) { return info.param.name; });

// Opening a type 10 game is enough to create its key, and none of the other types' keys may appear
// with it.
TEST(SavedGame, OpeningWithoutARecordStoresTheEmptyOneOfItsType) {
    FlowFixture f(10);
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    ASSERT_EQ(f.tray().size(), 3u);
    // Restart does not save on the way out, so the preferences are flushed first.
    PlayerPrefs::Flush();
    f.Restart();
    for (const char* key : {"MapData", "MapData0808", "MapData0808R", "MapData0808B"})
        EXPECT_EQ(PlayerPrefs::HasKey(key), std::string(key) == "MapData") << key;
    EXPECT_EQ(PlayerPrefs::GetString("MapData"), std::optional<std::string>(""));
}

// The blocks come before the score, and the second piece names its slot before its id. The first
// piece gives only id 28 and so gets slot 0 and sprite 0. The tray stays at two pieces: loading
// does not fill it up.
TEST(SavedGame, MembersMayComeInAnyOrderAndMissingOnesTakeTheirDefaults) {
    FlowFixture f;
    PlayerPrefs::SetString(Data::KEY_GAME_DATA, R"({"blocks": [{"id": 28}, {"idPosInBot": 2, "id": 0}],
                                                     "score": 12})");
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 12);
    EXPECT_FALSE(f.manager().isSaveMe);
    EXPECT_EQ(f.FilledCount(), 0);
    const std::vector<TrayPiece> tray = f.tray();
    ASSERT_EQ(tray.size(), 2u);
    EXPECT_EQ(tray[0]->id, 28);
    EXPECT_EQ(tray[0]->idPosInBot, 0);
    EXPECT_EQ(tray[0]->idSprite, 0);
    EXPECT_EQ(tray[1]->id, 0);
    EXPECT_EQ(tray[1]->idPosInBot, 2);
}

TEST(SavedGame, ARecordWithPointsAndNoPiecesEndsTheGameRightAfterLoading) {
    // With ads off no continue offer opens, so the game ends outright.
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    PlayerPrefs::SetString(Data::KEY_GAME_DATA, R"({"score": 40, "cells": [], "blocks": []})");
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_TRUE(Data::isGameOver);
    EXPECT_TRUE(f.CaptionShown());
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    // The 40 points of the record still count as a best score, although the game ends as soon as
    // it is loaded.
    EXPECT_EQ(FlowFixture::StoredBest(), 40);
}

// The score comes back 3 below the int maximum and 72 is added. A plain addition would overflow,
// which is undefined for a signed int; score and best must both stop at the maximum.
TEST(SavedGame, AScoreRestoredNearTheLimitStopsThereInsteadOfWrapping) {
    FlowFixture f;
    GameData d;
    d.score = std::numeric_limits<int>::max() - 3;
    // One piece keeps the loaded game alive, since a record with points and no pieces ends at
    // once.
    d.blocks = {{0, 0, 1}};
    // The Relaunch that follows leaves a game that has not loaded anything yet, so it must not
    // write over this record.
    SavedGame::Write(Data::KEY_GAME_DATA, d);
    f.Relaunch();
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    ASSERT_EQ(f.manager().score, d.score);
    f.manager().SetScore(72);
    EXPECT_EQ(f.manager().score, std::numeric_limits<int>::max());
    EXPECT_EQ(f.manager().bestScore, std::numeric_limits<int>::max());
}

// Leaving normally saves the game, but before loading there is only an empty board to save.
// Writing it would replace the 21 points and the cell at (1, 1).
TEST(SavedGame, ClosingTheWindowDuringTheOpeningKeepsTheStoredGame) {
    FlowFixture f;
    GameData d;
    d.score = 21;
    d.cells = {{1, 1, 3, 1, 0, 0}};
    d.blocks = {{0, 0, 1}};
    SavedGame::Write(Data::KEY_GAME_DATA, d);
    f.Relaunch();
    f.host.RunFor(1.0f);  // the board is built, the game not yet loaded
    f.Relaunch();
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 21);
    EXPECT_TRUE(f.cells().IsActiveCell(1, 1));
}

// The pause saves 30 points and cell (4, 4). What follows, 20 more points and cell (5, 5), is
// never saved because Restart skips the pause, so the game must return to exactly the paused
// state.
TEST(SavedGame, AGameEndedWithoutGoingToTheBackgroundComesBackAsAtItsLastPause) {
    FlowFixture f;
    f.OpenTray();
    f.Fill(4, 4);
    f.manager().SetScore(30);
    eng::World::SendApplicationPause(true);
    eng::World::SendApplicationPause(false);
    f.Fill(5, 5);
    f.manager().SetScore(20);
    f.Restart();
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 30);
    EXPECT_TRUE(f.cells().IsActiveCell(4, 4));
    EXPECT_FALSE(f.cells().IsActiveCell(5, 5));
}

// The drop itself must save the game, without waiting for a pause. A single frame runs between the
// drop and the end of the process.
TEST(SavedGame, AProcessKilledAfterADropComesBackWithThatDrop) {
    FlowFixture f;
    f.OpenTray();
    TrayPiece piece = f.tray()[0];
    const int id = piece->id;
    f.DragTo(piece, 0, 0);
    f.host.Frame(FlowFixture::FRAME);
    const int score = f.manager().score;
    ASSERT_GT(score, 0);
    // The filled cells are taken from the board because the piece's shape depends on what the tray
    // dealt.
    std::vector<std::pair<int, int>> filled;
    for (int i = 0; i < Data::MATRIX_N; ++i)
        for (int j = 0; j < Data::MATRIX_N; ++j)
            if (f.cells().IsActiveCell(i, j)) filled.push_back({i, j});
    f.Restart();  // no pause, no Home: the process just ends
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, score);
    EXPECT_EQ(f.FilledCount(), static_cast<int>(filled.size()));
    for (auto [i, j] : filled) EXPECT_TRUE(f.cells().IsActiveCell(i, j)) << i << "," << j;
    const std::vector<TrayPiece> tray = f.tray();
    ASSERT_EQ(tray.size(), 2u);
    // Piece 0 was played, so slots 1 and 2 remain. A first piece in slot 0 would mean that the
    // record dates from before the drop.
    EXPECT_NE(tray[0]->idPosInBot, 0) << "the dropped piece " << id << " is not back in its slot";
}

// With a video ready, the last move opens popup 7 instead of ending the game. The record must be
// gone already then, or a restart would bring back the board as it was before that move.
TEST(SavedGame, TheDropThatOpensTheContinueOfferLeavesNoRecord) {
    FlowFixture f;
    f.OpenTray();
    f.WaitForVideo();
    f.BoardWithOneMoveLeft(90);
    // Makes sure that a record exists, so the final check proves a removal and not just that
    // nothing was written.
    f.manager().SaveGameData();
    f.PlayTheLastMove();
    ASSERT_EQ(Data::idPopup, 7);
    f.Restart();
    EXPECT_FALSE(FlowFixture::HasStoredGame());
}

// The same check for a game that ends without an offer, again starting from a stored record.
TEST(SavedGame, TheDropThatEndsTheGameLeavesNoRecord) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.BoardWithOneMoveLeft(15);
    f.manager().SaveGameData();
    f.PlayTheLastMove();
    ASSERT_TRUE(Data::isGameOver);
    f.Restart();
    EXPECT_FALSE(FlowFixture::HasStoredGame());
}

// Here the app is left through Relaunch, which saves a running game, so this shows that a finished
// one is not saved on leaving.
TEST(SavedGame, AGameThatEndedLeavesNoRecordBehind) {
    SettingScope noAds("ads_enabled", "false", "true");
    FlowFixture f;
    f.OpenTray();
    f.manager().isSaveMe = true;
    f.BoardWithOneMoveLeft(15);
    f.PlayTheLastMove();
    ASSERT_TRUE(Data::isGameOver);
    f.Relaunch();
    EXPECT_FALSE(FlowFixture::HasStoredGame());
    f.host.RunFor(Manager::FirstStepDelay() + 0.1f);
    EXPECT_EQ(f.manager().score, 0);
    // The last move adds one point to the 15 set up, and the best of 16 outlives the removed
    // record.
    EXPECT_EQ(f.manager().bestScore, 16);
}

}  // namespace
