/*
 * Checks AdsSession against a clock the tests move by hand: Advance lets simulated seconds pass
 * and DeliverEvents hands queued notices to listeners, so nothing waits in real time. Recorded
 * joins the two in Run and writes events and pause notices into one log, which tests compare as a
 * list to pin both content and order. Several due times are probed just before and just after the
 * moment, which keeps the checks off the exact boundary. The two promotion tests build a bare
 * session with four creatives and read its state directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdsSession.h"

using eng::AdsConfig;
using eng::AdsSession;

namespace {

// Tests that pass a shorter list keep other units out of the log; a rewarded video in particular
// loads unasked and would add its own events.
const std::vector<std::string> ALL_UNITS = {"rewardedvideo", "interstitial", "banner"};

// A session whose events and pause notices are written into one log, in delivery order.
struct Recorded {
    // Declared before session so that it is constructed first and destroyed last; the session's
    // callbacks write into it.
    std::vector<std::string> log;
    AdsSession session;

    // The callbacks capture this, so a Recorded must stay where it was built: a copy's listeners
    // would still write to the first object's log. The two creatives have an empty promotes field,
    // which leaves promotion rules out of these tests.
    explicit Recorded(AdsConfig config = {}, std::vector<std::string> units = ALL_UNITS)
        : session(config, units, [this](bool p) { log.push_back(p ? "pause" : "resume"); },
                  {{"One", "first", "", 0}, {"Two", "second", "", 0}}) {
        auto& e = session.events();
        e.bannerLoaded.AddListener([this] { log.push_back("bannerLoaded"); });
        e.bannerLoadFailed.AddListener([this](const eng::AdError&) { log.push_back("bannerLoadFailed"); });
        e.interstitialReady.AddListener([this] { log.push_back("interstitialReady"); });
        e.interstitialOpened.AddListener([this] { log.push_back("interstitialOpened"); });
        e.interstitialShowSucceeded.AddListener([this] { log.push_back("interstitialShowSucceeded"); });
        // The error is dropped here and in the other failure listeners, so the tests pin that a
        // failure was reported and when, not its content.
        e.interstitialShowFailed.AddListener(
            [this](const eng::AdError&) { log.push_back("interstitialShowFailed"); });
        e.interstitialClosed.AddListener([this] { log.push_back("interstitialClosed"); });
        e.videoAvailabilityChanged.AddListener(
            [this](bool a) { log.push_back(a ? "videoAvailable" : "videoUnavailable"); });
        e.videoOpened.AddListener([this] { log.push_back("videoOpened"); });
        e.videoStarted.AddListener([this] { log.push_back("videoStarted"); });
        e.videoEnded.AddListener([this] { log.push_back("videoEnded"); });
        e.videoShowFailed.AddListener([this](const eng::AdError&) { log.push_back("videoShowFailed"); });
        // The placement name is joined to the entry, so showing with "Continue" is logged as
        // "videoRewarded:Continue" and a lost or wrong placement fails the comparison.
        e.videoRewarded.AddListener(
            [this](const eng::AdPlacement& p) { log.push_back("videoRewarded:" + p.placementName); });
        e.videoClosed.AddListener([this] { log.push_back("videoClosed"); });
    }

    // Delivery follows the whole step, so listeners hear of a change only after all the seconds
    // have passed. Run(0) moves no time and just flushes what earlier calls queued.
    void Run(double seconds) {
        session.Advance(seconds);
        session.DeliverEvents();
    }
    // Leaves the log empty, so the next comparison sees only what was delivered since.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

TEST(AdsSession, EachLoadCompletesAfterTheLoadDelayAndNotBefore) {
    struct Case {
        const char* name;
        const char* unit;
        std::function<void(AdsSession&)> load;
        std::function<bool(const AdsSession&)> loaded;
        const char* event;
    };
    const std::vector<Case> cases = {
        {"banner", "banner", [](AdsSession& s) { s.LoadBanner(); },
         [](const AdsSession& s) { return s.IsBannerLoaded(); }, "bannerLoaded"},
        {"interstitial", "interstitial", [](AdsSession& s) { s.LoadInterstitial(); },
         [](const AdsSession& s) { return s.IsInterstitialReady(); }, "interstitialReady"},
        {"rewarded video (loads by itself)", "rewardedvideo", [](AdsSession&) {},
         [](const AdsSession& s) { return s.IsRewardedVideoAvailable(); }, "videoAvailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsConfig config;
        config.loadSeconds = 1.5;
        // With a single unit the log can hold only that ad's events, which lets the last check
        // demand exactly one entry.
        Recorded r(config, {c.unit});
        c.load(r.session);
        // The delay is 1.5 s: at 1.49 s nothing may be loaded or logged, and 0.02 s later, at 1.51
        // s, both must have happened.
        r.Run(1.49);
        EXPECT_FALSE(c.loaded(r.session));
        EXPECT_TRUE(r.Take().empty());
        r.Run(0.02);
        EXPECT_TRUE(c.loaded(r.session));
        EXPECT_EQ(r.Take(), std::vector<std::string>{c.event});
    }
}

TEST(AdsSession, EventsWaitInTheQueueUntilDelivered) {
    Recorded r;
    // Advance is called without delivery on purpose: the session's state already says the video is
    // available while its event still waits in the queue.
    r.session.Advance(1.0);
    ASSERT_TRUE(r.session.IsRewardedVideoAvailable());
    r.session.ShowRewardedVideo();
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(r.session.HasPendingEvents());
    r.session.DeliverEvents();
    // Showing uses up the loaded video, so "videoUnavailable" comes before "videoOpened". The
    // pause notice goes through the same queue and arrives last.
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"videoAvailable", "videoUnavailable", "videoOpened",
                                                  "videoStarted", "pause"}));
    EXPECT_FALSE(r.session.HasPendingEvents());
}

TEST(AdsSession, RewardedVideoReportsRewardThenCloseThenResume) {
    struct Case {
        const char* name;
        std::function<void(Recorded&)> play;
        std::vector<std::string> events;
        bool rewarded;
    };
    const std::vector<std::string> watched = {"videoEnded", "videoRewarded:Continue", "videoClosed",
                                              "resume"};
    // A video closed early reports neither its end nor a reward, but the game must still be
    // resumed.
    const std::vector<std::string> skipped = {"videoClosed", "resume"};
    const std::vector<Case> cases = {
        {"runs to its end", [](Recorded& r) { r.Run(5.0); }, watched, true},
        {"finished by the hook", [](Recorded& r) { r.session.FinishRewardedVideo(); }, watched, true},
        {"closed at once", [](Recorded& r) { r.session.CloseShownAd(); }, skipped, false},
        {"closed just before its end",
         [](Recorded& r) {
             // Still 0.1 s short of the 5 s after which the first case expects the video to have
             // ended, so even a nearly complete viewing earns nothing.
             r.Run(4.9);
             r.session.CloseShownAd();
         },
         skipped, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorded r;
        r.Run(1.0);
        r.session.ShowRewardedVideo("Continue");
        // Flushes and discards the loading and opening events, so the comparison below covers only
        // how the video ends.
        r.Run(0);
        r.Take();
        c.play(r);
        // Needed for the cases that call the session directly without Run; after a Run the queue
        // has already been emptied.
        r.session.DeliverEvents();
        EXPECT_EQ(r.Take(), c.events);
        EXPECT_EQ(r.session.Shown(), eng::ShownAd::None);
    }
}

TEST(AdsSession, VideoProgressFollowsItsLength) {
    AdsConfig config;
    config.videoSeconds = 4;
    Recorded r(config);
    r.Run(1.0);
    r.session.ShowRewardedVideo();
    // One of four seconds played gives 1/4 = 0.25 with 3 s left; two more give 3/4 = 0.75, with
    // the video still on screen.
    r.Run(1.0);
    EXPECT_FLOAT_EQ(r.session.VideoProgress(), 0.25f);
    EXPECT_DOUBLE_EQ(r.session.VideoSecondsLeft(), 3.0);
    r.Run(2.0);
    EXPECT_FLOAT_EQ(r.session.VideoProgress(), 0.75f);
    EXPECT_EQ(r.session.Shown(), eng::ShownAd::RewardedVideo);
}

TEST(AdsSession, NextVideoLoadsAfterTheShownOneCloses) {
    Recorded r;
    r.Run(1.0);
    r.session.ShowRewardedVideo();
    r.Run(0);
    EXPECT_FALSE(r.session.IsRewardedVideoAvailable());
    // The clock still stands at 1 s, so the next video is due at 2 s: absent at 1.99 s, present at
    // 2.01 s.
    r.session.CloseShownAd();
    r.Run(0.99);
    EXPECT_FALSE(r.session.IsRewardedVideoAvailable());
    r.Run(0.02);
    EXPECT_TRUE(r.session.IsRewardedVideoAvailable());
}

// Ready at 1 s, shown at 10 s, closed at closeAt and loaded again at once.
TEST(AdsSession, InterstitialIsReportedReadyAtMostOncePerCap) {
    struct Case {
        const char* name;
        double capMinutes;
        double closeAt;
        // The later of two moments: closeAt plus the one-second load delay, and the first ready
        // time (1 s) plus the cap. Closed at 20 s with three minutes: max(21, 181) = 181. Closed
        // at 300 s: max(301, 181) = 301.
        double readyAgainAt;
    };
    const std::vector<Case> cases = {
        {"three minutes after the previous ready", 3, 20, 181},
        {"closed after the cap: one load delay", 3, 300, 301},
        {"no cap", 0, 20, 21},
        {"one minute", 1, 20, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsConfig config;
        config.interstitialCapSeconds = c.capMinutes * 60;
        Recorded r(config, {"interstitial"});
        r.session.LoadInterstitial();
        r.Run(1.0);
        ASSERT_TRUE(r.session.IsInterstitialReady());
        // Brings the clock to 10 s, which is why the next step runs for closeAt - 10.
        r.Run(9.0);
        r.session.ShowInterstitial();
        r.Run(c.closeAt - 10);
        r.session.CloseShownAd();
        r.session.LoadInterstitial();
        // Stops 0.01 s before the expected moment; the 0.02 s step below then ends 0.01 s after
        // it.
        r.Run(c.readyAgainAt - c.closeAt - 0.01);
        EXPECT_FALSE(r.session.IsInterstitialReady());
        r.Run(0.02);
        EXPECT_TRUE(r.session.IsInterstitialReady());
    }
}

TEST(AdsSession, InterstitialOpensPausesClosesAndResumes) {
    Recorded r(AdsConfig{}, {"interstitial"});
    r.session.LoadInterstitial();
    r.Run(1.0);
    r.Take();
    r.session.ShowInterstitial();
    r.Run(0);
    EXPECT_EQ(r.Take(),
              (std::vector<std::string>{"interstitialOpened", "interstitialShowSucceeded", "pause"}));
    EXPECT_FALSE(r.session.IsInterstitialReady());
    // The first interstitial is still on screen. The second request must fail without another
    // pause and without disturbing the first, whose close below still gives one
    // "interstitialClosed" and one "resume".
    r.session.ShowInterstitial();
    r.Run(0);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"interstitialShowFailed"});
    r.session.CloseShownAd();
    r.Run(0);
    EXPECT_EQ(r.Take(), (std::vector<std::string>{"interstitialClosed", "resume"}));
}

TEST(AdsSession, NoVideoWhileAnInterstitialIsOnScreen) {
    Recorded r;
    r.session.LoadInterstitial();
    r.Run(1.0);
    ASSERT_TRUE(r.session.IsRewardedVideoAvailable());
    r.session.ShowInterstitial();
    // The video has been loaded since 1 s; it is the interstitial on screen that makes it
    // unavailable.
    EXPECT_FALSE(r.session.IsRewardedVideoAvailable());
    r.session.ShowRewardedVideo();
    r.Run(0);
    EXPECT_EQ(r.session.Shown(), eng::ShownAd::Interstitial);
    // Only the last entry is checked because the log was never emptied and still holds the loading
    // and opening events.
    EXPECT_EQ(r.log.back(), "videoShowFailed");
}

TEST(AdsSession, NothingLoadsWhenAdsAreOffOrTheUnitIsMissing) {
    struct Case {
        const char* name;
        bool enabled;
        std::vector<std::string> units;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"ads off", false, ALL_UNITS, {}},
        {"no units", true, {}, {"bannerLoadFailed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdsConfig config;
        config.enabled = c.enabled;
        Recorded r(config, c.units);
        r.session.LoadBanner();
        r.session.LoadInterstitial();
        // Far longer than any load delay used here, so a load that was merely slow would show up.
        r.Run(600);
        EXPECT_FALSE(r.session.IsBannerLoaded());
        EXPECT_FALSE(r.session.IsInterstitialReady());
        EXPECT_FALSE(r.session.IsRewardedVideoAvailable());
        std::vector<std::string> banner;
        // Keeps entries that begin with "banner". A missing unit reports a failed banner load,
        // while switched-off ads stay silent.
        for (auto& e : r.log)
            if (e.rfind("banner", 0) == 0) banner.push_back(e);
        EXPECT_EQ(banner, c.events);
    }
}

TEST(AdsSession, LoadedBannerShowsUntilHidden) {
    Recorded r;
    // Hiding before anything is loaded must not stick: the banner still appears by itself once its
    // load completes.
    r.session.HideBanner();
    r.session.LoadBanner();
    r.Run(1.0);
    EXPECT_TRUE(r.session.IsBannerVisible());
    EXPECT_EQ(r.session.BannerCreative().headline, "One");
    r.session.HideBanner();
    EXPECT_FALSE(r.session.IsBannerVisible());
    // Hiding keeps the loaded banner, so it returns without another load or any time passing.
    r.session.DisplayBanner();
    EXPECT_TRUE(r.session.IsBannerVisible());
}

TEST(AdsSession, LoadsWaitWhileTheApplicationIsInTheBackground) {
    Recorded r;
    r.session.LoadBanner();
    r.session.SetApplicationPaused(true);
    r.Run(30);
    EXPECT_FALSE(r.session.IsBannerLoaded());
    r.session.SetApplicationPaused(false);
    // No time passes here, yet the banner arrives: the seconds spent in the background count
    // towards the delay, and only completion is held back until the return.
    r.Run(0);
    EXPECT_TRUE(r.session.IsBannerLoaded());
}

// Our own video pauses the application; the game forwards that notice back to us.
TEST(AdsSession, OwnPauseNoticeDoesNotStopTheVideo) {
    Recorded r;
    r.Run(1.0);
    r.session.ShowRewardedVideo();
    // Never undone in this test. Unlike a real move to the background, a pause during the
    // session's own video must let both the video and the banner load run on.
    r.session.SetApplicationPaused(true);
    r.session.LoadBanner();
    r.Run(5.0);
    EXPECT_EQ(r.session.Shown(), eng::ShownAd::None);
    EXPECT_TRUE(r.session.IsBannerLoaded());
}

TEST(AdsSession, CreativesRotateThroughTheList) {
    Recorded r(AdsConfig{}, {"rewardedvideo"});
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i) {
        // Covers the load delay of the first video and, on later rounds, of the one that follows
        // the close.
        r.Run(1.0);
        r.session.ShowRewardedVideo();
        shown.push_back(r.session.ShownCreative().headline);
        r.session.CloseShownAd();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"One", "Two", "One"}));
}

// A listener that starts another session stops the old one's delivery at once.
TEST(AdsSession, RetiredSessionDeliversNothingMore) {
    Recorded r;
    // Runs after the recorder's own listener, which was added first, so "videoAvailable" is logged
    // before the session retires. What the later show causes must not reach the log.
    r.session.events().videoAvailabilityChanged.AddListener([&r](bool) { r.session.Retire(); });
    r.Run(1.0);
    r.session.ShowRewardedVideo();
    r.Run(0);
    EXPECT_EQ(r.Take(), std::vector<std::string>{"videoAvailable"});
}

TEST(AdsSession, OneFrequencyCapCoversInterstitialsAndRewardedVideos) {
    AdsConfig config;
    config.interstitialCapSeconds = 60;
    Recorded r(config);
    r.Run(1.0);
    ASSERT_TRUE(r.session.IsRewardedVideoAvailable());
    r.session.ShowRewardedVideo();
    r.Run(5.0);  // watched to its end
    ASSERT_EQ(r.session.Shown(), eng::ShownAd::None);
    // The video closed at 6 s, so with a 60 s cap the interstitial is due at 66 s: refused at 7 s
    // and 65.9 s, ready at 66.1 s.
    r.session.LoadInterstitial();
    r.Run(1.0);
    EXPECT_FALSE(r.session.IsInterstitialReady()) << "a minute after the video is too soon";
    r.Run(58.9);
    EXPECT_FALSE(r.session.IsInterstitialReady());
    r.Run(0.2);
    EXPECT_TRUE(r.session.IsInterstitialReady()) << "a minute after the video's close";
    r.session.ShowInterstitial();
    r.Run(6.0);
    r.session.CloseShownAd();
    r.Run(1.0);
    EXPECT_TRUE(r.session.IsRewardedVideoAvailable()) << "a video the player asks for is never held back";
}

TEST(AdsSession, TheInterstitialCountsItsSecondsBeforeItsCloseButtonWorks) {
    AdsConfig config;
    config.closeDelaySeconds = 5;
    Recorded r(config);
    r.session.LoadInterstitial();
    r.Run(1.0);
    r.session.ShowInterstitial();
    EXPECT_DOUBLE_EQ(r.session.CloseSecondsLeft(), 5);
    r.Run(3.5);
    EXPECT_DOUBLE_EQ(r.session.CloseSecondsLeft(), 1.5);
    // 5.5 s have now passed against a delay of 5 s; the count stops at 0 instead of going
    // negative.
    r.Run(2.0);
    EXPECT_DOUBLE_EQ(r.session.CloseSecondsLeft(), 0);
}

TEST(AdsSession, NoAdPromotesWhatThePlayerIsUsing) {
    AdsConfig config;
    // Without a cap an interstitial can be loaded and shown on every round of the loop.
    config.interstitialCapSeconds = 0;
    AdsSession session(
        config, ALL_UNITS, nullptr,
        {{"Bombs", "", "11", 8}, {"Clock", "", "9", 8}, {"Big", "", "10", 10}, {"Classic", "", "8", 8}});
    // Set before the first load because "11" heads the list and would otherwise be the banner's
    // pick, as the next test shows.
    session.SetCurrentPromotion("11");
    session.LoadBanner();
    session.Advance(1.0);
    EXPECT_NE(session.BannerCreative().promotes, "11");
    // Sixteen ads over three permitted creatives take the rotation past the excluded one several
    // times.
    for (int k = 0; k < 8; ++k) {
        session.LoadInterstitial();
        session.Advance(1.0);
        session.ShowInterstitial();
        EXPECT_NE(session.ShownCreative().promotes, "11") << "interstitial " << k;
        session.CloseShownAd();
        session.Advance(5.0);
        session.ShowRewardedVideo();
        EXPECT_NE(session.ShownCreative().promotes, "11") << "video " << k;
        session.CloseShownAd();
    }
    const std::string before = session.BannerCreative().promotes;
    // Neither a load nor an Advance follows, so the banner already loaded must change within this
    // call.
    session.SetCurrentPromotion(before);
    EXPECT_NE(session.BannerCreative().promotes, before) << "a banner for the board now played is replaced";
    // Delivers the pauses and resumes queued by the loops to a session that was given a null pause
    // callback.
    session.DeliverEvents();
}

TEST(AdsSession, NoAdPromotesWhatThePlayerCannotOpenYet) {
    AdsConfig config;
    config.interstitialCapSeconds = 0;
    AdsSession session(
        config, ALL_UNITS, nullptr,
        {{"Bombs", "", "11", 8}, {"Clock", "", "9", 8}, {"Big", "", "10", 10}, {"Classic", "", "8", 8}});
    session.LoadBanner();
    session.Advance(1.0);
    ASSERT_EQ(session.BannerCreative().promotes, "11");
    // A new player on the classic board: everything else is locked, nothing is left to promote.
    session.SetCurrentPromotion("8");
    // With "8" in use and the other three locked, no listed creative is permitted, and the session
    // falls back to one that promotes nothing.
    session.SetLockedPromotions({"9", "10", "11"});
    EXPECT_EQ(session.BannerCreative().promotes, "") << "the loaded banner for a locked board is replaced";
    for (int k = 0; k < 4; ++k) {
        session.LoadInterstitial();
        session.Advance(1.0);
        session.ShowInterstitial();
        EXPECT_EQ(session.ShownCreative().promotes, "") << "interstitial " << k;
        session.CloseShownAd();
        session.Advance(5.0);
        session.ShowRewardedVideo();
        EXPECT_EQ(session.ShownCreative().promotes, "") << "video " << k;
        session.CloseShownAd();
    }
    // Only the clock board locked: the others come round again, the clock never.
    session.SetLockedPromotions({"9"});
    std::set<std::string> promoted;
    for (int k = 0; k < 8; ++k) {
        session.LoadInterstitial();
        session.Advance(1.0);
        session.ShowInterstitial();
        promoted.insert(session.ShownCreative().promotes);
        session.CloseShownAd();
    }
    // Exact equality also rules out the empty fallback, which may not appear while something can
    // be promoted.
    EXPECT_EQ(promoted, (std::set<std::string>{"10", "11"}));
    session.DeliverEvents();
}

}  // namespace
