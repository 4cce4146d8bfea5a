/*
 * Exercises keyboard focus on a small canvas of buttons, always through whole host frames. Press
 * queues one key and runs one frame, after which a test reads the focused widget or the string to
 * which every clicked button adds its name. The navigator's switch and mark colour and the key
 * bindings are static, so they outlast a single test. SetUp therefore resets the UI and the
 * bindings before it builds the grid.
 */
#include <gtest/gtest.h>

#include "engine/input/Controls.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

namespace eng::test {
namespace {

// A 360 x 640 screen over the 720 x 1280 canvas; a grid of buttons
//   A B
//   C D
// and, when opened, a dialog over a full-screen shade with buttons Y (top) and N.
class FocusNavigatorTest : public RenderFixture {
protected:
    // The size is set in the constructor because gtest runs that before SetUp, so it is in place
    // when the base SetUp runs.
    FocusNavigatorTest() {
        W = 360;
        H = 640;
    }
    void SetUp() override {
        RenderFixture::SetUp();
        UI::Reset();
        Controls::ResetToDefaults();
        Transform* canvas = World::Create("Canvas")->transform();
        canvas->gameObject()->AddComponent<Canvas>();
        root = canvas;
        a = MakeButton("A", {200, 900});
        b = MakeButton("B", {520, 900});
        c = MakeButton("C", {200, 500});
        d = MakeButton("D", {520, 500});
    }
    // A test may rebind keys, and the bindings are static, so the defaults are put back for
    // whatever runs next.
    void TearDown() override {
        Controls::ResetToDefaults();
        RenderFixture::TearDown();
    }

    // Both anchors sit on the parent's bottom-left corner, so `at` counts from there for the grid
    // and for the dialog's buttons alike.
    Button* MakeButton(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        GameObject* go = UI::CreateObject(name, parent ? parent : root);
        RectTransform* rt = UI::RectOf(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->anchoredPosition = at;
        rt->sizeDelta = {200, 100};
        go->AddComponent<Image>()->SetColor(Color::White());
        Button* button = go->AddComponent<Button>();
        // The name is captured by copy, since the parameter is a reference that may name a
        // temporary gone by the time of a click.
        button->onClick.AddListener([this, name] { clicked += name; });
        return button;
    }
    // The buttons are children of the shade, so they lie above it and stay reachable. The closing
    // frame lets the navigator react before a test reads the focus.
    void OpenDialog() {
        Image* shade = UI::CreateShade(root);
        y = MakeButton("Y", {360, 800}, shade->transform());
        n = MakeButton("N", {360, 600}, shade->transform());
        host_->Frame();
    }
    void Press(KeyCode key) {
        host_->QueueKey(key);
        host_->Frame();
    }
    Selectable* focus() const { return FocusNavigator::Focused(); }

    Transform* root = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr, *y = nullptr, *n = nullptr;
    std::string clicked;
};

TEST_F(FocusNavigatorTest, TheArrowsGoToTheNearestButtonThatWayAndTabGoesRoundInReadingOrder) {
    Press(KeyCode::Down);
    EXPECT_EQ(focus(), a) << "the first key shows the focus on the first button";
    // From A the arrows walk B, B, D, C, A. Tab then goes along the top row, along the bottom row
    // and from D round to A.
    const std::pair<KeyCode, const char*> steps[] = {
        {KeyCode::Right, "B"}, {KeyCode::Right, "B"},  // nothing further that way
        {KeyCode::Down, "D"},  {KeyCode::Left, "C"},  {KeyCode::Up, "A"},  {KeyCode::Tab, "B"},
        {KeyCode::Tab, "C"},   {KeyCode::Tab, "D"},   {KeyCode::Tab, "A"},
    };
    for (const auto& [key, to] : steps) {
        Press(key);
        // ASSERT leaves the test here, before a null focus would be dereferenced.
        ASSERT_NE(focus(), nullptr);
        EXPECT_EQ(focus()->gameObject()->name, to) << Controls::KeyName(key);
    }
    EXPECT_TRUE(clicked.empty()) << "moving presses nothing";
}

TEST_F(FocusNavigatorTest, ConfirmPressesTheFocusedButtonAsATapWould) {
    int presses = 0;
    d->onPress.AddListener([&presses] { ++presses; });
    Press(KeyCode::Tab);
    Press(KeyCode::Return);
    EXPECT_EQ(clicked, "A");
    // Down goes from A to C and Right from C to D, so Space presses D and the string grows to AD.
    Press(KeyCode::Down);
    Press(KeyCode::Right);
    Press(KeyCode::Space);
    EXPECT_EQ(clicked, "AD");
    EXPECT_EQ(presses, 1);
    d->interactable = false;
    Press(KeyCode::Return);
    EXPECT_EQ(clicked, "AD") << "a button turned off loses the focus and is not pressed";
    EXPECT_EQ(focus(), nullptr);
}

TEST_F(FocusNavigatorTest, AnOpenDialogKeepsTheFocusOnItsOwnButtons) {
    Press(KeyCode::Tab);
    OpenDialog();
    EXPECT_EQ(focus(), nullptr) << "the button under the shade cannot be pressed, so not focused";
    Press(KeyCode::Tab);
    EXPECT_EQ(focus(), y);
    for (KeyCode k : {KeyCode::Tab, KeyCode::Down, KeyCode::Left, KeyCode::Right}) {
        Press(k);
        EXPECT_TRUE(focus() == y || focus() == n) << Controls::KeyName(k);
    }
    // Y is at height 800 and N at 600, so Up ends on Y whichever of the two the loop left focused.
    Press(KeyCode::Up);
    EXPECT_EQ(focus(), y);
    Press(KeyCode::Return);
    EXPECT_EQ(clicked, "Y");
}

TEST_F(FocusNavigatorTest, RemappedKeysNavigateAndOffMeansNoFocus) {
    ASSERT_TRUE(Controls::BindKey(Action::Next, KeyCode::N));
    Press(KeyCode::Tab);
    EXPECT_EQ(focus(), nullptr);
    Press(KeyCode::N);
    EXPECT_EQ(focus(), a);
    // The switch is static and must be turned on again at the end. The checks in between use
    // EXPECT, which carries on after a failure, so that line is still reached.
    FocusNavigator::enabled = false;
    Press(KeyCode::N);
    EXPECT_EQ(focus(), nullptr);
    Press(KeyCode::Return);
    EXPECT_TRUE(clicked.empty());
    FocusNavigator::enabled = true;
}

TEST_F(FocusNavigatorTest, TheFocusedButtonIsDrawnWithAHaloOfItsOwnShapeUnderIt) {
    FocusNavigator::markColor = Color::FromBytes(255, 215, 90);
    std::vector<DrawItem> before;
    UI::CollectOverlay(before, W, H);
    Press(KeyCode::Tab);
    std::vector<DrawItem> after;
    UI::CollectOverlay(after, W, H);
    ASSERT_EQ(after.size(), before.size() + 1);
    // A is the first thing the canvas draws, so its halo takes index 0 and its face moves to index
    // 1. The halo starts further left and up and is larger, so it shows on every side.
    const DrawItem& halo = after[0];
    const DrawItem& face = after[1];
    EXPECT_EQ(halo.color, FocusNavigator::markColor);
    EXPECT_LT(halo.origin.x, face.origin.x);
    EXPECT_LT(halo.origin.y, face.origin.y);
    EXPECT_GT(halo.axisX.x, face.axisX.x);
    EXPECT_GT(halo.axisY.y, face.axisY.y);
}

TEST_F(FocusNavigatorTest, LeftAndRightMoveAFocusedSlider) {
    GameObject* go = UI::CreateObject("Bar", root);
    RectTransform* rt = UI::RectOf(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->anchoredPosition = {360, 200};
    rt->sizeDelta = {400, 60};
    go->AddComponent<Image>()->SetColor(Color::White());
    auto* slider = go->AddComponent<Slider>();
    slider->SetValueWithoutNotify(50);
    // The bar is below both rows and comes last in reading order: A, B, C, D, then the slider on
    // the fifth Tab.
    for (int k = 0; k < 5; ++k) Press(KeyCode::Tab);
    ASSERT_EQ(focus(), slider);
    Press(KeyCode::Right);
    EXPECT_EQ(slider->value(), 50 + FocusNavigator::sliderStep);
    // The value is one step above 50 here, so two steps back leave it one step below.
    Press(KeyCode::Left);
    Press(KeyCode::Left);
    EXPECT_EQ(slider->value(), 50 - FocusNavigator::sliderStep);
    EXPECT_EQ(focus(), slider);
    Press(KeyCode::Up);
    // C and D are at the same height and both 160 units to the side of the bar's centre, so either
    // is a correct answer.
    EXPECT_TRUE(focus() == c || focus() == d);
}

}  // namespace
}  // namespace eng::test
