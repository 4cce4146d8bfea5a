#pragma once
#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

// The game's side of the ad provider: starts it on the first frame and turns its events into
// the flags of Data. When an ad is shown is decided by the callers (game over, the continue
// offer, the leaderboard). Made once per run by CreatePlatformObjects.
class AdsController : public eng::Component {
public:
    static inline eng::Weak<AdsController> instance;
    // The provider's application key, a build setting ("ad_app_key").
    static std::string APP_KEY();

    void Awake() override;
    void Start() override;

    void RequestBanner();
    void RequestInterstitial();
    void RequestReward();

    void ShowBanner();
    void HideBanner();
    bool IsLoadedInterstitial();
    void ShowInterstitial();
    bool IsLoadedReward();
    // Starts the video when one is available; what follows is decided when the application
    // comes back from it (Data::isViewVideo, Data::isFinishVideoReward).
    void ShowReward();

    // The application's pause and resume, forwarded by the menu and the game controller.
    void ApplicationPause(bool isPaused);
    // Screen pixels the banner takes at the bottom of the screen.
    static int BannerHeight();

    void BannerAdLoadedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdRewardedEvent(const eng::AdPlacement& placement);
    void RewardedVideoAdClosedEvent();

    // The provider's other events need nothing from the game.
    void BannerAdLoadFailedEvent(const eng::AdError&) {}
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}
    void InterstitialAdReadyEvent() {}
    void InterstitialAdLoadFailedEvent(const eng::AdError&) {}
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(const eng::AdError&) {}
    void InterstitialAdClickedEvent() {}
    void RewardedVideoAvailabilityChangedEvent(bool) {}
    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdShowFailedEvent(const eng::AdError&) {}
    void RewardedVideoAdClickedEvent(const eng::AdPlacement&) {}
};
