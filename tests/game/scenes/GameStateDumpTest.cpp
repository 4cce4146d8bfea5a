/*
 * Checks the JSON snapshot that DumpGameState takes of a running scene: a game in progress, a
 * tutorial board and a tray with pieces that no longer fit. Each test first brings the live scene
 * into a known state and then reads the fields, so a new snapshot is needed after each change it
 * should show.
 */
#include <gtest/gtest.h>

#include "game/GameStateDump.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

TEST(GameStateDump, HoldsTheSceneTheScoreTheBoardTheTrayAndTheFlags) {
    GamePlayFixture f(8);
    f.OpenTray();
    std::vector<TrayPiece> tray = f.SetTray({28, 0, 29}, 5);
    // Dropping id 28, a single square, scores 1 and leaves two pieces. The first tray entry is
    // then slot 1, because pieces keep their slot numbers when one before them is gone.
    f.DragTo(tray[0], 2, 3);
    const nlohmann::ordered_json state = DumpGameState();

    EXPECT_EQ(state["scene"], "GamePlay");
    EXPECT_EQ(state["gameType"], 8);
    EXPECT_EQ(state["score"], 1);
    EXPECT_EQ(state["bestScore"], 1);
    EXPECT_EQ(state["flags"]["isPauseGame"], false);
    EXPECT_EQ(state["flags"]["countHelp"], 4);
    EXPECT_EQ(state["board"]["cells"][2][3], nlohmann::json::array({1, 5}));
    ASSERT_EQ(state["tray"].size(), 2u);
    EXPECT_EQ(state["tray"][0]["id"], 0);
    EXPECT_EQ(state["tray"][0]["slot"], 1);
    EXPECT_EQ(state["tray"][1]["id"], 29);
    EXPECT_EQ(state["tray"][1]["slot"], 2);
    EXPECT_EQ(state["tray"][1]["colour"], 5);
    EXPECT_EQ(state["tray"][1]["dimmed"], false);
    EXPECT_TRUE(state["effects"].is_object());
}

TEST(GameStateDump, TellsTheTutorialBoardItsTargetAndWhetherTheHandShows) {
    GamePlayFixture f(8, 1, 0);
    f.OpenTray();
    nlohmann::ordered_json tutorial = DumpGameState()["tutorial"];
    EXPECT_EQ(tutorial["countHelp"], 0);
    EXPECT_EQ(tutorial["target"], nlohmann::json::array({5, 3}));
    EXPECT_EQ(tutorial["handShown"], true);
    // Carried, the hand hides.
    const eng::Vector3 p = f.GrabPoint(f.tray().at(0));
    f.PickUp(f.tray().at(0));
    EXPECT_EQ(DumpGameState()["tutorial"]["handShown"], false);
    f.Touch(eng::TouchPhase::Ended, p);
    Data::countHelp = 3;
    tutorial = DumpGameState()["tutorial"];
    EXPECT_EQ(tutorial["countHelp"], 3);
    EXPECT_TRUE(tutorial["target"].is_null()) << "board 3 has no target";
}

TEST(GameStateDump, ADimmedPieceIsMarked) {
    GamePlayFixture f(8);
    f.OpenTray();
    f.manager().score = 3;
    f.FillAllBut({{0, 0}});
    f.SetTray({28, 0, 4});
    // Dimming is worked out by this call. With (0, 0) the one free cell, the single square 28
    // still fits, while 0 and 4 do not.
    f.manager().CheckAbilitiContinue();
    const nlohmann::ordered_json tray = DumpGameState()["tray"];
    EXPECT_EQ(tray[0]["dimmed"], false);
    EXPECT_EQ(tray[1]["dimmed"], true);
    EXPECT_EQ(tray[2]["dimmed"], true);
}

}  // namespace
