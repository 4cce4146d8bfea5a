/*
 * Edits the player's name through queued keys and text, and checks what the box, the saved
 * preference and the next request make of it. The helpers run a frame after queueing, so the box
 * has taken the input before the next check. A test presses and clears the box first, then types,
 * then leaves it by a confirmation, Escape or a press elsewhere.
 */
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "game/leaderboard/LeaderBoardFixture.h"
#include "leaderboard/HiScore.h"

// The rename box as a player uses it: pressed, typed into through the host's text events.
namespace {

class RenameFieldTest : public LeaderBoardFixture {
protected:
    eng::InputField& field() { return *board().inputField; }
    void Key(eng::KeyCode key) {
        host.QueueKey(key);
        host.Frame(FRAME);
    }
    void Type(const std::u32string& text) {
        host.QueueText(text);
        host.Frame(FRAME);
    }
    // Presses the box and deletes the name in it, one Backspace a frame.
    void PressAndClear() {
        Tap(field().gameObject());
        ASSERT_TRUE(field().isFocused()) << "the press lands on the box";
        // The bound ends the loop even if Backspace has no effect; the assertion below then
        // reports the text left over.
        for (int i = 0; i < LeaderBoard::MAX_NAME_LENGTH && !field().text().empty(); ++i)
            Key(eng::KeyCode::Backspace);
        ASSERT_EQ(field().text(), "");
    }
    std::string NameSent() const {
        const auto asked = UrlsOf("get_send_score_three_tab");
        if (asked.empty()) return "";
        const std::string& u = asked.back();
        // 13 is the length of "&player_name=". The result runs from there to the next & and stays
        // percent-encoded: "Zo%C3%AB%20K" for "Zoë K".
        const size_t from = u.find("&player_name=") + 13;
        return u.substr(from, u.find('&', from) - from);
    }
};

TEST_F(RenameFieldTest, TheTypedNameIsSentWhetherEnterOrTheRenameButtonConfirmsIt) {
    Seed(3);
    struct Case {
        const char* how;
        std::function<void()> confirm;
    };
    const Case cases[] = {
        {"Enter", [this] { Key(eng::KeyCode::Return); }},
        {"the RENAME button", [this] { Tap(Child(board().botUI, "ButtonRename")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OpenBoardInMenu();
        PressAndClear();
        Type(U"Zoë");
        // A second text event has to add to the first, not replace it.
        Type(U" K");
        EXPECT_EQ(field().text(), "Zoë K");
        EXPECT_EQ(field().textComponent->text(), "Zoë K");
        EXPECT_TRUE(field().CaretVisible()) << "the caret is lit while typing";
        c.confirm();
        EXPECT_FALSE(field().isFocused());
        ASSERT_TRUE(Idle());
        Run(0.5f);
        EXPECT_EQ(NameSent(), "Zo%C3%AB%20K");
        EXPECT_EQ(eng::PreferenceStore::GetString(Data::KEY_NAME_PLAYER), "Zoë K");
        EXPECT_EQ(board().playerHiScores->txtName->text(), "Zoë K");
        EXPECT_EQ(Data::idPopup, 3);
        board().Hide();
        Run(0.5f);
    }
}

// While the box has focus, Escape goes to it, drops the typed text and leaves the popup number at
// 3. With the focus gone, the next one reaches the screen and takes the number to 0.
TEST_F(RenameFieldTest, EscapeLeavesTheBoxWithTheNameItHadAndOnlyTheNextEscapeClosesTheScreen) {
    Seed(3);
    OpenBoardInMenu();
    const std::string before = Data::namePlayer;
    const size_t asked = UrlsOf("get_send_score_three_tab").size();
    PressAndClear();
    Type(U"Nobody");
    Escape();
    EXPECT_FALSE(field().isFocused());
    EXPECT_EQ(field().text(), before);
    EXPECT_EQ(Data::idPopup, 3) << "the screen stays open";
    EXPECT_TRUE(board().Frame->gameObject()->activeSelf());
    Run(0.5f);
    EXPECT_EQ(UrlsOf("get_send_score_three_tab").size(), asked) << "nothing was renamed";
    Escape();
    Run(0.5f);
    EXPECT_EQ(Data::idPopup, 0);
}

TEST_F(RenameFieldTest, TheBoxTakesTwentyCharactersAndLeavesTheKeysToTheGameOnceLeft) {
    Seed(3);
    OpenBoardInMenu();
    PressAndClear();
    Type(U"ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Twenty of the 25 letters fit, up to T. The limit counts characters: with T deleted, é fits
    // as the twentieth although the text is then 21 bytes long.
    EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRST");
    Type(U"Z");
    EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRST");
    Key(eng::KeyCode::Backspace);
    Type(U"é");
    EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRSé");
    // A press elsewhere ends the edit as it stands; the keys are the game's again.
    Tap(board().topUI);
    EXPECT_FALSE(field().isFocused());
    EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRSé");
    Type(U"more");
    EXPECT_EQ(field().text(), "ABCDEFGHIJKLMNOPQRSé");
    Escape();
    Run(0.5f);
    EXPECT_EQ(Data::idPopup, 0) << "Escape closes the screen again";
}

}  // namespace
