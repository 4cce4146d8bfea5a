/*
 * Runs ads as a simulation on its own clock: requests set timers, Advance moves the clock and
 * completes what has come due, and DeliverEvents tells the listeners. State changes at once while
 * the matching event waits in a queue, so a query can give the new answer before its listener has
 * run. One shared value says which full-window ad is up, and it gates showing, clicking, closing
 * and the pause handling. Queued calls hold a bare pointer to the session, so it must stay alive
 * through a delivery pass.
 */
#include "engine/ads/AdsSession.h"

#include <algorithm>

namespace eng {

namespace {

constexpr int ERROR_NO_FILL = 509;
constexpr int ERROR_SHOW = 520;

const AdCreative& Placeholder() {
    static const AdCreative creative{"Advertisement", "", "", 0};
    return creative;
}

}  // namespace

AdsSession::AdsSession(AdsConfig config, const std::vector<std::string>& adUnits, PauseSink sendPause,
                       std::vector<AdCreative> creatives)
    : config_(config),
      enabled_(config.enabled),
      units_(adUnits.begin(), adUnits.end()),
      sendPause_(std::move(sendPause)),
      creatives_(std::move(creatives)) {
    videoPlacement_.placementName = DEFAULT_REWARDED_PLACEMENT;
    if (HasUnit(AD_UNIT_REWARDED_VIDEO)) ScheduleVideoLoad();
}

// A negative step counts as zero. A video that has run its length is ended before loads are
// checked, and its end schedules the next load from the new clock: with a 1 s load, a video ending
// at 20 is followed by one available from 21.
void AdsSession::Advance(double seconds) {
    clock_ += std::max(0.0, seconds);
    if (shown_ == ShownAd::RewardedVideo) {
        videoElapsed_ += std::max(0.0, seconds);
        if (videoElapsed_ >= config_.videoSeconds) EndVideo(true);
    }
    CompleteLoads();
}

void AdsSession::DeliverEvents() {
    // A listener may queue more (a load failing at once, a show); those run in this pass too.
    for (size_t i = 0; i < pending_.size() && !retired_; ++i) {
        // Moved out before the call, because a listener that queues more can make the vector
        // reallocate and destroy the function being run. The loop goes by index for the same
        // reason.
        auto event = std::move(pending_[i]);
        event();
    }
    pending_.clear();
}

void AdsSession::SetApplicationPaused(bool paused) {
    // Our own overlay pauses the application too; that is not going to the background.
    backgrounded_ = paused && shown_ == ShownAd::None;
}

void AdsSession::QueuePause(bool paused) {
    Queue([this, paused] {
        if (sendPause_) sendPause_(paused);
    });
}

bool AdsSession::Due(const PendingLoad& load) const {
    // The tolerance lets a load finish on its frame even when summed frame times land a hair under
    // readyAt. The background does not stop the clock, so an overdue load completes on the first
    // Advance after the return.
    return load.active && !backgrounded_ && clock_ + 1e-9 >= load.readyAt;
}

void AdsSession::CompleteLoads() {
    if (Due(bannerLoad_)) CompleteBanner();
    if (Due(interstitialLoad_)) CompleteInterstitial();
    if (Due(videoLoad_)) CompleteVideoLoad();
}

bool AdsSession::Promotable(const AdCreative& c) const {
    return c.promotes.empty() ||
           (c.promotes != currentPromotion_ && lockedPromotions_.count(c.promotes) == 0);
}

// The next creative in turn that promotes neither what the player is using nor what is locked.
const AdCreative& AdsSession::NextCreative() {
    // At most one lap over the list. The cursor moves past skipped entries too: with A, B, C and B
    // barred, successive calls give A, C, A. An empty list skips the loop, so the modulo never
    // sees zero.
    for (size_t tried = 0; tried < creatives_.size(); ++tried) {
        const AdCreative& c = creatives_[nextCreative_ % creatives_.size()];
        ++nextCreative_;
        if (Promotable(c)) return c;
    }
    return Placeholder();
}

void AdsSession::ReplaceUnpromotableBanner() {
    // A hidden banner is swapped too. The new one may be the placeholder, which promotes nothing
    // and so is never replaced here.
    if (!bannerLoaded_ || Promotable(bannerCreative_)) return;
    bannerCreative_ = NextCreative();
    Queue([this] { events_.bannerLoaded.Invoke(); });
}

void AdsSession::SetCurrentPromotion(const std::string& promotes) {
    currentPromotion_ = promotes;
    ReplaceUnpromotableBanner();
}

void AdsSession::SetLockedPromotions(std::set<std::string> locked) {
    lockedPromotions_ = std::move(locked);
    ReplaceUnpromotableBanner();
}

bool AdsSession::WithinCap() const {
    // With a cap of 180 s and a video closed at 100, this holds until 280. A ready interstitial is
    // kept meanwhile, not dropped.
    return videoClosedOnce_ && config_.interstitialCapSeconds > 0 &&
           clock_ + 1e-9 < lastVideoClosedAt_ + config_.interstitialCapSeconds;
}

// Interstitials space themselves out through their loads (LoadInterstitial); a rewarded
// video holds the next interstitial back just as long.
void AdsSession::VideoClosed() {
    videoClosedOnce_ = true;
    lastVideoClosedAt_ = clock_;
}

double AdsSession::CloseSecondsLeft() const {
    if (shown_ != ShownAd::Interstitial) return 0;
    return std::max(0.0, config_.closeDelaySeconds - ShownSeconds());
}

void AdsSession::LoadBanner() {
    if (!HasUnit(AD_UNIT_BANNER)) {
        if (enabled_)
            Queue([this] { events_.bannerLoadFailed.Invoke(AdError{ERROR_NO_FILL, "no banner unit"}); });
        return;
    }
    if (bannerLoad_.active) return;
    bannerLoad_ = {true, clock_ + config_.loadSeconds};
}

void AdsSession::CompleteBanner() {
    bannerLoad_.active = false;
    bannerLoaded_ = true;
    // Overrides an earlier HideBanner, even one made while the load was running.
    bannerWanted_ = true;
    bannerCreative_ = NextCreative();
    Queue([this] { events_.bannerLoaded.Invoke(); });
}

void AdsSession::DestroyBanner() {
    bannerLoad_.active = false;
    bannerLoaded_ = false;
}

void AdsSession::ClickBanner() {
    if (IsBannerVisible()) Queue([this] { events_.bannerClicked.Invoke(); });
}

void AdsSession::LoadInterstitial() {
    if (!HasUnit(AD_UNIT_INTERSTITIAL)) {
        if (enabled_)
            Queue([this] {
                events_.interstitialLoadFailed.Invoke(AdError{ERROR_NO_FILL, "no interstitial unit"});
            });
        return;
    }
    if (interstitialReady_ || interstitialLoad_.active) return;
    double readyAt = clock_ + config_.loadSeconds;
    // Counted from when the last one became ready, not from when it was shown. With a 1 s load, a
    // 180 s cap and the last one ready at 1, a request at 10 finishes at 181 and one at 300
    // finishes at 301.
    if (interstitialEverReady_)
        readyAt = std::max(readyAt, lastInterstitialReadyAt_ + config_.interstitialCapSeconds);
    interstitialLoad_ = {true, readyAt};
}

void AdsSession::CompleteInterstitial() {
    interstitialLoad_.active = false;
    interstitialReady_ = true;
    interstitialEverReady_ = true;
    lastInterstitialReadyAt_ = clock_;
    Queue([this] { events_.interstitialReady.Invoke(); });
}

void AdsSession::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Queue([this] {
            events_.interstitialShowFailed.Invoke(AdError{ERROR_SHOW, "no interstitial ready"});
        });
        return;
    }
    // Used up by this show. Unlike the video, the next one loads only when LoadInterstitial is
    // called again.
    interstitialReady_ = false;
    shown_ = ShownAd::Interstitial;
    shownAt_ = clock_;
    shownCreative_ = NextCreative();
    Queue([this] { events_.interstitialOpened.Invoke(); });
    Queue([this] { events_.interstitialShowSucceeded.Invoke(); });
    QueuePause(true);
}

void AdsSession::ScheduleVideoLoad() {
    videoLoad_ = {true, clock_ + config_.loadSeconds};
}

void AdsSession::CompleteVideoLoad() {
    videoLoad_.active = false;
    videoAvailable_ = true;
    Queue([this] { events_.videoAvailabilityChanged.Invoke(true); });
}

void AdsSession::ShowRewardedVideo(const std::string& placement) {
    if (!IsRewardedVideoAvailable()) {
        Queue([this] { events_.videoShowFailed.Invoke(AdError{ERROR_SHOW, "no rewarded video available"}); });
        return;
    }
    videoAvailable_ = false;
    shown_ = ShownAd::RewardedVideo;
    shownAt_ = clock_;
    shownCreative_ = NextCreative();
    videoElapsed_ = 0;
    videoPlacement_ = AdPlacement{placement, "Reward", 1};
    Queue([this] { events_.videoAvailabilityChanged.Invoke(false); });
    Queue([this] { events_.videoOpened.Invoke(); });
    Queue([this] { events_.videoStarted.Invoke(); });
    QueuePause(true);
}

float AdsSession::VideoProgress() const {
    if (shown_ != ShownAd::RewardedVideo || config_.videoSeconds <= 0) return 0;
    return static_cast<float>(std::min(1.0, videoElapsed_ / config_.videoSeconds));
}

double AdsSession::VideoSecondsLeft() const {
    if (shown_ != ShownAd::RewardedVideo) return 0;
    return std::max(0.0, config_.videoSeconds - videoElapsed_);
}

void AdsSession::EndVideo(bool rewarded) {
    // Cleared before the events are delivered, so their listeners no longer find this video on
    // screen.
    shown_ = ShownAd::None;
    VideoClosed();
    if (rewarded) {
        // Copied into the event, since a later show overwrites videoPlacement_ and could come
        // before delivery.
        AdPlacement placement = videoPlacement_;
        Queue([this] { events_.videoEnded.Invoke(); });
        Queue([this, placement] { events_.videoRewarded.Invoke(placement); });
    }
    Queue([this] { events_.videoClosed.Invoke(); });
    QueuePause(false);
    ScheduleVideoLoad();
}

void AdsSession::CloseShownAd() {
    if (shown_ == ShownAd::RewardedVideo) {
        EndVideo(false);
    } else if (shown_ == ShownAd::Interstitial) {
        shown_ = ShownAd::None;
        Queue([this] { events_.interstitialClosed.Invoke(); });
        QueuePause(false);
    }
}

void AdsSession::FinishRewardedVideo() {
    if (shown_ == ShownAd::RewardedVideo) EndVideo(true);
}

void AdsSession::ClickShownAd() {
    if (shown_ == ShownAd::Interstitial) {
        Queue([this] { events_.interstitialClicked.Invoke(); });
    } else if (shown_ == ShownAd::RewardedVideo) {
        AdPlacement placement = videoPlacement_;
        Queue([this, placement] { events_.videoClicked.Invoke(placement); });
    }
}

}  // namespace eng
