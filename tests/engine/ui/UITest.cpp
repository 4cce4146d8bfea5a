/*
 * Exercises the canvas UI, the text field's link to the platform, mouse-to-touch conversion and
 * GUI windows. Most tests build objects under one canvas, send touches or keys through whole host
 * frames, and then read widget state, the collected draw items or sampled pixels. Widget positions
 * are given in canvas units from the bottom-left, while draw items are in screen pixels from the
 * top-left, so expected numbers are halved and often flipped in y. The UI, GUI and text input keep
 * static state, which is why SetUp resets the first two and the test that installs a platform
 * resets the third.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MouseTouch.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"

namespace eng::test {
namespace {

// A 360 x 640 screen: the 720 x 1280 canvas at half scale, so canvas point (x, y) is
// screen pixel (x / 2, y / 2) from the bottom-left.
class UITest : public RenderFixture {
protected:
    // 360 / 720 and 640 / 1280 are both 0.5, and the helpers' divisions by 2 rely on this size.
    UITest() {
        W = 360;
        H = 640;
    }
    void SetUp() override {
        RenderFixture::SetUp();
        UI::Reset();
        GUI::Reset();
        canvasGo = World::Create("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
    }

    // A solid image with its rectangle centred at canvas point `at` (from the bottom-left).
    Image* Box(const std::string& name, Vector2 at, Vector2 size, Color c, Transform* parent = nullptr) {
        GameObject* go = UI::CreateObject(name, parent ? parent : canvasGo->transform());
        RectTransform* rt = UI::RectOf(go);
        // Only a box placed directly on the canvas is anchored to its corner. With a parent the
        // default anchors stay, and {0, 0} puts the box on the parent's middle.
        if (!parent) rt->SetAnchors({0, 0}, {0, 0});
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        Image* img = go->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
    // The listener keeps the pointer, so the caller's counter must live as long as the button can
    // be clicked.
    Button* MakeButton(Vector2 at, int* clicks) {
        Image* img = Box("button", at, {200, 100}, Color::White());
        Button* b = img->gameObject()->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Halves the canvas point to a screen pixel, still counted from the bottom, and runs the
    // frame, so the effect of the touch can be read as soon as this returns.
    void Touch(TouchPhase phase, Vector2 canvasPoint) {
        host_->QueueTouch(phase, {canvasPoint.x / 2, canvasPoint.y / 2});
        host_->Frame();
    }
    // The screen rectangle (top-left origin) of the first overlay item.
    SDL_FRect FirstRect() {
        // The items are not rotated here, so the x part of one axis and the y part of the other
        // are the width and height. An empty overlay gives an all-zero rectangle.
        std::vector<DrawItem> items;
        UI::CollectOverlay(items, W, H);
        if (items.empty()) return {0, 0, 0, 0};
        const DrawItem& it = items.front();
        return {it.origin.x, it.origin.y, it.axisX.x, it.axisY.y};
    }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

// The inputs are canvas units with y up, the result is pixels with y down. For example, position
// {20, -40} from the top-left corner is 20 units right and 40 down, so the pixel is (10, 20).
struct LayoutCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Vector3 scale;
    SDL_FRect expected;  // screen pixels, top-left origin
};

TEST_F(UITest, RectanglesFollowAnchorsPivotPositionSizeAndLocalScale) {
    // Where the anchors differ, the size is added to the span between them: 720 - 40 = 680 units,
    // or 340 pixels. The popped case is 200 * 1.1 = 220 units, 110 pixels, with its left edge at
    // 180 - 55 = 125. The last case grows up and right from its pivot at the screen's middle: 200
    // units is 100 pixels, so its top is at 320 - 100 = 220.
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {1, 1, 1},
         {155, 307.5f, 50, 25}},
        {"top-left corner, pivot at its own top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -40},
         {100, 50},
         {1, 1, 1},
         {10, 20, 50, 25}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -80},
         {1, 1, 1},
         {10, 20, 340, 600}},
        {"a bottom bar stretched across",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 0},
         {0, 100},
         {1, 1, 1},
         {0, 590, 360, 50}},
        {"popped to 1.1 about a centred pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {1.1f, 1.1f, 1},
         {125, 292.5f, 110, 55}},
        {"scaled about a bottom-left pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {2, 2, 1},
         {180, 220, 100, 100}},
    };
    GameObject* go = UI::CreateObject("panel", canvasGo->transform());
    go->AddComponent<Image>();
    RectTransform* rt = UI::RectOf(go);
    // One object serves all the cases, so every layout field is set on each round; one left out
    // would carry over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        go->transform()->SetLocalScale(c.scale);
        SDL_FRect r = FirstRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01);
        EXPECT_NEAR(r.y, c.expected.y, 0.01);
        EXPECT_NEAR(r.w, c.expected.w, 0.01);
        EXPECT_NEAR(r.h, c.expected.h, 0.01);
    }
}

TEST_F(UITest, OffsetsMoveTheCornersAndKeepTheOtherCornerInPlace) {
    RectTransform* rt = UI::RectOf(UI::CreateObject("safe", canvasGo->transform()));
    // Stretched, the rectangle has zero offsets. Raising the lower corner by 132 and lowering the
    // upper one by 132 makes the size delta -132 - 132 = -264, and the equal insets leave the
    // centre, and so the position, at 0.
    rt->Stretch();
    rt->SetOffsetMin({0, 132});
    rt->SetOffsetMax({0, -132});
    EXPECT_EQ(rt->offsetMin(), Vector2(0, 132));
    EXPECT_EQ(rt->offsetMax(), Vector2(0, -132));
    EXPECT_EQ(rt->sizeDelta, Vector2(0, -264));
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
    EXPECT_EQ(rt->Size(), Vector2(720, 1280 - 264));
}

// `match` matters only in the MatchWidthOrHeight mode, where 0 fits the width and 1 the height.
struct ScalerCase {
    const char* what;
    int w, h;
    Canvas::ScaleMode mode;
    float match;
    Vector2 canvasSize;
};

TEST_F(UITest, TheScalerKeepsTheReferenceRectangleWholeOnEveryWindowShape) {
    // Expand divides by the smaller of the two ratios to 720 x 1280. The tall phone has 1125 / 720
    // = 1.5625 against about 1.9, so its height becomes 2436 / 1.5625 = 1559.04. The landscape
    // window has 1080 / 1280 = 0.84375, so its width becomes 1920 / 0.84375 = 2275.56.
    const ScalerCase cases[] = {
        {"reference shape", 720, 1280, Canvas::ScaleMode::Expand, 0, {720, 1280}},
        {"tall phone: wider than needed vertically",
         1125,
         2436,
         Canvas::ScaleMode::Expand,
         0,
         {720, 1559.04f}},
        {"landscape window: the full height, extra width",
         1920,
         1080,
         Canvas::ScaleMode::Expand,
         0,
         {2275.56f, 1280}},
        {"match width", 1080, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 0, {720, 720}},
        {"match height", 1080, 1080, Canvas::ScaleMode::MatchWidthOrHeight, 1, {1280, 1280}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->scaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        Vector2 s = canvas->CanvasSize(c.w, c.h);
        EXPECT_NEAR(s.x, c.canvasSize.x, 0.05);
        EXPECT_NEAR(s.y, c.canvasSize.y, 0.05);
        // Only Expand promises to hold the whole reference rectangle. Matching the width of a
        // square window gives 720 x 720, which is shorter than 1280. The bounds leave a little
        // room for rounding.
        if (c.mode == Canvas::ScaleMode::Expand) {
            EXPECT_GE(s.x, 719.99f);
            EXPECT_GE(s.y, 1279.99f);
        }
    }
}

TEST_F(UITest, AButtonClicksOnlyWhenReleasedOverItAfterBeingPressed) {
    int clicks = 0;
    Button* button = MakeButton({360, 640}, &clicks);
    struct Gesture {
        const char* what;
        Vector2 down, up;
        bool interactable;
        int clicks;
    };
    // The button covers 260 to 460 across and 590 to 690 up, so (370, 650) is still on it and
    // (600, 1000) is not.
    const Gesture gestures[] = {
        {"tap on the button", {360, 640}, {370, 650}, true, 1},
        {"press on it, slide off, release outside", {360, 640}, {600, 1000}, true, 0},
        {"press outside, release on it", {600, 1000}, {360, 640}, true, 0},
        {"tap while not interactable", {360, 640}, {360, 640}, false, 0},
    };
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.what);
        // The button and its counter are shared by all the gestures, so the count starts again
        // from zero for each.
        clicks = 0;
        button->interactable = g.interactable;
        Touch(TouchPhase::Began, g.down);
        EXPECT_EQ(clicks, 0) << "nothing fires on the press";
        // The pointer reaches the release point in a frame of its own, so sliding off the button
        // is seen before the touch ends.
        Touch(TouchPhase::Moved, g.up);
        EXPECT_EQ(clicks, 0);
        Touch(TouchPhase::Ended, g.up);
        EXPECT_EQ(clicks, g.clicks);
    }
}

TEST_F(UITest, ShadesInactiveObjectsAndLaterSiblingsDecideWhatThePointerHits) {
    int clicks = 0;
    Button* button = MakeButton({360, 640}, &clicks);
    // The same point is tapped every time, so only changes to the objects there can change the
    // count.
    auto tap = [&] {
        Touch(TouchPhase::Began, {360, 640});
        Touch(TouchPhase::Ended, {360, 640});
    };
    // Made after the button, the shade is the later sibling and so lies on top of it.
    Image* shade = UI::CreateShade(canvasGo->transform());
    tap();
    EXPECT_EQ(clicks, 0) << "a shade over the button takes the press";
    // RaycastAt takes screen pixels: (180, 320) is the canvas point (360, 640) that the taps use.
    EXPECT_EQ(UI::RaycastAt({180, 320}), shade->gameObject());

    shade->gameObject()->SetActive(false);
    tap();
    EXPECT_EQ(clicks, 1) << "an inactive shade is not hit";

    // The shade is still inactive at this point, so the tap finds neither object and the count
    // stays at 1.
    button->gameObject()->SetActive(false);
    tap();
    EXPECT_EQ(clicks, 1) << "an inactive button is not hit";
    button->gameObject()->SetActive(true);

    shade->gameObject()->SetActive(true);
    // The shade is active again, so its place among the siblings is all that lets the tap through.
    shade->transform()->SetAsFirstSibling();
    tap();
    EXPECT_EQ(clicks, 2) << "under the button the shade no longer blocks it";
}

// The walk tells components apart by their UI part: classes derived from the UI's own keep
// their base's part, and what is not one of them is no part at all.
TEST_F(UITest, DerivedUiClassesAreDrawnClippedAndHitLikeTheirBases) {
    // These classes add nothing of their own, so the part each reports has to come from its base.
    // Plain derives straight from Component and so reports none.
    struct Badge : Image {};
    struct Window : RectMask2D {};
    struct Cover : FullScreenRect {};
    struct Inner : Canvas {};
    struct Plain : Component {};
    const struct {
        Component* c;
        Component::UiPart part;
    } parts[] = {
        {canvas, Component::UiPart::Canvas},
        {UI::RectOf(canvasGo), Component::UiPart::Layout},
        {canvasGo->AddComponent<Plain>(), Component::UiPart::None},
        {canvasGo->AddComponent<Badge>(), Component::UiPart::Graphic},
        {canvasGo->AddComponent<Window>(), Component::UiPart::Clip},
        {canvasGo->AddComponent<Cover>(), Component::UiPart::FullScreen},
        {canvasGo->AddComponent<InputField>(), Component::UiPart::Field},
        {canvasGo->AddComponent<Button>(), Component::UiPart::None},
        {canvasGo->AddComponent<Inner>(), Component::UiPart::Canvas},
    };
    // typeid on the dereferenced pointer gives the dynamic type, so a failure names the derived
    // class.
    for (const auto& p : parts) EXPECT_EQ(p.c->uiPart(), p.part) << typeid(*p.c).name();
    // The object now carries a mask, a full-screen mark and a second canvas. A fresh canvas keeps
    // them out of the drawing checks below.
    World::Destroy(canvasGo);
    canvasGo = World::Create("Canvas");
    canvasGo->AddComponent<Canvas>();

    // A window 200 x 200 at the centre clips a derived image twice its size.
    GameObject* window = UI::CreateObject("window", canvasGo->transform());
    UI::RectOf(window)->sizeDelta = {200, 200};
    Window* mask = window->AddComponent<Window>();
    GameObject* badgeGo = UI::CreateObject("badge", window->transform());
    UI::RectOf(badgeGo)->sizeDelta = {400, 400};
    badgeGo->AddComponent<Badge>()->SetColor({1, 0, 0, 1});
    // A nested canvas is drawn as part of its parent's tree, not once more as a root.
    badgeGo->AddComponent<Inner>();
    std::vector<DrawItem> items;
    UI::CollectOverlay(items, W, H);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].clipped);
    EXPECT_EQ(items[0].clipW, 100) << "200 canvas units at half scale";
    EXPECT_EQ(UI::RaycastAt({180, 320}), badgeGo) << "a derived image is hit";

    mask->enabled = false;
    // The list is emptied first so that the count belongs to this call alone.
    items.clear();
    UI::CollectOverlay(items, W, H);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FALSE(items[0].clipped) << "a disabled mask clips nothing";

    // A derived full-screen mark covers the whole screen whatever its parents do.
    badgeGo->AddComponent<Cover>();
    // By its own size the image would be 400 units, or 200 pixels, wide. With the mark it is 360 x
    // 640, the whole screen.
    EXPECT_EQ(FirstRect().w, static_cast<float>(W));
    EXPECT_EQ(FirstRect().h, static_cast<float>(H));
}

// A 400-unit bar centred at canvas x 360: its left end is x 160, its right end x 560.
TEST_F(UITest, ASliderTakesTheValueUnderThePressAndFollowsADragAlongItsBar) {
    Image* bar = Box("bar", {360, 640}, {400, 60}, Color::White());
    Image* fill = Box("fill", {0, 0}, {400, 60}, Color::Black(), bar->transform());
    fill->type = Image::Type::Filled;
    // The fill lies over the bar and would otherwise take the press itself; the slider sits on the
    // bar.
    fill->raycastTarget = false;
    auto* slider = bar->gameObject()->AddComponent<Slider>();
    slider->fill = fill;
    std::vector<int> fired;
    slider->onValueChanged.AddListener([&](int v) { fired.push_back(v); });
    host_->Frame();

    struct Step {
        const char* what;
        TouchPhase phase;
        float x;
        int value;
    };
    // The value is the distance along the bar in hundredths: (260 - 160) / 400 gives 25. Points
    // past an end are held at 0 or 100, and x 559 gives 99.75, which rounds to 100.
    const Step steps[] = {
        {"press at a quarter", TouchPhase::Began, 260, 25},
        {"drag to the middle", TouchPhase::Moved, 360, 50},
        {"drag past the right end", TouchPhase::Moved, 700, 100},
        {"drag past the left end", TouchPhase::Moved, 20, 0},
        {"release", TouchPhase::Ended, 20, 0},
        {"press at the right end", TouchPhase::Began, 559, 100},
        {"release in place", TouchPhase::Ended, 559, 100},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        Touch(s.phase, {s.x, 640});
        EXPECT_EQ(slider->value(), s.value);
        EXPECT_FLOAT_EQ(fill->fillAmount(), s.value / 100.0f);
    }
    // Seven steps give five events, because the two releases leave the value where it was.
    EXPECT_EQ(fired, (std::vector<int>{25, 50, 100, 0, 100})) << "once per change";

    slider->interactable = false;
    Touch(TouchPhase::Began, {260, 640});
    Touch(TouchPhase::Ended, {260, 640});
    EXPECT_EQ(slider->value(), 100) << "not while not interactable";
    // 140 is held to 100, and the event count checked below stays at five.
    slider->SetValueWithoutNotify(140);
    EXPECT_EQ(slider->value(), 100) << "clamped";
    EXPECT_EQ(fired.size(), 5u);
}

TEST_F(UITest, ThePointerIsOverTheUIForAWholePressThatBeganOnIt) {
    int clicks = 0;
    MakeButton({360, 640}, &clicks);
    // Sends one touch and returns what a component sees from inside its own Update, where game
    // code would ask. The second frame repeats the phase, except that Began becomes Stationary so
    // that one press does not begin twice.
    auto over = [&](TouchPhase phase, Vector2 canvasPoint) {
        host_->QueueTouch(phase, {canvasPoint.x / 2, canvasPoint.y / 2});
        bool result = false;
        GameObject* probe = World::Create("probe");
        // `out` points at a local of the enclosing call, so the probe has to be destroyed before
        // that call returns.
        struct Probe : Component {
            bool* out;
            explicit Probe(bool* o) : out(o) {}
            void Update() override { *out = UI::IsPointerOverUI(); }
        };
        probe->AddComponent<Probe>(&result);
        host_->Frame();  // the probe starts next frame: ask once more after it
        host_->QueueTouch(phase == TouchPhase::Began ? TouchPhase::Stationary : phase,
                          {canvasPoint.x / 2, canvasPoint.y / 2});
        host_->Frame();
        World::Destroy(probe);
        return result;
    };
    EXPECT_FALSE(over(TouchPhase::Began, {100, 100})) << "empty canvas";
    // Ends the first press, so the next Began starts a new one and is judged by its own place.
    over(TouchPhase::Ended, {100, 100});
    EXPECT_TRUE(over(TouchPhase::Began, {360, 640})) << "on the button";
    // The same point gave false when a press began there, so the answer now comes from where this
    // press started.
    EXPECT_TRUE(over(TouchPhase::Moved, {100, 100})) << "dragged off the button";
    EXPECT_EQ(clicks, 0);
}

TEST_F(UITest, ChildrenDrawOverTheirParentAndLaterSiblingsOverEarlierOnes) {
    Image* back = Box("back", {360, 640}, {400, 400}, {1, 0, 0, 1});
    Image* front = Box("front", {360, 640}, {200, 200}, {0, 1, 0, 1});
    Image* child = Box("child", {0, 0}, {50, 50}, {0, 0, 1, 1}, back->transform());
    EXPECT_TRUE(Near(Sample(180, 320), 0, 255, 0)) << "the later sibling";
    // The front box reaches 50 pixels from the centre and the back box 100, so 70 pixels out only
    // the back box is left.
    EXPECT_TRUE(Near(Sample(180 + 70, 320), 255, 0, 0)) << "beyond the front box, the back box";
    // Moving the front box to first place puts the back box and its child after it in drawing
    // order; the child covers the centre.
    front->transform()->SetAsFirstSibling();
    EXPECT_TRUE(Near(Sample(180, 320), 0, 0, 255)) << "the back box's child now tops everything";
    child->gameObject()->SetActive(false);
    EXPECT_TRUE(Near(Sample(180, 320), 255, 0, 0));
    // The back box, the largest, spans pixels 80 to 280 across and 220 to 420 down, so (5, 5) is
    // outside everything on the canvas.
    EXPECT_TRUE(Near(Sample(5, 5), 0, 0, 0)) << "the world shows where the canvas has nothing";
}

TEST_F(UITest, TheCanvasDrawsOverTheWorld) {
    Put(Square("#00ff00"), {0, 0, -5});
    Box("banner", {360, 640}, {100, 100}, {1, 1, 1, 1});
    EXPECT_TRUE(Near(Sample(180, 320), 255, 255, 255));
    // The banner is 50 pixels wide and ends 25 from the centre, so at 40 the world's square shows.
    EXPECT_TRUE(Near(Sample(180 + 40, 320), 0, 255, 0));
}

TEST_F(UITest, ASlicedImageKeepsItsBordersAndStretchesItsMiddle) {
    const Sprite* frame = MakeSprite("frame", "<rect width=\"60\" height=\"60\" fill=\"#ffffff\"/>", 60, 60);
    Image* img = Box("panel", {360, 640}, {400, 200}, Color::White());
    img->SetSprite(frame);
    img->type = Image::Type::Sliced;
    img->border = {20, 20, 20, 20};
    std::vector<DrawItem> items;
    UI::CollectOverlay(items, W, H);
    // Three columns by three rows, listed row by row, so index 1 is in the middle column and index
    // 4 is the centre piece.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_FLOAT_EQ(items[0].axisX.x, 10) << "a corner is 20 canvas units, 10 pixels";
    EXPECT_FLOAT_EQ(items[1].axisX.x, 180) << "the middle column takes the rest of 400";
    // The centre's height is 200 - 20 - 20 = 160 units, or 80 pixels.
    EXPECT_FLOAT_EQ(items[4].axisY.y, 80);
    // Without its centre the image keeps the eight pieces round the edge.
    img->fillCenter = false;
    items.clear();
    UI::CollectOverlay(items, W, H);
    EXPECT_EQ(items.size(), 8u);
}

TEST_F(UITest, AFilledImageShowsTheFractionOfItsRectangle) {
    Image* bar = Box("progress", {360, 640}, {400, 20}, Color::White());
    bar->SetSprite(Square("#ffffff"));
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(0.25f);
    std::vector<DrawItem> items;
    UI::CollectOverlay(items, W, H);
    ASSERT_EQ(items.size(), 1u);
    // The full bar is 200 pixels and a quarter of it is 50. The texture coordinate stops at the
    // same quarter, so the picture is cut off and not squeezed.
    EXPECT_FLOAT_EQ(items[0].axisX.x, 50);
    EXPECT_FLOAT_EQ(items[0].u1, 0.25f);
}

TEST_F(UITest, TextOutlinesAndShadowsDrawUnderTheGlyphs) {
    GameObject* go = UI::CreateObject("score", canvasGo->transform());
    UI::RectOf(go)->sizeDelta = {400, 100};
    Text* text = go->AddComponent<Text>("1234", 48);
    text->outlineWidth = 3;
    text->shadow = true;
    std::vector<DrawItem> items;
    UI::CollectOverlay(items, W, H);
    // A number is drawn glyph by glyph: four layers of four glyphs.
    ASSERT_EQ(items.size(), 16u) << "shadow outline, shadow, outline, glyphs";
    // The items come layer by layer, four glyphs each, so glyph g of a layer is at layer * 4 + g.
    // Layers 0 and 2 are the outlines of the shadow and of the text; 1 and 3 have no outline.
    for (int layer = 0; layer < 4; ++layer)
        for (int g = 0; g < 4; ++g) {
            const DrawItem& it = items[static_cast<size_t>(layer * 4 + g)];
            EXPECT_EQ(it.text.text, std::string(1, "1234"[g])) << layer;
            EXPECT_EQ(it.text.outline > 0, layer % 2 == 0) << layer;
            // The first glyph of a layer has none before it to compare with; the others must stand
            // further right than their neighbour.
            if (g > 0) {
                EXPECT_GT(it.origin.x, items[static_cast<size_t>(layer * 4 + g - 1)].origin.x);
            }
        }
    EXPECT_EQ(items[0].color, Color(0, 0, 0, 0.5f));
    // Font size 48 at half scale is 24 pixels.
    EXPECT_EQ(items[15].text.px, 24) << "rasterised at its size on screen";
    EXPECT_EQ(items[15].color, Color::White());

    // A word is one block per layer.
    text->SetText("BEST");
    items.clear();
    UI::CollectOverlay(items, W, H);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_GT(items[0].text.outline, 0);
    EXPECT_EQ(items[3].text.outline, 0);
    EXPECT_EQ(items[3].text.text, "BEST");
}

TEST_F(UITest, AnInputFieldTakesTypedTextUpToItsLimitAndEndsOnReturnOrAPressElsewhere) {
    Image* box = Box("name", {360, 640}, {400, 80}, Color::White());
    auto* field = box->gameObject()->AddComponent<InputField>();
    GameObject* textGo = UI::CreateObject("text", box->transform());
    UI::RectOf(textGo)->Stretch();
    field->textComponent = textGo->AddComponent<Text>("", 40);
    GameObject* hintGo = UI::CreateObject("hint", box->transform());
    UI::RectOf(hintGo)->Stretch();
    field->placeholder = hintGo->AddComponent<Text>("Your name", 40);
    field->characterLimit = 5;
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    // This text has to be dropped, not kept for later: the field holds exactly the next typed word
    // once it has the focus.
    host_->QueueText(U"ignored");
    host_->Frame();
    EXPECT_EQ(field->text(), "") << "typing does nothing before the field is focused";

    Touch(TouchPhase::Began, {360, 640});
    Touch(TouchPhase::Ended, {360, 640});
    ASSERT_TRUE(field->isFocused());
    host_->QueueText(U"Zoë");
    host_->Frame();
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_EQ(field->textComponent->text(), "Zoë");
    EXPECT_FALSE(field->placeholder->enabled) << "the hint hides once there is text";
    // The ë is one code point but two bytes in UTF-8. Three of the five places are taken, so x and
    // y fit and the rest is cut.
    host_->QueueText(U"xyzw");
    host_->Frame();
    EXPECT_EQ(field->text(), "Zoëxy") << "five code points at most";
    host_->QueueKey(KeyCode::Backspace);
    host_->Frame();
    EXPECT_EQ(field->text(), "Zoëx");

    std::vector<DrawItem> items;
    UI::CollectOverlay(items, W, H);
    ASSERT_FALSE(items.empty());
    // The caret is the last item collected, so it is drawn over the box and the text.
    EXPECT_EQ(items.back().kind, DrawKind::Solid) << "the caret follows the text";
    EXPECT_GT(items.back().origin.x, 180) << "after the centred text's middle";

    host_->QueueKey(KeyCode::Return);
    host_->Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Zoëx"});

    Touch(TouchPhase::Began, {360, 640});
    Touch(TouchPhase::Ended, {360, 640});
    ASSERT_TRUE(field->isFocused());
    // The box covers 160 to 560 across and 600 to 680 up, so this point is outside it. The press
    // alone ends the edit; no release is needed.
    Touch(TouchPhase::Began, {100, 100});
    EXPECT_FALSE(field->isFocused()) << "a press elsewhere ends the edit";
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(UITest, AFocusedFieldHasTheEditingKeysTellsThePlatformWhereItIsAndTakesWhatItsBoxReports) {
    Image* box = Box("name", {360, 640}, {400, 80}, Color::White());
    auto* field = box->gameObject()->AddComponent<InputField>();
    GameObject* textGo = UI::CreateObject("text", box->transform());
    UI::RectOf(textGo)->Stretch();
    field->textComponent = textGo->AddComponent<Text>("", 40);
    field->characterLimit = 6;
    field->SetText("Old");
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    std::vector<ScreenRect> begun;
    std::vector<std::string> begunWith;
    int ended = 0;
    // The first callback runs when an edit begins and gets the field's text, its screen rectangle
    // and its limit; the second runs when the edit ends. Both hold references to locals of this
    // test, so they are detached by the Reset at the end.
    TextInput::SetPlatform({[&](const std::string& text, ScreenRect r, int limit) {
                                EXPECT_EQ(limit, 6);
                                begun.push_back(r);
                                begunWith.push_back(text);
                            },
                            [&] { ++ended; }, nullptr});
    auto pressBox = [&] {
        Touch(TouchPhase::Began, {360, 640});
        Touch(TouchPhase::Ended, {360, 640});
    };
    // Whether a key pressed now reaches GetKeyDown and GetEditKeyDown.
    auto keysSeen = [](KeyCode k) {
        // The key is put straight into the input state and no frame runs, so the field never acts
        // on it. Clearing afterwards keeps it from leaking into later steps.
        Input::SetFrameInput({}, {k});
        auto seen = std::pair{Input::GetKeyDown(k), Input::GetEditKeyDown(k)};
        Input::Clear();
        return seen;
    };

    EXPECT_EQ(keysSeen(KeyCode::S), std::pair(true, false)) << "no field edits: keys are the game's";
    pressBox();
    ASSERT_TRUE(field->isFocused());
    ASSERT_EQ(begun.size(), 1u);
    // The canvas point (160..560, 600..680) at half scale, origin bottom-left.
    EXPECT_FLOAT_EQ(begun[0].x, 80);
    EXPECT_FLOAT_EQ(begun[0].y, 300);
    EXPECT_FLOAT_EQ(begun[0].width, 200);
    EXPECT_FLOAT_EQ(begun[0].height, 40);
    EXPECT_EQ(keysSeen(KeyCode::S), std::pair(false, true)) << "the field has the letters";
    EXPECT_EQ(keysSeen(KeyCode::F3), std::pair(true, false)) << "and only the editing keys";

    // Escape ends the edit with the text the field had when it was pressed.
    host_->QueueText(U"er");
    host_->Frame();
    // The typed letters are added after the existing text, and five characters are within the
    // limit of six.
    EXPECT_EQ(field->text(), "Older");
    host_->QueueKey(KeyCode::Escape);
    host_->Frame();
    EXPECT_FALSE(field->isFocused());
    // Cancelling brings back the old text and still tells the platform that the edit is over, but
    // submits nothing.
    EXPECT_EQ(field->text(), "Old");
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(keysSeen(KeyCode::Escape), std::pair(true, false)) << "the next Escape is the game's";

    // The platform's own box: its whole text replaces the field's (cut to the limit), and the
    // Return typed in it confirms.
    pressBox();
    TextInput::ReportText("Phone typed");
    host_->Frame();
    // The first six characters are kept, and the sixth is the space.
    EXPECT_EQ(field->text(), "Phone ");
    TextInput::ReportKey(KeyCode::Return);
    host_->Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, std::vector<std::string>{"Phone "});

    // Its box losing the focus ends the edit as it stands; so does the field's object hiding.
    pressBox();
    TextInput::ReportLeft();
    host_->Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Phone ");
    pressBox();
    box->gameObject()->SetActive(false);
    // Hiding the object is noticed during a frame, so one has to run before the checks.
    host_->Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(TextInput::Editing());
    // One end for each of the four edits: Escape, Return, the box left and the object hidden.
    EXPECT_EQ(ended, 4);
    // The second edit begins with the text Escape restored, and the last two with what the
    // platform's box reported.
    EXPECT_EQ(begunWith, (std::vector<std::string>{"Old", "Old", "Phone ", "Phone "}));
    TextInput::Reset();
}

// The two lists run in step: entry f of `phases` is what must be seen after entry f of `events`.
// An empty inner list means no touch in that frame.
struct MouseCase {
    const char* what;
    std::vector<std::function<void(MouseTouch&)>> events;  // one entry per frame
    std::vector<std::vector<TouchPhase>> phases;           // touches seen in each frame
};

TEST(MouseTouchTest, MouseEventsBecomeTouchPhasesWithoutLosingAny) {
    // The point is captured by copy, because the returned function is stored in the table and
    // called long after this call has ended.
    auto press = [](Vector2 p) { return [p](MouseTouch& m) { m.Press(p); }; };
    auto move = [](Vector2 p) { return [p](MouseTouch& m) { m.Move(p); }; };
    auto release = [](Vector2 p) { return [p](MouseTouch& m) { m.Release(p); }; };
    auto idle = [](MouseTouch&) {};
    auto cancel = [](MouseTouch& m) { m.Cancel(); };
    using P = TouchPhase;
    // At most one phase comes out per frame, so further events wait. A press and release in one
    // frame give Began and then, in the idle frame, Ended; a release and new press give Ended and
    // then Began.
    const MouseCase cases[] = {
        {"press, move, hold, release",
         {press({1, 1}), move({5, 5}), idle, release({5, 5}), idle},
         {{P::Began}, {P::Moved}, {P::Stationary}, {P::Ended}, {}}},
        {"a click inside one frame",
         {[](MouseTouch& m) {
              m.Press({1, 1}), m.Release({1, 1});
          },
          idle, idle},
         {{P::Began}, {P::Ended}, {}}},
        {"focus lost while pressed", {press({1, 1}), cancel, idle}, {{P::Began}, {P::Canceled}, {}}},
        {"a release and a new press in one frame",
         {press({1, 1}),
          [](MouseTouch& m) {
              m.Release({1, 1});
              m.Press({9, 9});
          },
          idle},
         {{P::Began}, {P::Ended}, {P::Began}}},
        {"motion without a press", {move({3, 3}), idle}, {{}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own MouseTouch, so no waiting phase is left over from the one before.
        MouseTouch m;
        for (size_t f = 0; f < c.events.size(); ++f) {
            c.events[f](m);
            std::vector<TouchPhase> seen;
            for (const Touch& t : m.NextFrame()) seen.push_back(t.phase);
            EXPECT_EQ(seen, c.phases[f]) << "frame " << f;
        }
    }
}

TEST_F(UITest, AGuiWindowFollowsADragThatBeganInsideIt) {
    // The window's place is kept in `rect`: each pass hands it to GUI::Window and stores the
    // rectangle that comes back, which is how a drag lasts from frame to frame.
    struct Overlay : GUIBehaviour {
        GUIRect rect{10, 10, 75, 50};
        void OnGUI() override {
            rect = GUI::Window(
                0, rect,
                [](int) {
                    // The drag area is far larger than the window, so a press anywhere inside the
                    // window can move it.
                    GUI::DragWindow({0, 0, 10000, 10000});
                },
                "");
        }
    };
    auto* overlay = World::Create("overlay")->AddComponent<Overlay>();
    // Points here count from the top-left as GUI rectangles do, while touches count from the
    // bottom, so y is flipped: 20 becomes 640 - 20 = 620.
    auto frame = [&](TouchPhase phase, Vector2 topLeft) {
        host_->QueueTouch(phase, {topLeft.x, static_cast<float>(H) - topLeft.y});
        host_->Frame();
        // The touch is set again by hand for the GUI pass, which the test runs itself after the
        // host's frame, and is cleared when that pass is done.
        Input::SetFrameInput({eng::Touch{0, {topLeft.x, static_cast<float>(H) - topLeft.y}, phase}}, {});
        GUI::RunFrame();
        Input::Clear();
    };
    frame(TouchPhase::Began, {20, 20});
    frame(TouchPhase::Moved, {120, 220});
    // The pointer moved by (100, 200), so the corner goes from (10, 10) to (110, 210) and the size
    // stays.
    EXPECT_EQ(overlay->rect, (GUIRect{110, 210, 75, 50}));
    frame(TouchPhase::Ended, {120, 220});
    // The window now covers 110 to 185 across and 210 to 260 down, so (300, 300) is outside it.
    frame(TouchPhase::Began, {300, 300});
    frame(TouchPhase::Moved, {320, 320});
    EXPECT_EQ(overlay->rect, (GUIRect{110, 210, 75, 50})) << "a drag that began outside leaves it";
}

}  // namespace
}  // namespace eng::test
