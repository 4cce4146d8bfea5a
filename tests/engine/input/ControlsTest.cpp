/*
 * Checks the table that ties each action to one key and one pad button: rebinding, looking up an
 * action's input in the current frame, and saving and loading as text. A key or button belongs to
 * at most one action, except None, which many may share. The table and the frame's input are
 * static, so the fixture restores the defaults around each test and clears the input afterwards.
 */
#include <gtest/gtest.h>

#include "engine/input/Controls.h"
#include "engine/input/Input.h"

namespace {

using eng::Action;
using eng::Controls;
using eng::KeyCode;
using eng::PadButton;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { Controls::ResetToDefaults(); }
    void TearDown() override {
        Controls::ResetToDefaults();
        eng::Input::Clear();
    }
};

TEST_F(ControlsTest, AKeyOrButtonAnotherActionHasIsRefusedAndChangesNothing) {
    // A refusal must leave the old binding in place, which the check after each refused call
    // confirms.
    EXPECT_FALSE(Controls::BindKey(Action::Up, KeyCode::Space)) << "Space places";
    EXPECT_EQ(Controls::Of(Action::Up).key, KeyCode::Up);
    EXPECT_FALSE(Controls::BindButton(Action::Back, PadButton::A));
    EXPECT_EQ(Controls::Of(Action::Back).button, PadButton::B);

    EXPECT_TRUE(Controls::BindKey(Action::Up, KeyCode::W));
    EXPECT_TRUE(Controls::BindKey(Action::Up, KeyCode::W)) << "its own key again";
    // This depends on the binding of W above: once Up has moved to W, the arrow key it held has no
    // owner and Down can take it.
    EXPECT_TRUE(Controls::BindKey(Action::Down, KeyCode::Up)) << "freed by the move";
    EXPECT_TRUE(Controls::BindKey(Action::Left, KeyCode::None));
    EXPECT_TRUE(Controls::BindKey(Action::Right, KeyCode::None)) << "any number of actions may have none";
    EXPECT_EQ(Controls::KeyOwner(KeyCode::W), Action::Up);
}

TEST_F(ControlsTest, AnActionIsDownOnTheFrameOfItsKeyOrItsButton) {
    ASSERT_TRUE(Controls::BindKey(Action::Confirm, KeyCode::E));
    eng::Input::SetFrameInput({}, {KeyCode::Return});
    EXPECT_FALSE(Controls::Down(Action::Confirm)) << "the old key no longer confirms";
    eng::Input::SetFrameInput({}, {KeyCode::E});
    EXPECT_TRUE(Controls::Down(Action::Confirm));
    // Empties the keys first, so that only the button can bring the action down. The order
    // matters, since setting the frame's keys also drops its buttons, as the last check shows.
    eng::Input::SetFrameInput({}, {});
    eng::Input::SetFrameButtons({PadButton::A}, 1);
    EXPECT_TRUE(Controls::Down(Action::Confirm));
    EXPECT_FALSE(Controls::Down(Action::Back));
    eng::Input::SetFrameInput({}, {});
    EXPECT_FALSE(Controls::Down(Action::Confirm)) << "a new frame forgets the button";
}

TEST_F(ControlsTest, TheTableReadsBackAsWrittenAndADamagedTextChangesNothing) {
    ASSERT_TRUE(Controls::BindKey(Action::Slot1, KeyCode::Q));
    ASSERT_TRUE(Controls::BindButton(Action::Slot2, PadButton::Y));
    const std::string saved = Controls::Serialize();
    // Going back to the defaults first proves that the values read below come from the parsed
    // text, not from the bindings made above.
    Controls::ResetToDefaults();
    ASSERT_TRUE(Controls::Parse(saved));
    EXPECT_EQ(Controls::Of(Action::Slot1).key, KeyCode::Q);
    EXPECT_EQ(Controls::Of(Action::Slot2).button, PadButton::Y);

    std::string doubled = saved;
    // The 7 is the length of "slot1=Q". The search must succeed, as replace throws when given
    // npos.
    doubled.replace(doubled.find("slot1=Q"), 7, "slot1=Tab");
    // Cuts the text off before the "back=" entry, so a table lacking actions is refused too.
    std::string partial = saved.substr(0, saved.find("back="));
    std::string unknownKey = saved;
    unknownKey.replace(unknownKey.find("slot1=Q"), 7, "slot1=Hyper");
    std::string twice = saved + "up=W/None\n";
    const std::string damaged[] = {doubled, partial, unknownKey, twice,
                                   "",      "up",    "=/\n",     saved + "jump=J/None\n"};
    for (const std::string& text : damaged) {
        EXPECT_FALSE(Controls::Parse(text)) << text;
        // Comparing the whole table shows that a text failing part way, such as a good table with
        // a bad last line, leaves none of its entries behind.
        EXPECT_EQ(Controls::Serialize(), saved) << text;
    }
}

TEST_F(ControlsTest, TheDefaultsGiveEveryKeyAndButtonOneAction) {
    for (int a = 0; a < Controls::COUNT; ++a) {
        const auto action = static_cast<Action>(a);
        const eng::Binding& b = Controls::Of(action);
        // The second argument leaves the action itself out of the search, so any owner found is a
        // different action with the same key.
        EXPECT_FALSE(Controls::KeyOwner(b.key, action)) << Controls::ActionName(action);
        EXPECT_FALSE(Controls::ButtonOwner(b.button, action)) << Controls::ActionName(action);
        // Saved tables store names, so each default must survive the trip to its name and back.
        EXPECT_EQ(Controls::KeyFromName(Controls::KeyName(b.key)), b.key);
        EXPECT_EQ(Controls::ButtonFromName(Controls::ButtonName(b.button)), b.button);
    }
}

}  // namespace
