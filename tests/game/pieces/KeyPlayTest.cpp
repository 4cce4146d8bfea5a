/*
 * Plays the board with the keyboard and a game controller and checks that a carried piece behaves
 * as it does under a finger. A number key or button picks a piece up, the arrows move it cell by
 * cell, and a drop key tries to place it. Each press is queued and handled in a frame of its own,
 * so the next press acts on the state the last one left. The pieces, previews and sounds are those
 * of touch play, which lets one test compare both ways directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "board/PoolsCellShadown.h"
#include "config/DialogId.h"
#include "effects/PoolCrack.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "game/scenes/GamePlayFixture.h"

using eng::KeyCode;
using eng::PadButton;

namespace {

void Press(GamePlayFixture& f, KeyCode key) {
    f.host.QueueKey(key);
    f.host.Frame(GamePlayDriver::FRAME);
}

void Press(GamePlayFixture& f, PadButton button) {
    f.host.QueueButton(button);
    f.host.Frame(GamePlayDriver::FRAME);
}

// Arrow presses from the carried piece's cell to (i, j).
void Steer(GamePlayFixture& f, int i, int j) {
    // Read once, before any press: the loops count from this cell while the piece moves. From
    // (7,0) to (5,2) they send Down twice, then Right twice.
    const BPoint at = f.manager().keyPlay.cell();
    for (int k = at.x; k < i; ++k) Press(f, KeyCode::Up);
    for (int k = at.x; k > i; --k) Press(f, KeyCode::Down);
    for (int k = at.y; k < j; ++k) Press(f, KeyCode::Right);
    for (int k = at.y; k > j; --k) Press(f, KeyCode::Left);
    // The board's edge stops a piece without any error, so the arrival is checked before the test
    // goes on.
    ASSERT_EQ(f.manager().keyPlay.cell(), BPoint(i, j, 1));
}

// What a player can tell about a drop once it has settled; two drops count as the same when these
// agree.
struct Outcome {
    std::vector<std::vector<bool>> board;
    int score = 0;
    std::vector<std::string> sounds;
    size_t trayLeft = 0;
};

// One drop to be played both ways. The board function fills cells beforehand, and a null one
// leaves the board empty.
struct DropCase {
    const char* what;
    std::vector<int> tray;
    int slot;
    int i, j;
    std::function<void(GamePlayFixture&)> board;
};

Outcome Play(const DropCase& c, bool byKeys) {
    GamePlayFixture f;
    f.OpenTray();
    std::vector<TrayPiece> tray = f.SetTray(c.tray, 3);
    if (c.board) c.board(f);
    // Cleared after the set-up, so that the sounds compared belong to the pick-up and the drop.
    eng::AudioDevice::ClearPlayed();
    if (byKeys) {
        // Slot 0 is picked with key 1, slot 1 with key 2; the sum relies on the digit keys having
        // consecutive codes.
        Press(f, static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + c.slot));
        Steer(f, c.i, c.j);
        Press(f, KeyCode::Space);
    } else {
        f.DragTo(tray[c.slot], c.i, c.j);
    }
    // Gives a completed row and a new batch time to play out, so both ways are compared at rest.
    f.host.RunFor(1.5f);
    Outcome o;
    for (int i = 0; i < Data::MATRIX_N; ++i) {
        o.board.emplace_back();
        for (int j = 0; j < Data::MATRIX_N; ++j) o.board.back().push_back(f.cells().IsActiveCell(i, j));
    }
    o.score = f.manager().score;
    o.sounds = f.Sounds();
    o.trayLeft = f.tray().size();
    return o;
}

TEST(KeyPlay, AKeyboardDropIsTheSameDropAsATouchDrop) {
    const DropCase cases[] = {
        {"a plain drop", {3, 0, 1}, 0, 5, 2, nullptr},
        {"a drop that completes a row",
         {0, 4, 1},
         0,
         5,
         3,
         [](GamePlayFixture& f) {
             // Leaves columns 3 and 4 of row 5 open, the two cells the domino takes when dropped
             // at (5,3).
             for (int j = 0; j < Data::MATRIX_N; ++j)
                 if (j != 3 && j != 4) f.Fill(5, j, j % 6);
         }},
        {"the last piece of the tray, which brings a new batch", {4}, 0, 0, 0, nullptr},
    };
    for (const DropCase& c : cases) {
        const Outcome touch = Play(c, false), keys = Play(c, true);
        EXPECT_EQ(keys.board, touch.board) << c.what;
        EXPECT_EQ(keys.score, touch.score) << c.what;
        // Two drops that both failed would be equal as well, so a score is required.
        EXPECT_GT(keys.score, 0) << c.what;
        EXPECT_EQ(keys.sounds, touch.sounds) << c.what;
        EXPECT_EQ(keys.trayLeft, touch.trayLeft) << c.what;
    }
}

TEST(KeyPlay, APickedPieceStartsAtTheFirstCellWhereItFitsWithItsPreview) {
    GamePlayFixture f;
    f.OpenTray();
    f.SetTray({0, 1, 2});  // slot 0: "##", anchor on the left square
    const int n = Data::MATRIX_N;
    // The top row is full but for one cell; the next row has room from its first cell.
    for (int j = 0; j < n; ++j)
        if (j != 2) f.Fill(n - 1, j);
    // Only columns 0 and 1 stay open here, so the domino fits and completes the row.
    for (int j = 0; j < n; ++j)
        if (j != 0 && j != 1) f.Fill(n - 2, j);
    Press(f, KeyCode::Alpha1);
    // The search starts at the top row and goes from the left. With n = 8, row 7 has a single gap
    // at column 2, too narrow for the domino, so the piece starts at (6,0).
    EXPECT_EQ(f.manager().keyPlay.cell(), BPoint(n - 2, 0, 1));
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 2);
    EXPECT_EQ(PoolCrack::instance->CountCurrent(), n) << "the row it would complete glints";

    // Moved off the fitting cells: no shadow, no glint; the edge stops it.
    Press(f, KeyCode::Right);
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 0);
    EXPECT_EQ(PoolCrack::instance->CountCurrent(), 0);
    // More presses than the board has columns, so the edge is sure to be reached. The anchor stops
    // at n - 2, since the second square is then on n - 1.
    for (int k = 0; k < n + 2; ++k) Press(f, KeyCode::Right);
    EXPECT_EQ(f.manager().keyPlay.cell(), BPoint(n - 2, n - 2, 1)) << "the domino's right square stays on";

    // A drop where it does not fit keeps it carried, with the miss sound.
    eng::AudioDevice::ClearPlayed();
    Press(f, KeyCode::Return);
    EXPECT_TRUE(f.Played("move_bad"));
    EXPECT_FALSE(f.Played("move"));
    // Unlike a touch release, a refused key drop does not send the piece home, so the player can
    // move it on.
    EXPECT_EQ(f.manager().keyPlay.carriedSlot(), 0);
}

TEST(KeyPlay, BackPutsThePieceHomeAndOnlyTheNextBackOpensTheSettings) {
    GamePlayFixture f;
    f.OpenTray();
    std::vector<TrayPiece> tray = f.SetTray({0, 1, 2});
    Press(f, KeyCode::Alpha2);
    ASSERT_EQ(f.manager().keyPlay.carriedSlot(), 1);
    Press(f, KeyCode::Escape);
    // With nothing carried there is no slot at all, which is not the same as slot 0.
    EXPECT_FALSE(f.manager().keyPlay.carriedSlot());
    EXPECT_EQ(Data::idPopup, DialogId::NONE);
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 0);
    f.host.RunFor(0.3f);
    EXPECT_NEAR(tray[1]->mTranform->position().x, tray[1]->SlotPosition().x, 1e-4f);
    // Nothing is carried any more, so this press reaches the settings.
    Press(f, KeyCode::Escape);
    EXPECT_EQ(Data::idPopup, DialogId::SETTINGS);
}

TEST(KeyPlay, NextAndPreviousGoRoundTheSlotsThatHoldAPiece) {
    GamePlayFixture f;
    f.OpenTray();
    f.SetTray({0, 1, 2});
    Press(f, KeyCode::Alpha2);
    Press(f, KeyCode::Return);  // dropped where it started: slot 1 is empty now
    ASSERT_EQ(f.tray().size(), 2u);
    struct Step {
        PadButton button;
        int slot;
    };
    // A picks the first piece; the shoulders switch, skipping the empty slot.
    const Step steps[] = {{PadButton::A, 0},
                          {PadButton::RightShoulder, 2},
                          {PadButton::RightShoulder, 0},
                          {PadButton::LeftShoulder, 2}};
    for (const Step& s : steps) {
        Press(f, s.button);
        EXPECT_EQ(f.manager().keyPlay.carriedSlot(), s.slot);
    }
    // Switching lets go of the earlier piece, which needs this time to glide back.
    f.host.RunFor(0.3f);
    const TrayPiece home = f.tray()[0];
    EXPECT_EQ(home->idPosInBot, 0);
    EXPECT_NEAR(home->mTranform->position().x, home->SlotPosition().x, 1e-4f) << "switched away: back home";
}

TEST(KeyPlay, AGameControllerPicksMovesAndDropsAsTheKeysDo) {
    GamePlayFixture f;
    f.OpenTray();
    f.SetTray({0, 1, 2});
    Press(f, PadButton::A);
    const BPoint start = f.manager().keyPlay.cell();
    Press(f, PadButton::DpadDown);
    Press(f, PadButton::DpadRight);
    // Down lowers the row by one and right raises the column by one, so from (7,0) the piece comes
    // to (6,1).
    EXPECT_EQ(f.manager().keyPlay.cell(), BPoint(start.x - 1, start.y + 1, 1));
    Press(f, PadButton::A);
    EXPECT_TRUE(f.cells().IsActiveCell(start.x - 1, start.y + 1));
    EXPECT_TRUE(f.Played("move"));
    Press(f, PadButton::B);
    EXPECT_EQ(Data::idPopup, DialogId::SETTINGS) << "nothing carried: B goes back as Escape does";
}

TEST(KeyPlay, ATouchTakesTheBoardFromTheKeys) {
    GamePlayFixture f;
    f.OpenTray();
    std::vector<TrayPiece> tray = f.SetTray({0, 1, 2});
    Press(f, KeyCode::Alpha1);
    // The touch takes a different piece from the one the keys hold, so that one has to be let go
    // and its preview removed.
    f.PickUp(tray[2]);
    EXPECT_FALSE(f.manager().keyPlay.carriedSlot());
    EXPECT_EQ(PoolsCellShadown::instance->CountSuggest(), 0);
}

}  // namespace
