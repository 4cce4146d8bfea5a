/*
 * Shows the interstitial over a real board and checks its layout and its content: the close button
 * against the settings gear, and the advertised board and headline against the board being played.
 * Both tests build a `GamePlayFixture` and pass it to `ShowInterstitial`, which leaves the ad open
 * for them to measure. Drawing is a static switch of `HouseAds`, so a test that turns it on
 * through the helper turns it off again at the end of each pass.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/ads/AdsSession.h"
#include "engine/ads/HouseAds.h"
#include "engine/ads/HouseAdsView.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/GamePlayFixture.h"
#include "platform/AdsController.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    // The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 1 and 1
    // to 2 fail at 1 < 1. Each box must have its smaller corner first.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The interstitial on the board of `type`, drawn, in a window of w x h.
void ShowInterstitial(GamePlayFixture& game) {
    eng::HouseAds::SetDrawing(true);
    game.OpenTray();
    AdsController::instance->RequestInterstitial();
    // Long enough for the load delay of about a second; showing comes only after the ad is known
    // to be loaded.
    game.host.RunFor(1.2f);
    ASSERT_TRUE(AdsController::instance->IsLoadedInterstitial());
    AdsController::instance->ShowInterstitial();
    game.host.RunFor(0.2f);
    ASSERT_EQ(eng::HouseAds::Shown(), eng::ShownAd::Interstitial);
}

TEST(HouseAdsInGameTest, TheInterstitialsCloseButtonIsClearOfTheSettingsGearOnEveryWindowShape) {
    struct Shape {
        int w, h;
    };
    for (Shape s : {Shape{540, 960}, Shape{1280, 720}, Shape{360, 800}, Shape{1080, 1050}}) {
        SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
        GamePlayFixture game(10, 1, GamePlayFixture::HELP_DONE, s.w, s.h);
        ShowInterstitial(game);
        const auto close = eng::HouseAds::CloseButtonScreenPoint();
        ASSERT_TRUE(close.has_value());
        // The button is 88 canvas units of the 720 x 1280 reference.
        const float half = 44 * std::min(s.w / 720.0f, s.h / 1280.0f);
        // The smaller of the two scales counts. At 540 x 960 both are 0.75, so half the button is
        // 33 pixels; at 1280 x 720 the height decides with 0.5625, giving 24.75.
        const Box button{close->x - half, close->y - half, close->x + half, close->y + half};
        // The gear lives in the world and the button on the screen, so a square of one world unit
        // around the gear is turned into screen points before the two are compared.
        const eng::Vector3 gear = eng::World::Find("ButtonSetting")->transform()->position();
        const eng::Vector2 a = game.host.WorldToScreen({gear.x - 0.5f, gear.y - 0.5f, 0});
        const eng::Vector2 b = game.host.WorldToScreen({gear.x + 0.5f, gear.y + 0.5f, 0});
        EXPECT_FALSE(button.Overlaps({a.x, a.y, b.x, b.y}))
            << "close at " << close->x << ", " << close->y << "; gear from " << a.x << ", " << a.y;
        eng::HouseAds::SetDrawing(false);
    }
}

TEST(HouseAdsInGameTest, EveryBoardsAdsPromoteAnotherBoardWithAHeadlineThatFitsOneLine) {
    for (int type : {8, 9, 10, 11}) {
        SCOPED_TRACE(type);
        GamePlayFixture game(type);
        ShowInterstitial(game);
        const eng::AdCreative& shown = eng::HouseAds::Session()->ShownCreative();
        EXPECT_NE(shown.promotes, std::to_string(type));
        // An empty name would pass the comparison above, as it differs from every board number.
        EXPECT_FALSE(shown.promotes.empty());
        EXPECT_NE(eng::HouseAds::Session()->BannerCreative().promotes, std::to_string(type));
        // "10 × 10" is one word: no plain space may part it.
        EXPECT_FALSE(std::regex_search(shown.headline, std::regex("[0-9] |[0-9]\u00d7 | \u00d7")));
        const eng::Text* headline = eng::World::Find("Interstitial")
                                        ->transform()
                                        ->Find("Card/Headline")
                                        ->gameObject()
                                        ->GetComponent<eng::Text>();
        ASSERT_NE(headline, nullptr);
        // With wrapping off a long headline would run on instead of breaking, so its width is
        // measured at the label's own font size and held to 540.
        EXPECT_FALSE(headline->wrap);
        EXPECT_LE(
            eng::Fonts::Measure(eng::TextKey{shown.headline, static_cast<int>(headline->fontSize), true}).x,
            540);
        eng::HouseAds::SetDrawing(false);
    }
}

}  // namespace
