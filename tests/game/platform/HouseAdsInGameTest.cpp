/*
 * Plays real boards with the house ads drawn and checks where an ad sits on the screen, which
 * board it promotes and what an open dialog does to the banner. Two helpers bring a
 * GamePlayFixture to the point where an interstitial or a banner is up, running enough frames for
 * the ad to load; the tests then ask eng::HouseAds and look up scene objects by name. Drawing is
 * switched through a static call and not through the fixture, so each loop pass turns it on in a
 * helper and off again at its end.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/ads/AdsSession.h"
#include "engine/ads/HouseAds.h"
#include "engine/ads/HouseAdsView.h"
#include "engine/input/Screen.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "game/Manager.h"
#include "game/scenes/GamePlayFixture.h"
#include "platform/AdsController.h"
#include "screens/GameOver.h"
#include "screens/GamePlayUI.h"

namespace {

struct Box {
    float x0, y0, x1, y1;
    // Strict on all four sides, so boxes that only share an edge are apart: 0..10 and 10..20 do
    // not overlap. Both corners must be ordered, low before high.
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The interstitial on the board of `type`, drawn, in a window of w x h.
void ShowInterstitial(GamePlayFixture& game) {
    eng::HouseAds::SetDrawing(true);
    game.OpenTray();
    AdsController::instance->RequestInterstitial();
    // A requested ad is not ready at once; this much game time lets it load before the next line
    // asks.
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
        // The smaller ratio sets the scale: 540 x 960 gives 0.75 and a half side of 33 pixels,
        // 1280 x 720 gives 0.5625 and 24.75.
        const Box button{close->x - half, close->y - half, close->x + half, close->y + half};
        const eng::Vector3 gear = eng::World::Find("ButtonSetting")->transform()->position();
        // The gear counts as one world unit square around its centre. Going through WorldToScreen
        // puts it in the same pixels as the button for each window shape.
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
        // An empty name would pass the comparison above without promoting anything.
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
        EXPECT_FALSE(headline->wrap);
        // With wrapping off a long headline would run on past its space, so its width is measured
        // at the size the label itself uses.
        EXPECT_LE(
            eng::Fonts::Measure(eng::TextKey{shown.headline, static_cast<int>(headline->fontSize), true}).x,
            540);
        eng::HouseAds::SetDrawing(false);
    }
}

// The banner drawn on a board, once loaded; the point at the middle of its strip.
eng::Vector2 ShowBanner(GamePlayFixture& game) {
    eng::HouseAds::SetDrawing(true);
    game.OpenTray();
    game.host.RunFor(1.2f);
    // EXPECT and not ASSERT: a fatal assertion needs a function that returns void, and this one
    // returns the point.
    EXPECT_TRUE(eng::HouseAds::IsBannerVisible());
    return {eng::Screen::width / 2.0f, eng::HouseAds::BannerHeight() / 2.0f};
}

TEST(HouseAdsInGameTest, EveryDialogsShadeCoversTheBanner) {
    struct Dialog {
        const char* name;
        void (*open)();
    };
    // Lambdas without captures, as they must convert to plain function pointers. They reach the
    // screens through static instances, so a fixture has to exist before one is called.
    const Dialog dialogs[] = {
        {"settings", [] { GamePlayUI::instance->SettingClick(); }},
        {"game over",
         [] {
             Data::isGameOver = Data::isPauseGame = true;
             Data::idPopup = 2;
             GameOver::instance->SetActive(true, false);
         }},
        {"continue offer", [] { Manager::instance->ShowSaveMe(); }},
    };
    for (const Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        GamePlayFixture game(8);
        const eng::Vector2 strip = ShowBanner(game);
        eng::GameObject* banner = eng::World::Find("Banner");
        ASSERT_NE(banner, nullptr);
        // Without this the check after opening would also pass for a point the banner never
        // covered.
        ASSERT_EQ(eng::UI::RaycastAt(strip), banner) << "the banner is on top while no dialog is open";
        d.open();
        game.host.RunFor(1.0f);
        EXPECT_NE(eng::UI::RaycastAt(strip), banner) << "the banner is over the dialog's shade";
        eng::HouseAds::SetDrawing(false);
    }
}

// A new player starts on the tutorial's plain 8 x 8 board; a board opened directly from the
// command line plays a normal game while the tutorial waits, and its ads must not open the
// menu's locked boards either.
TEST(HouseAdsInGameTest, DuringTheTutorialNoAdPromotesABoardTheNewPlayerCannotOpen) {
    for (int type : {8, 9, 10, 11}) {
        SCOPED_TRACE("board " + std::to_string(type));
        // The 0 stands where the first test passes HELP_DONE, so here the tutorial is still to be
        // played.
        GamePlayFixture game(type, 1, 0);
        ShowBanner(game);
        EXPECT_FALSE(Data::AllTypesOpen());
        const std::string banner = eng::HouseAds::Session()->BannerCreative().promotes;
        // Board 8 is left out on purpose of this list: it is the one a new player has, so an ad
        // may name it even while it is being played.
        for (const char* locked : {"9", "10", "11"}) EXPECT_NE(banner, locked);
        AdsController::instance->RequestInterstitial();
        game.host.RunFor(1.2f);
        ASSERT_TRUE(AdsController::instance->IsLoadedInterstitial());
        AdsController::instance->ShowInterstitial();
        game.host.Frame(GamePlayFixture::FRAME);
        const std::string shown = eng::HouseAds::Session()->ShownCreative().promotes;
        for (const char* locked : {"9", "10", "11"}) EXPECT_NE(shown, locked);
        eng::HouseAds::SetDrawing(false);
    }
}

}  // namespace
