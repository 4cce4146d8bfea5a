/*
 * Runs the house-ad provider under a headless host and checks what the application gets to hear:
 * pause, reward, close and resume, in that order. SetUp puts a recorder component into the world,
 * starts the ad session and subscribes listeners, so component callbacks and ad events land in one
 * shared list. Tests move time by running frames; an ad can be shown about a second after it was
 * asked for. Drawing is static state that outlives a test: those that look at overlays, touches or
 * text switch it on, and TearDown switches it off again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/ads/HouseAdsView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace eng;

namespace {

const std::vector<std::string> UNITS = {"rewardedvideo", "interstitial", "banner"};

// Filled by both the recorder and the event listeners, so that one comparison covers the order
// between the two kinds. It outlives a test, hence the clear in SetUp.
std::vector<std::string> heard;

class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

class HouseAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        UI::Reset();
        World::Create("recorder")->AddComponent<PauseRecorder>();
        HouseAds::Init("test-key", UNITS);
        auto& e = HouseAds::Events();
        e.videoRewarded.AddListener([](const AdPlacement&) { heard.push_back("rewarded"); });
        e.videoClosed.AddListener([] { heard.push_back("closed"); });
        e.interstitialClosed.AddListener([] { heard.push_back("interstitialClosed"); });
    }
    void TearDown() override {
        HouseAds::SetDrawing(false);
        // The time scale is static; a test that froze it at 0 would otherwise freeze the next one
        // too.
        Time::timeScale = 1;
        UI::Reset();
    }

    // A failed ASSERT here leaves this helper, not the calling test, which then runs on with the
    // failure recorded.
    void StartVideo() {
        host.RunFor(1.1f);
        ASSERT_TRUE(HouseAds::IsRewardedVideoAvailable());
        HouseAds::ShowRewardedVideo();
        host.Frame();
        ASSERT_EQ(HouseAds::Shown(), ShownAd::RewardedVideo);
    }
    // Press and release go into frames of their own. The third frame leaves room for a close to be
    // reported, since that comes a frame after the closing.
    void Tap(Vector2 p) {
        host.QueueTouch(TouchPhase::Began, p);
        host.Frame();
        host.QueueTouch(TouchPhase::Ended, p);
        host.Frame();
        host.Frame();
    }
    // Asks whether the world holds an object of this name; it says nothing of what is drawn.
    static bool Visible(const char* name) { return World::Find(name) != nullptr; }

    HeadlessHost host;
};

// The video plays on real time: a game frozen by a time scale of 0 still gets its reward.
TEST_F(HouseAdsTest, WatchedVideoReachesTheApplicationAsRewardCloseResume) {
    Time::timeScale = 0;
    StartVideo();
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    // Counted from the end of StartVideo, 4.9 s is still short of the reward and 5.1 s is past it.
    host.RunFor(4.9f);
    EXPECT_EQ(heard.size(), 1u);
    host.RunFor(0.2f);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "rewarded", "closed", "resume"}));
}

TEST_F(HouseAdsTest, InterstitialPausesTheApplicationUntilClosed) {
    HouseAds::LoadInterstitial();
    host.RunFor(1.1f);
    HouseAds::ShowInterstitial();
    // Unlike the video, the card does not end by itself: after 30 s the pause is still the one
    // entry.
    host.RunFor(30);
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    HouseAds::CloseShownAd();
    EXPECT_EQ(heard.size(), 1u);  // reported from the next frame
    host.Frame();
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "interstitialClosed", "resume"}));
}

TEST_F(HouseAdsTest, SessionOutlivesSceneChangesButNotTheWorld) {
    World::RegisterScene("HouseAdsOther", [] {});
    // The scene changes before the video has become available, so the session must carry its
    // loading across the change.
    host.LoadScene("HouseAdsOther");
    host.RunFor(1.1f);
    EXPECT_TRUE(HouseAds::IsRewardedVideoAvailable());
    // A second host brings a new world while the fixture's own host still exists. The session is
    // static, yet it must end with the world it was started in.
    HeadlessHost fresh;
    EXPECT_FALSE(HouseAds::IsInitialized());
    EXPECT_FALSE(HouseAds::IsRewardedVideoAvailable());
}

TEST_F(HouseAdsTest, HeadlessProviderBuildsNoOverlay) {
    HouseAds::SetDrawing(false);
    // The helper's own checks pass without drawing: the ad counts as shown even though no objects
    // are built for it.
    StartVideo();
    EXPECT_FALSE(Visible("RewardedVideo"));
    EXPECT_FALSE(HouseAds::CloseButtonScreenPoint().has_value());
}

TEST_F(HouseAdsTest, VideoOverlayTakesTouchesAndItsCloseButtonSkipsTheReward) {
    HouseAds::SetDrawing(true);
    StartVideo();
    host.Frame();
    ASSERT_TRUE(Visible("RewardedVideo"));
    // A point near the corner must hit the overlay, or touches there would fall through to the
    // game.
    EXPECT_NE(UI::RaycastAt({10, 10}), nullptr);
    // Two seconds in is well short of the reward, so closing now must give no "rewarded" entry.
    host.RunFor(2);
    auto close = HouseAds::CloseButtonScreenPoint();
    ASSERT_TRUE(close.has_value());
    Tap(*close);
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "closed", "resume"}));
    EXPECT_FALSE(Visible("RewardedVideo"));
}

// The close button shows its count and works once the count has run out.
TEST_F(HouseAdsTest, InterstitialCardCountsDownAndThenClosesByItsButton) {
    HouseAds::SetDrawing(true);
    HouseAds::LoadInterstitial();
    host.RunFor(1.1f);
    HouseAds::ShowInterstitial();
    host.RunFor(0.1f);
    ASSERT_TRUE(Visible("Interstitial"));
    // The path follows the object names of the overlay. The pointer is kept and read again below,
    // which relies on the same Text being updated as the count runs.
    const Text* mark =
        World::Find("Interstitial")->transform()->Find("Card/Close/Mark")->gameObject()->GetComponent<Text>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "5");
    Tap(*HouseAds::CloseButtonScreenPoint());
    EXPECT_EQ(HouseAds::Shown(), ShownAd::Interstitial) << "a press during the count does nothing";
    // With the 0.1 s and the tap's frames a little over 2.6 s have passed. Less than 2.4 s of five
    // remain, shown as 3: the count is rounded up.
    host.RunFor(2.5f);
    EXPECT_EQ(mark->text(), "3");
    host.RunFor(2.5f);
    EXPECT_EQ(mark->text(), "\u00d7");
    Tap(*HouseAds::CloseButtonScreenPoint());
    EXPECT_EQ(HouseAds::Shown(), ShownAd::None);
    EXPECT_FALSE(Visible("Interstitial"));
}

TEST_F(HouseAdsTest, AHeadlineShrinksToFitItsLineAndAShortOneKeepsItsSize) {
    EXPECT_FLOAT_EQ(HouseAdsView::FittingSize("Short", 56, 540), 56);
    const std::string longLine = "A headline far too long for the card it sits on";
    const float size = HouseAdsView::FittingSize(longLine, 56, 540);
    EXPECT_LT(size, 56);
    // The size is cut to a whole number for measuring, so 23.7 would be measured at 23.
    EXPECT_LE(Fonts::Measure(TextKey{longLine, static_cast<int>(size), true}).x, 540);
}

TEST_F(HouseAdsTest, BannerIsAStripOfItsHeightAtTheBottom) {
    HouseAds::SetDrawing(true);
    HouseAds::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    host.RunFor(1.1f);
    GameObject* banner = World::Find("Banner");
    ASSERT_NE(banner, nullptr);
    const int height = HouseAds::BannerHeight();
    EXPECT_GT(height, 0);
    // A tenth of a screen 960 high, so below 96. In the points tested next, y grows upward from
    // the bottom edge and x 270 is the middle of a width of 540.
    EXPECT_LT(height, 960 / 10);
    // Just inside the strip is banner; just above it is not.
    EXPECT_EQ(UI::RaycastAt({270, height - 2.0f}), banner);
    EXPECT_NE(UI::RaycastAt({270, height + 2.0f}), banner);
    HouseAds::HideBanner();
    host.Frame();
    EXPECT_FALSE(Visible("Banner"));
}

// Both lines of the strip keep to their row at every window shape, the longest line included.
TEST_F(HouseAdsTest, BannerLinesFitTheirStripAtEveryWindowSize) {
    HouseAds::SetCreatives(
        {{"Beat the clock", "120 seconds on the clock. Clear lines to win more time.", "9", 8}});
    // Started again after the creatives are replaced, so that the banner loaded below carries the
    // long line.
    HouseAds::Init("test-key", UNITS);
    HouseAds::SetDrawing(true);
    HouseAds::LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    host.RunFor(1.1f);
    GameObject* banner = World::Find("Banner");
    ASSERT_NE(banner, nullptr);
    const Canvas* canvas = banner->transform()->parent()->gameObject()->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    struct Size {
        int w, h;
    };
    for (Size size : {Size{540, 960}, Size{390, 844}, Size{360, 640}, Size{320, 480}, Size{1280, 720},
                      Size{1920, 1080}, Size{1080, 2400}}) {
        Screen::SetSize(size.w, size.h);
        host.Frame();
        const float scale = canvas->ScaleFactor();
        int lines = 0;
        for (Transform* child : banner->transform()->children()) {
            const Text* line = child->gameObject()->GetComponent<Text>();
            if (!line) continue;
            ++lines;
            // Measured as the line is drawn: at its size in screen pixels.
            const int px = static_cast<int>(std::lround(line->fontSize * scale));
            // Measuring gives pixels, the row's size is in canvas units. With a font size of 20
            // and a scale of 1.5, px is 30 and the measured size times 20/30 is comparable with
            // the row.
            const Vector2 drawn =
                Fonts::Measure(TextKey{line->text(), px, line->bold}) * (line->fontSize / px);
            const Vector2 room = UI::RectOf(child->gameObject())->Size();
            EXPECT_LE(drawn.x, room.x) << size.w << " x " << size.h << ": " << line->text();
            EXPECT_LE(drawn.y, room.y) << size.w << " x " << size.h << ": " << line->text();
            EXPECT_GE(px, 8) << size.w << " x " << size.h << ": still readable";
        }
        // Without this count the loop would also pass on a banner that has no text at all.
        EXPECT_EQ(lines, 2);
    }
    // The creatives are static and TearDown leaves them alone, so the test clears its own.
    HouseAds::SetCreatives({});
}

}  // namespace
