/*
 * Takes the game's ad controller through loading, showing and closing ads on a headless host, and
 * reads the outcome from the `Data` flags and the static `HouseAds` state. `Open` loads a scene
 * that makes the platform objects and runs past the first load; `StartVideo` then shows the
 * rewarded video and leaves it open for the test to finish or close. The waits are picked to end
 * just before or just after an expected change. `Data`, `resumes` and the registered scenes
 * outlast a single test, hence the resets in `SetUp` and `TearDown`.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/Data.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/tween/Anim.h"
#include "platform/AdsController.h"
#include "scenes/GamePlayScene.h"
#include "scenes/PlatformObjects.h"
#include "support/SettingScope.h"

using eng::HouseAds;
using eng::World;

namespace {

// What the game sees when the application comes back from an ad.
struct Resume {
    bool reward;
    bool animationsPlaying;
};
std::vector<Resume> resumes;

class ResumeProbe : public eng::Component {
public:
    void OnApplicationPause(bool paused) override {
        // Both values are read inside the callback, so they show what a component finds at the
        // moment of return, not what holds once the frame is over.
        if (!paused) resumes.push_back({Data::isFinishVideoReward, eng::Anim::TotalPlaying() > 0});
    }
};

// Two stand-in scenes that only make the platform objects, as every scene builder does. The
// banner rule looks at the scene's name, so one of them is called "GamePlay"; the real board
// scene is registered again afterwards.
class AdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::ResetForTests();
        resumes.clear();
        World::RegisterScene("AdsMenu", [] { CreatePlatformObjects(); });
        World::RegisterScene("GamePlay", [] { CreatePlatformObjects(); });
    }
    void TearDown() override {
        Data::ResetForTests();
        RegisterGamePlayScene();
    }

    // Opens a scene and waits until every ad has loaded once.
    void Open(eng::HeadlessHost& h, const char* scene) {
        h.LoadScene(scene);
        h.RunFor(1.1f);
        ASSERT_TRUE(AdsController::instance);
    }
    AdsController& ads() const { return *AdsController::instance; }
    // `seconds` is a point on the unscaled clock, not a duration, so the time already run is
    // subtracted. Half-second frames keep a wait of minutes short; a check near a limit therefore
    // needs a margin of more than 0.5 s.
    static void RunUntil(eng::HeadlessHost& h, double seconds) {
        h.RunFor(static_cast<float>(seconds - eng::Time::unscaledTime), 0.5f);
    }
    // Needs `Open` first, as the video must already be loaded. It ends one frame after the show,
    // with the video still running.
    void StartVideo() {
        ASSERT_TRUE(ads().IsLoadedReward());
        ads().ShowReward();
        host.Frame();
        ASSERT_EQ(HouseAds::Shown(), eng::ShownAd::RewardedVideo);
    }

    eng::HeadlessHost host;
};

TEST_F(AdsControllerTest, BannerThatLoadsOutsidePlayStaysHidden) {
    struct Case {
        const char* scene;
        bool shown;
    };
    for (const Case& c : {Case{"AdsMenu", false}, Case{"GamePlay", true}}) {
        SCOPED_TRACE(c.scene);
        // A fresh host for each case makes the banner load again: it is still missing at 0.5 s and
        // there at 1.1 s. The further 5 s show that the banner rule holds beyond the moment of
        // loading.
        eng::HeadlessHost h;
        h.LoadScene(c.scene);
        h.RunFor(0.5f);
        ASSERT_FALSE(HouseAds::IsBannerLoaded());
        h.RunFor(0.6f);
        ASSERT_TRUE(HouseAds::IsBannerLoaded());
        EXPECT_EQ(HouseAds::IsBannerVisible(), c.shown);
        h.RunFor(5);
        EXPECT_EQ(HouseAds::IsBannerVisible(), c.shown);
    }
}

TEST_F(AdsControllerTest, OnlyAVideoWatchedToItsEndGrantsTheReward) {
    struct Case {
        const char* name;
        std::function<void(eng::HeadlessHost&)> watch;
        bool reward;
    };
    // The two timed cases stand on either side of the video's end: 5.1 s passes it, while 4.8 s
    // and one more frame do not.
    const std::vector<Case> cases = {
        {"watched to the end", [](eng::HeadlessHost& h) { h.RunFor(5.1f); }, true},
        {"closed at once",
         [](eng::HeadlessHost& h) {
             HouseAds::CloseShownAd();
             h.Frame();
         },
         false},
        {"closed just before the end",
         [](eng::HeadlessHost& h) {
             h.RunFor(4.8f);
             HouseAds::CloseShownAd();
             h.Frame();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's host, so flags set by the case before must go; otherwise
        // the reward from the first case would still be there in the second.
        Data::ResetForTests();
        Open(host, "GamePlay");
        StartVideo();
        EXPECT_TRUE(Data::isViewVideo);
        c.watch(host);
        EXPECT_EQ(HouseAds::Shown(), eng::ShownAd::None);
        EXPECT_EQ(Data::isFinishVideoReward, c.reward);
        // A skipped video costs the next game over its interstitial.
        EXPECT_EQ(Data::isShowInterstitial, c.reward);
        // The game controller handles the result when the application comes back.
        EXPECT_TRUE(Data::isViewVideo);
    }
}

TEST_F(AdsControllerTest, ShowRewardClearsAnEarlierReward) {
    Open(host, "GamePlay");
    // Stands for a reward left from an earlier video. The new one is started but not finished, so
    // the flag can only end up false if showing the video clears it.
    Data::isFinishVideoReward = true;
    StartVideo();
    EXPECT_FALSE(Data::isFinishVideoReward);
}

TEST_F(AdsControllerTest, ApplicationComesBackWithTheRewardKnownAndAnimationsRunning) {
    Open(host, "GamePlay");
    World::Create("probe")->AddComponent<ResumeProbe>();
    // Lasts 60 s, far longer than the video, so it still has time left when the application comes
    // back.
    eng::Anim::Float(0, 1, 60, [](float) {});
    StartVideo();
    host.RunFor(5.1f);
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_TRUE(resumes[0].reward);
    EXPECT_TRUE(resumes[0].animationsPlaying);
}

TEST_F(AdsControllerTest, AnimationsStandStillWhileAnAdIsShown) {
    struct Case {
        const char* name;
        std::function<void(AdsController&)> show;
        eng::ShownAd shown;
    };
    const std::vector<Case> cases = {
        {"rewarded video", [](AdsController& a) { a.ShowReward(); }, eng::ShownAd::RewardedVideo},
        {"interstitial", [](AdsController& a) { a.ShowInterstitial(); }, eng::ShownAd::Interstitial},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::HeadlessHost h;
        Open(h, "GamePlay");
        float value = 0;
        // Runs from 0 to 10 in 2 s. The ad opens after about 0.5 s, which leaves roughly 1.5 s to
        // play.
        eng::Anim::Float(0, 10, 2, [&value](float v) { value = v; });
        h.RunFor(0.5f);
        c.show(ads());
        h.Frame();
        ASSERT_EQ(HouseAds::Shown(), c.shown);
        const float atShow = value;
        EXPECT_GT(atShow, 0);
        // Three seconds exceed what the animation has left, so one that ran on under the ad would
        // be at 10 by now. They also stay short of the video's own end.
        h.RunFor(3);
        EXPECT_EQ(value, atShow);
        HouseAds::CloseShownAd();
        h.Frame();
        EXPECT_GT(value, atShow);
        // Two seconds cover the remaining 1.5 s, so the animation goes on from where it stood and
        // still reaches its exact end value.
        h.RunFor(2);
        EXPECT_FLOAT_EQ(value, 10);
    }
}

// The first interstitial is ready after the load delay (about 1 s); the reload that its close
// asks for is held back until the cap has passed since then.
TEST_F(AdsControllerTest, ClosedInterstitialLoadsTheNextUnderTheFrequencyCap) {
    struct Case {
        const char* minutes;
        double readyAgainAt;
    };
    // Three minutes are 180 s, and the load delay of about 1 s makes 181; one minute gives 61 in
    // the same way. The 10 s the ad stays open do not push this back.
    for (const Case& c : {Case{"3", 181}, Case{"1", 61}}) {
        SCOPED_TRACE(c.minutes);
        SettingScope cap("interstitial_minutes", c.minutes, "3");
        eng::HeadlessHost h;
        Open(h, "GamePlay");
        ASSERT_TRUE(ads().IsLoadedInterstitial());
        ads().ShowInterstitial();
        h.RunFor(10);
        HouseAds::CloseShownAd();
        h.Frame();
        EXPECT_FALSE(ads().IsLoadedInterstitial());
        // Checked at 180.4 s and 181.6 s for the three-minute case. The 0.6 s on either side is
        // wider than one frame of `RunUntil`.
        RunUntil(h, c.readyAgainAt - 0.6);
        EXPECT_FALSE(ads().IsLoadedInterstitial());
        RunUntil(h, c.readyAgainAt + 0.6);
        EXPECT_TRUE(ads().IsLoadedInterstitial());
    }
}

TEST_F(AdsControllerTest, AdsSwitchedOffLoadNothingAndOfferNoVideo) {
    struct Case {
        const char* setting;
        bool loaded;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}}) {
        SCOPED_TRACE(c.setting);
        SettingScope enabled("ads_enabled", c.setting, "true");
        // The first case ends with `isViewVideo` set, which would make the second one fail.
        Data::ResetForTests();
        eng::HeadlessHost h;
        Open(h, "GamePlay");
        // Far longer than the load delay, so an ad that is missing now was not merely late.
        h.RunFor(30);
        EXPECT_EQ(ads().IsLoadedReward(), c.loaded);
        EXPECT_EQ(ads().IsLoadedInterstitial(), c.loaded);
        EXPECT_EQ(HouseAds::IsBannerLoaded(), c.loaded);
        ads().ShowReward();
        EXPECT_EQ(Data::isViewVideo, c.loaded);
    }
}

TEST_F(AdsControllerTest, OneControllerForTheWholeRun) {
    Open(host, "AdsMenu");
    AdsController* first = AdsController::instance.Get();
    host.LoadScene("GamePlay");
    host.Frame();
    // A second controller made by hand, besides the one the second scene would bring. After a
    // frame its whole object must be gone, not just the component, and `instance` must still point
    // to the first.
    eng::GameObject* extra = World::Create("SecondAds");
    extra->AddComponent<AdsController>();
    host.Frame();
    EXPECT_EQ(AdsController::instance.Get(), first);
    EXPECT_EQ(World::FindObjectsOfType<AdsController>().size(), 1u);
    EXPECT_EQ(World::Find("SecondAds"), nullptr);
}

}  // namespace
