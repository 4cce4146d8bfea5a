/*
 * Checks that the leaderboard lists the board the player asked for, whichever was played last.
 * Tests seed the server under a board's name, tap the board buttons and compare the name in the
 * last request with the caption, title picture and rows on screen. One test goes through all four
 * boards in turn; the other holds replies back, so that an answer for one board is still
 * outstanding when another is chosen.
 */
#include "engine/ui/Graphic.h"
#include "game/leaderboard/LeaderBoardFixture.h"

// Which of the four boards the screen lists, and the player's choice of another.
namespace {

class LeaderBoardBoardsTest : public LeaderBoardFixture {
protected:
    static std::string Caption() { return board().boardCaption->text(); }
    // The buttons are found by name, which ends in the game type: Board8 to Board11.
    eng::GameObject* BoardButton(int type) {
        return Child(board().topUI, "Boards/Board" + std::to_string(type));
    }
    std::string LastThreeTabName() const {
        const auto asked = UrlsOf("get_send_score_three_tab");
        if (asked.empty()) return "";
        const std::string& u = asked.back();
        // 11 is the length of "&name_game=", so the name starts right behind it and runs to the
        // next &.
        const size_t from = u.find("&name_game=") + 11;
        return u.substr(from, u.find('&', from) - from);
    }
};

TEST_F(LeaderBoardBoardsTest, TheScreenNamesTheBoardItListsAndSwitchesBetweenTheFour) {
    // More than one page, so the 10 rows expected for this board are its first page and not all
    // its players.
    Seed(27, "Block_quorvat_jewelcu");
    Seed(2, "PravoliteBTarnel");
    // The last game was on the 8 × 8 board; the menu's start-up puts the type back to 10.
    Data::idTypeGame = 8;
    Data::Init();
    OpenMenu();
    ASSERT_EQ(Data::idTypeGame, 10);
    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
    ASSERT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(LastThreeTabName(), "PravoliteTarnel") << "the last board played";
    EXPECT_EQ(Caption(), "CLASSIC 8×8") << "and the screen says so";
    EXPECT_EQ(board().title->sprite(), board().titleSprites[0]);
    EXPECT_EQ(rows().TotalItemCount(), 0);

    struct Case {
        int type;
        std::string nameGame, caption;
        int rows;
        std::string first;
    };
    const Case cases[] = {
        {10, "Block_quorvat_jewelcu", "BIG 10×10", 10, "Seed 0"},
        {11, "PravoliteBTarnel", "BOMBS", 2, "Seed 0"},
        {9, "PravoliteRTarnel", "AGAINST TIME", 0, ""},
        {8, "PravoliteTarnel", "CLASSIC 8×8", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Tap(BoardButton(c.type));
        ASSERT_TRUE(Idle());
        Run(0.5f);
        EXPECT_EQ(LastThreeTabName(), c.nameGame);
        EXPECT_EQ(Caption(), c.caption);
        // Types 8 to 11 map to pictures 0 to 3: the bombs' type 11 uses picture 3.
        EXPECT_EQ(board().title->sprite(), board().titleSprites[static_cast<size_t>(c.type - 8)]);
        EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
        EXPECT_EQ(rows().TotalItemCount(), c.rows);
        if (c.rows) {
            EXPECT_EQ(rows().GetItemDataByIndex(0)->mName, c.first);
        }
    }
    EXPECT_EQ(Data::NAME_GAME, "PravoliteTarnel") << "looking at a board does not choose it for play";
}

TEST_F(LeaderBoardBoardsTest, ARankFromAnotherBoardIsNotShownAfterASwitch) {
    Seed(3, "Block_quorvat_jewelcu");
    OpenMenu();
    // Lets the menu's own requests finish, so that the replies held from here on are those of the
    // two boards.
    ASSERT_TRUE(Idle());
    HoldReplies();
    DataServer::instance->Request(DataServer::ACTION_THREE_TAB, true);
    ASSERT_TRUE(WaitForHeldReplies());
    Tap(BoardButton(11));
    // Both answers must be waiting before they are let go; only then does the first board's reply
    // arrive after the switch.
    ASSERT_TRUE(WaitForHeldReplies(2));
    ReleaseReplies(true);
    ASSERT_TRUE(Idle());
    Run(0.5f);
    EXPECT_EQ(Caption(), "BOMBS");
    // Nothing was seeded for the bomb board, so any row here would be one of the other board's
    // three players.
    EXPECT_EQ(rows().TotalItemCount(), 0) << "the 10 × 10 board's players are not listed as bomb players";
}

}  // namespace
