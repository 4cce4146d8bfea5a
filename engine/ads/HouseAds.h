#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdTypes.h"
#include "engine/core/Math.h"

namespace eng {

class AdsSession;

// The desktop ad provider: "house" ads that promote the application's own content, driven
// like a mediation SDK. Init starts a session with a persistent object that pumps it once
// per frame: loads finish after a delay of real (unscaled) time, events reach their listeners
// from the frame loop, and while an interstitial or a rewarded video is on screen the
// application gets World::SendApplicationPause(true), then (false) when it closes.
//
// Settings: "ads_enabled" (default true; off, nothing ever loads), "interstitial_minutes"
// (default 3: an interstitial is reported ready at most once per that many minutes, and not
// within that many minutes of the close of any full-window ad, rewarded videos included),
// "rewarded_video_seconds" (default 5), "interstitial_close_seconds" (default 5: how long an
// interstitial counts down before it can be closed).
//
// Every call before Init, or after the world that held the session was reset, does nothing
// and every query answers false.
class HouseAds {
public:
    // Starts a fresh session: listeners, loads and ads of an earlier one are dropped, so
    // subscribe after this call.
    static void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
    static bool IsInitialized();
    static AdEvents& Events();

    // What the ads promote; kept across sessions. Without any, a plain placeholder shows.
    static void SetCreatives(std::vector<AdCreative> creatives);
    // What the player is using now (AdCreative::promotes): no ad promotes it.
    static void SetCurrentPromotion(const std::string& promotes);
    // What the player cannot open yet: no ad promotes it either. Kept across sessions.
    static void SetLockedPromotions(std::set<std::string> locked);
    // House ads need no network; accepted for the mediation-style start sequence.
    static void ShouldTrackNetworkState(bool track);
    // The application's pause notice, forwarded by the application.
    static void OnApplicationPause(bool paused);

    static void LoadBanner(BannerSize size, BannerPosition position);
    static void DisplayBanner();
    static void HideBanner();
    static void DestroyBanner();
    static bool IsBannerLoaded();
    static bool IsBannerVisible();
    // The strip at the bottom of the screen, in screen pixels (the layout keeps clear of it).
    static int BannerHeight();
    // The banner's canvas order among the application's canvases (default 0), so that the
    // application's dialogs and their shades cover it. The full-window ads stay above all.
    static void SetBannerSortingOrder(int order);
    static int BannerSortingOrder();

    static void LoadInterstitial();
    static bool IsInterstitialReady();
    static void ShowInterstitial();

    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(const std::string& placement = DEFAULT_REWARDED_PLACEMENT);

    // The ad on screen and the controls of its overlay (also the hooks of tests and scripts).
    static ShownAd Shown();
    static float RewardedVideoProgress();
    static void CloseShownAd();
    static void FinishRewardedVideo();
    static void ClickShownAd();
    static void ClickBanner();

    // Drawing: on by default when the application has a display. Headless the provider
    // behaves the same and builds no overlay.
    static void SetDrawing(bool drawing);
    static bool IsDrawing();
    // Centre of the visible overlay's close button in screen pixels (origin bottom-left).
    static std::optional<Vector2> CloseButtonScreenPoint();

    // The live session for the frame pump and the overlay; null when there is none.
    static AdsSession* Session();
    // One frame: timers, the video, then the queued events.
    static void Pump(float unscaledSeconds);
};

}  // namespace eng
