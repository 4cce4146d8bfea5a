#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game/game/FlowFixture.h"
#include "game/scenes/GamePlayFixture.h"

namespace {

constexpr int SINGLE = 28;

// Test bodies that go on with a piece after it left the tray, as a careless test would; each
// would read freed memory through a raw pointer.
void ReadsAPieceAfterItsDrop() {
    GamePlayFixture f(8);
    f.OpenTray();
    TrayPiece single = f.SetTray({SINGLE, 0, 1})[0];
    f.DragTo(single, 0, 0);
    EXPECT_EQ(single->id, SINGLE);
}

void DragsAPieceAgainAfterItsDrop() {
    GamePlayFixture f(8);
    f.OpenTray();
    TrayPiece single = f.SetTray({0, SINGLE})[1];
    f.DragTo(single, 0, 0);
    f.DragTo(single, 5, 5);
}

void UsesAPieceOfAClosedScene() {
    FlowFixture f(8);
    f.OpenTray();
    TrayPiece piece = f.tray()[2];
    f.Relaunch();
    f.PickUp(piece);
}

// Runs `body` as gtest runs a test body: a fatal failure ends it there.
void AsTestBody(void (*body)()) {
    try {
        body();
    } catch (const testing::AssertionException&) {
    }
}

}  // namespace

TEST(TrayPiece, UsingAPieceThatLeftTheTrayFailsTheTestWithAMessage) {
    EXPECT_FATAL_FAILURE(AsTestBody(ReadsAPieceAfterItsDrop),
                         "the piece 28 of slot 0 is used after its drop");
    EXPECT_FATAL_FAILURE(AsTestBody(DragsAPieceAgainAfterItsDrop),
                         "the piece 28 of slot 1 is used after its drop");
    EXPECT_FATAL_FAILURE(AsTestBody(UsesAPieceOfAClosedScene), "of slot 2 is used after its drop");
}

// The guard stays out of the way of a test that uses its pieces while they are in the tray.
TEST(TrayPiece, PiecesStillInTheTrayStayUsable) {
    GamePlayFixture f(8);
    f.OpenTray();
    const std::vector<TrayPiece> tray = f.SetTray({SINGLE, SINGLE, SINGLE});
    f.DragTo(tray[0], 0, 0);
    EXPECT_TRUE(f.cells().IsActiveCell(0, 0));
    EXPECT_TRUE(tray[0].dropped());
    EXPECT_FALSE(tray[1].dropped());
    EXPECT_EQ(tray[1]->idPosInBot, 1);
    EXPECT_EQ(f.tray().front(), tray[1]);
    EXPECT_FALSE(f.tray().front() == tray[0]);
    f.DragTo(tray[1], 7, 7);
    EXPECT_TRUE(f.cells().IsActiveCell(7, 7));
    EXPECT_TRUE(tray[1].dropped());
    EXPECT_FALSE(tray[2].dropped());
}
