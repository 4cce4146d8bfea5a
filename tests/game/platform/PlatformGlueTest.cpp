/*
 * Tests three platform components on hosts of chosen window sizes: the camera that fits its design
 * to the screen, the inset for notched screens and the frame rate window. The camera and inset do
 * their work when the build ends, so their inputs are set between `BeginBuild` and `EndBuild` and
 * the results are read without running a frame. The frame rate window needs frames for its
 * average, and then a GUI pass whose draw commands the tests inspect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Camera.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "platform/AutoSetAnchorPosForIphonex.h"
#include "platform/CCamera.h"
#include "platform/HUDFPS.h"

namespace {

using eng::Vector2;

// A virtual screen has 100 units to one world unit, and the orthographic size is half the height:
// 6.7 belongs to a virtual height of 1340. The virtual width is that height times the aspect, so
// 540 x 960 gives 753.75.
struct FitCase {
    const char* what;
    int w, h;
    float orthographicSize, virtualWidth, virtualHeight;
};

// A host of the wanted size must exist first, as the fit reads the screen. A null `design` keeps
// the component's default values.
CCamera* MakeCamera(void (*design)(CCamera&) = nullptr) {
    eng::GameObject* go = eng::World::Create("Main Camera");
    go->AddComponent<eng::Camera>();
    eng::World::BeginBuild();  // the design values are set before the start-up step
    CCamera* c = go->AddComponent<CCamera>();
    if (design) design(*c);
    eng::World::EndBuild();
    return c;
}

// The camera's size and the virtual screen it fitted to.
void ExpectFit(const CCamera& cc, const FitCase& c) {
    EXPECT_NEAR(cc.cam->orthographicSize, c.orthographicSize, 1e-3);
    EXPECT_NEAR(cc.virtualWidth, c.virtualWidth, 0.05);
    EXPECT_NEAR(cc.virtualHeight, c.virtualHeight, 0.05);
}

// The visible width in world units. The size is half the height, so at 540 x 960 this is 2 * 6.7 *
// 0.5625, about 7.54.
float VisibleWidth(const CCamera& c) {
    return 2 * c.cam->orthographicSize * static_cast<float>(eng::Screen::width) /
           static_cast<float>(eng::Screen::height);
}

TEST(CCameraTest, TheDefaultDesignKeepsBoardTrayAndBarWholeOnPhonesTabletsAndWideWindows) {
    const FitCase cases[] = {
        {"portrait window 540 x 960", 540, 960, 6.7f, 753.75f, 1340},
        {"tall phone 1125 x 2436", 1125, 2436, 7.7952f, 720, 1559.04f},
        {"tablet 1536 x 2048", 1536, 2048, 6.7f, 1005, 1340},
        {"square window 1080 x 1050", 1080, 1050, 6.7f, 1378.29f, 1340},
        {"landscape window 1920 x 1080", 1920, 1080, 6.7f, 2382.22f, 1340},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::HeadlessHost host(1, c.w, c.h);
        CCamera* cc = MakeCamera();
        ExpectFit(*cc, c);
        // Board cells reach x = +-3.02 (+ half a cell), the tray's pieces y = -5.35, the top
        // bar's edge y = 6.6.
        EXPECT_GE(VisibleWidth(*cc) / 2, 3.55f);
        EXPECT_GE(cc->cam->orthographicSize, 6.6f);
    }
}

TEST(CCameraTest, ADesignWithEqualWidthsKeepsTheVisibleWidthFixed) {
    const int shapes[][2] = {{540, 960}, {1125, 2436}, {1536, 2048}, {1080, 1080}, {1920, 1080}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(std::to_string(s[0]) + " x " + std::to_string(s[1]));
        eng::HeadlessHost host(1, s[0], s[1]);
        CCamera* cc = MakeCamera([](CCamera& c) {
            c.minWidth = c.maxWidth = 720;
            // Wide enough limits for these shapes: a width of 720 needs heights from 405 at 1920 x
            // 1080 to 1559.04 at 1125 x 2436.
            c.minHeight = 400;
            c.maxHeight = 1600;
        });
        EXPECT_TRUE(cc->matchWidth);
        EXPECT_NEAR(VisibleWidth(*cc), 7.2f, 1e-3);
        EXPECT_NEAR(cc->virtualWidth, 720, 0.05);
        // `GetWidth` gives half of the visible width, in world units.
        EXPECT_FLOAT_EQ(cc->GetWidth(), 3.6f);
    }
}

TEST(CCameraTest, ALandscapeDesignClampsTheAspectAndKeepsItsWidthOnNarrowScreens) {
    // The design covers aspects from 1280 / 720, about 1.78, to 1600 / 800 = 2. At 1024 x 768 the
    // aspect is 1.33, so the width stays 1280 and the height becomes 960; at 2400 x 1000 it is
    // 2.4, so the height stays 720 and the width becomes 1728.
    const FitCase cases[] = {
        {"at the design's shape", 1920, 1080, 3.6f, 1280, 720},
        {"narrower than the design: the width stays", 1024, 768, 4.8f, 1280, 960},
        {"wider than the design: the height stays", 2400, 1000, 3.6f, 1728, 720},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::HeadlessHost host(1, c.w, c.h);
        CCamera* cc = MakeCamera([](CCamera& d) {
            d.landscape = true;
            d.minWidth = 1280;
            d.maxWidth = 1600;
            d.minHeight = 720;
            d.maxHeight = 800;
        });
        EXPECT_NEAR(cc->minAspect, 1280.0f / 720, 1e-4);
        EXPECT_NEAR(cc->maxAspect, 2, 1e-4);
        ExpectFit(*cc, c);
    }
}

TEST(CCameraTest, AResizedScreenIsRefittedOnTheNextFrameAndSubscribersHear) {
    eng::HeadlessHost host(1, 540, 960);
    CCamera* cc = MakeCamera();
    int calls = 0;
    // Subscribed after the first fit, so that one is not counted.
    cc->onScreenSizeChanged.push_back([&] { ++calls; });
    host.Frame();
    EXPECT_EQ(calls, 0) << "no refit while the size stays";
    eng::Screen::SetSize(1536, 2048);
    host.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cc->screenWidth, 1536);
    // Both shapes fit at 6.7, so the size alone would not reveal a refit; the call count and the
    // stored width do.
    EXPECT_NEAR(cc->cam->orthographicSize, 6.7f, 1e-4);
}

struct NotchCase {
    const char* what;
    int w, h;
    float referenceHeight;
    Vector2 offsetMin, offsetMax;
    float factor;
};

// The portrait factor is 132 / 2436. Multiplied by the canvas's reference height it gives the
// inset in canvas units: 132 for 2436, about 69.4 for 1280. In landscape the insets are fixed
// numbers and the factor stays 0. The size 1125 x 2435 shows that the match is exact.
TEST(NotchInsetTest, OnlyTheTwoNotchScreenSizesAreInset) {
    const NotchCase cases[] = {
        {"portrait notch, reference 2436: 132 at top and bottom",
         1125,
         2436,
         2436,
         {0, 132},
         {0, -132},
         0.054187194f},
        {"portrait notch, reference 1280",
         1125,
         2436,
         1280,
         {0, 1280 * 132 / 2436.0f},
         {0, -1280 * 132 / 2436.0f},
         0.054187194f},
        {"landscape notch, reference 1125", 2436, 1125, 1125, {132, 63}, {-132, 0}, 0},
        {"one pixel short of the notch size", 1125, 2435, 2436, {0, 0}, {0, 0}, 0},
        {"an ordinary phone", 1080, 1920, 2436, {0, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::HeadlessHost host(1, c.w, c.h);
        eng::GameObject* canvasGo = eng::World::Create("Canvas");
        auto* canvas = canvasGo->AddComponent<eng::Canvas>();
        canvas->referenceResolution = {1125, c.referenceHeight};
        eng::GameObject* safe = eng::UI::CreateObject("SafeArea", canvasGo->transform());
        // Stretched first, so that the offsets start at zero and a screen without an inset can be
        // told by them.
        eng::UI::RectOf(safe)->Stretch();
        eng::World::BeginBuild();
        auto* inset = safe->AddComponent<AutoSetAnchorPosForIphonex>();
        // Set inside the build, so the canvas is known when the component starts.
        inset->mCanvas = canvas;
        eng::World::EndBuild();
        auto* rt = eng::UI::RectOf(safe);
        EXPECT_NEAR(rt->offsetMin().x, c.offsetMin.x, 1e-3);
        EXPECT_NEAR(rt->offsetMin().y, c.offsetMin.y, 1e-3);
        EXPECT_NEAR(rt->offsetMax().x, c.offsetMax.x, 1e-3);
        EXPECT_NEAR(rt->offsetMax().y, c.offsetMax.y, 1e-3);
        EXPECT_FLOAT_EQ(inset->factor, c.factor);
    }
}

struct RateCase {
    int fps;
    const char* text;
    eng::Color color;
};

TEST(HUDFPSTest, TheWindowShowsTheAverageRateInItsColour) {
    const RateCase cases[] = {
        {60, "60.0 FPS", {0, 1, 0, 1}},
        {20, "20.0 FPS", {1, 0, 0, 1}},
        {8, "8.0 FPS", {1, 0.92f, 0.016f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        eng::HeadlessHost host(1, 540, 960);
        // The GUI's state is static, so it is reset to keep the previous case's window out of the
        // position and colour checks.
        eng::GUI::Reset();
        HUDFPS::SetVisible(true);
        // The frame length sets the rate: steps of 1/20 s make the average 20 frames per second.
        // The run must last long enough for the text to be refreshed.
        host.RunFor(1.2f, 1.0f / static_cast<float>(c.fps));
        eng::GUI::RunFrame();
        const eng::DrawItem* label = nullptr;
        for (const auto& it : eng::GUI::Commands())
            if (it.kind == eng::DrawKind::Text) label = &it;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text.text, c.text);
        EXPECT_EQ(label->color, c.color) << "white text tinted by the rate's colour";
        EXPECT_EQ(eng::GUI::Commands().front().kind, eng::DrawKind::Solid) << "the window under the label";
        EXPECT_EQ(eng::GUI::Commands().front().origin, Vector2(10, 10));
    }
}

TEST(HUDFPSTest, TheDecimalsAreClampedAndTheTintCanBeOff) {
    eng::HeadlessHost host(1, 540, 960);
    eng::GUI::Reset();
    HUDFPS::SetVisible(true);
    HUDFPS* hud = eng::World::FindObjectsOfType<HUDFPS>().at(0);
    hud->nbDecimal = 12;
    hud->updateColor = false;
    host.RunFor(1.2f, 1.0f / 60);
    // The 12 decimals asked for become 10, so the text is "60." and ten digits, 13 characters in
    // total.
    EXPECT_EQ(hud->sFPS.size(), std::string("60.").size() + 10);
    eng::GUI::RunFrame();
    EXPECT_EQ(eng::GUI::Commands().back().color, eng::Color::White());
    hud->nbDecimal = -3;
    host.RunFor(0.6f, 1.0f / 60);
    // A negative count is taken as 0, and then the decimal point goes too.
    EXPECT_EQ(hud->sFPS, "60");
}

TEST(HUDFPSTest, ItKeepsItsDraggedPlaceAcrossSceneChangesAndCanBeHidden) {
    eng::HeadlessHost host(1, 540, 960);
    eng::World::RegisterScene("HudA", [] { eng::World::Create("a"); });
    eng::World::RegisterScene("HudB", [] { eng::World::Create("b"); });
    host.LoadScene("HudA");
    HUDFPS::SetVisible(true);
    HUDFPS* hud = eng::World::FindObjectsOfType<HUDFPS>().at(0);
    // Stands in for dragging the window. The new place must survive the load of a scene that makes
    // no such window itself.
    hud->startRect = {200, 300, 75, 50};
    host.LoadScene("HudB");
    host.Frame();
    auto all = eng::World::FindObjectsOfType<HUDFPS>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->startRect, (eng::GUIRect{200, 300, 75, 50}));
    HUDFPS::SetVisible(false);
    EXPECT_FALSE(HUDFPS::IsVisible());
    eng::GUI::RunFrame();
    EXPECT_TRUE(eng::GUI::Commands().empty());
    HUDFPS::SetVisible(true);
    EXPECT_TRUE(HUDFPS::IsVisible());
}

}  // namespace
