#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ads/AdEvents.h"
#include "engine/ads/AdTypes.h"

namespace eng {

struct AdsConfig {
    bool enabled = true;
    // How long a load takes, like a network round trip.
    double loadSeconds = 1.0;
    // Shortest time between two full-window ads (a frequency cap); 0: none. Interstitials are
    // reported ready at most once per cap, and not within it after a rewarded video closed.
    // A rewarded video, which the player asks for, is never held back.
    double interstitialCapSeconds = 180;
    // How long an interstitial stays on before its close button works (shown as a count).
    double closeDelaySeconds = 5;
    // Length of a rewarded video.
    double videoSeconds = 5;
};

// The house-ad provider's state, free of the world: loads that finish after a delay, the
// interstitial's frequency cap, the ad on screen and the video's progress. Events and the
// application's pause notices are queued and only reach listeners in DeliverEvents, in the
// order a phone gives them (reward, then close, then resume).
class AdsSession {
public:
    using PauseSink = std::function<void(bool paused)>;
    // Rewarded videos start loading at once when their unit is given and ads are on.
    AdsSession(AdsConfig config, const std::vector<std::string>& adUnits, PauseSink sendPause,
               std::vector<AdCreative> creatives);

    AdEvents& events() { return events_; }

    void Advance(double seconds);
    void DeliverEvents();
    // A replaced session stops delivering, even in the middle of a pass.
    void Retire() { retired_ = true; }
    bool HasPendingEvents() const { return !pending_.empty(); }
    double Now() const { return clock_; }

    // The application's own pause notice. While it is in the background (paused with no ad
    // of ours on screen) loads wait.
    void SetApplicationPaused(bool paused);

    // The banner shows by itself once loaded; Hide and Display switch it afterwards.
    void LoadBanner();
    void DisplayBanner() { bannerWanted_ = true; }
    void HideBanner() { bannerWanted_ = false; }
    void DestroyBanner();
    bool IsBannerLoaded() const { return bannerLoaded_; }
    bool IsBannerVisible() const { return bannerLoaded_ && bannerWanted_; }
    const AdCreative& BannerCreative() const { return bannerCreative_; }
    void ClickBanner();

    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady_ && shown_ == ShownAd::None && !WithinCap(); }
    void ShowInterstitial();

    bool IsRewardedVideoAvailable() const { return videoAvailable_ && shown_ == ShownAd::None; }
    void ShowRewardedVideo(const std::string& placement = DEFAULT_REWARDED_PLACEMENT);
    // 0 when the video starts, 1 at its end.
    float VideoProgress() const;
    double VideoSecondsLeft() const;

    ShownAd Shown() const { return shown_; }
    const AdCreative& ShownCreative() const { return shownCreative_; }
    // Seconds the ad on screen has been up.
    double ShownSeconds() const { return shown_ == ShownAd::None ? 0 : clock_ - shownAt_; }
    // Seconds until the overlay's close button works: the interstitial's count; 0 otherwise.
    double CloseSecondsLeft() const;
    // What the application is showing (a tag of AdCreative::promotes): no ad shown from now
    // on promotes it, and a banner that does is replaced.
    void SetCurrentPromotion(const std::string& promotes);
    // What the player cannot open yet (tags of AdCreative::promotes): never promoted either.
    void SetLockedPromotions(std::set<std::string> locked);
    // The close button: a video closed before its end grants nothing.
    void CloseShownAd();
    void ClickShownAd();
    // Runs the video on screen to its end at once.
    void FinishRewardedVideo();

private:
    struct PendingLoad {
        bool active = false;
        double readyAt = 0;
    };

    bool HasUnit(const char* unit) const { return enabled_ && units_.count(unit) > 0; }
    void Queue(std::function<void()> event) { pending_.push_back(std::move(event)); }
    void QueuePause(bool paused);
    bool Due(const PendingLoad& load) const;
    void CompleteLoads();
    void CompleteBanner();
    void CompleteInterstitial();
    void CompleteVideoLoad();
    void ScheduleVideoLoad();
    void EndVideo(bool rewarded);
    const AdCreative& NextCreative();
    bool Promotable(const AdCreative& c) const;
    // A loaded banner for what may not be promoted now is replaced.
    void ReplaceUnpromotableBanner();
    bool WithinCap() const;
    void VideoClosed();

    AdsConfig config_;
    bool enabled_;
    std::set<std::string> units_;
    AdEvents events_;
    bool retired_ = false;
    PauseSink sendPause_;
    std::vector<AdCreative> creatives_;
    size_t nextCreative_ = 0;
    std::vector<std::function<void()>> pending_;
    double clock_ = 0;
    bool backgrounded_ = false;

    PendingLoad bannerLoad_;
    bool bannerLoaded_ = false;
    bool bannerWanted_ = true;
    AdCreative bannerCreative_;

    PendingLoad interstitialLoad_;
    bool interstitialReady_ = false;
    bool interstitialEverReady_ = false;
    double lastInterstitialReadyAt_ = 0;

    PendingLoad videoLoad_;
    bool videoAvailable_ = false;
    double videoElapsed_ = 0;
    AdPlacement videoPlacement_;

    ShownAd shown_ = ShownAd::None;
    AdCreative shownCreative_;
    double shownAt_ = 0;
    bool videoClosedOnce_ = false;
    double lastVideoClosedAt_ = 0;
    std::string currentPromotion_;
    std::set<std::string> lockedPromotions_;
};

}  // namespace eng
