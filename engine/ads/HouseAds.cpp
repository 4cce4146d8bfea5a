/*
 * Gives the application one static front to the ad session and keeps, in a single process-wide
 * state, what outlives a session. Init reads the settings, builds the session and makes sure a
 * driver object exists in the world. The ad calls go through Live, which gives the session only
 * while that driver exists, so after a world reset they do nothing until the next Init. Pump
 * advances the session and then delivers its events; pause notices leave through the world and
 * come back through OnApplicationPause when the application forwards them.
 */
#include "engine/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/ads/AdsSession.h"
#include "engine/ads/HouseAdsDriver.h"
#include "engine/ads/HouseAdsView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/platform/Services.h"

namespace eng {

namespace {

// A phone banner is about this share of a portrait screen's height.
constexpr float BANNER_SHARE = 0.07f;
constexpr int BANNER_MIN_PIXELS = 32;
constexpr int DEFAULT_INTERSTITIAL_MINUTES = 3;
constexpr int DEFAULT_VIDEO_SECONDS = 5;
constexpr int DEFAULT_CLOSE_SECONDS = 5;
constexpr int MAX_CLOSE_SECONDS = 30;

struct State {
    // Shared so that a pump in progress keeps its session alive if a listener starts another.
    std::shared_ptr<AdsSession> session;
    Weak<HouseAdsDriver> driver;
    std::vector<AdCreative> creatives;
    std::string currentPromotion;
    std::set<std::string> lockedPromotions;
    int bannerOrder = 0;
    std::optional<bool> drawing;
};

State& S() {
    static State s;
    return s;
}

AdsSession* Live() {
    return S().driver ? S().session.get() : nullptr;
}

AdsConfig ReadConfig() {
    AdsConfig config;
    config.enabled = Settings::GetBool("ads_enabled", true);
    // Minutes become seconds, so 3 gives 180. Zero or a negative setting gives 0, which turns the
    // cap off.
    config.interstitialCapSeconds =
        60.0 * std::max(0, Settings::GetInt("interstitial_minutes", DEFAULT_INTERSTITIAL_MINUTES));
    config.videoSeconds = std::max(1, Settings::GetInt("rewarded_video_seconds", DEFAULT_VIDEO_SECONDS));
    config.closeDelaySeconds = std::clamp(
        Settings::GetInt("interstitial_close_seconds", DEFAULT_CLOSE_SECONDS), 0, MAX_CLOSE_SECONDS);
    return config;
}

void EnsureDriver() {
    // A later Init keeps the driver that is there. After a world reset the weak reference is empty
    // and a new object is made.
    if (S().driver) return;
    GameObject* go = World::Create("HouseAds");
    World::DontDestroyOnLoad(go);
    S().driver = go->AddComponent<HouseAdsDriver>()->WeakSelf<HouseAdsDriver>();
}

}  // namespace

void HouseAds::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // If this call comes from a listener of the old session, its delivery pass stops here and the
    // events still queued are dropped.
    if (S().session) S().session->Retire();
    AdsConfig config = ReadConfig();
    if (appKey.empty()) {
        Log::Warning("house ads: no application key, ads stay off");
        // The session is still created, so IsInitialized answers true, but with ads off it has no
        // units: loads neither finish nor report a failure.
        config.enabled = false;
    }
    S().session = std::make_shared<AdsSession>(
        config, adUnits, [](bool paused) { World::SendApplicationPause(paused); }, S().creatives);
    // A new session starts without promotion tags, so the remembered ones are handed over before
    // its first load can complete.
    S().session->SetCurrentPromotion(S().currentPromotion);
    S().session->SetLockedPromotions(S().lockedPromotions);
    EnsureDriver();
    Log::Info(config.enabled ? "house ads: started" : "house ads: off");
}

bool HouseAds::IsInitialized() {
    return Live() != nullptr;
}

// The reference belongs to the current session and goes with it, so fetch it again after each
// Init.
AdEvents& HouseAds::Events() {
    // Before Init listeners land here and are never called.
    static AdEvents detached;
    AdsSession* s = Live();
    return s ? s->events() : detached;
}

void HouseAds::SetCreatives(std::vector<AdCreative> creatives) {
    // A running session has its own copy from Init, so a new list is used from the next Init on.
    S().creatives = std::move(creatives);
}

void HouseAds::SetCurrentPromotion(const std::string& promotes) {
    S().currentPromotion = promotes;
    if (AdsSession* s = Live()) s->SetCurrentPromotion(promotes);
}

void HouseAds::SetLockedPromotions(std::set<std::string> locked) {
    // Copied here and moved below, so the state keeps its set for later sessions even when none is
    // live now.
    S().lockedPromotions = locked;
    if (AdsSession* s = Live()) s->SetLockedPromotions(std::move(locked));
}

void HouseAds::ShouldTrackNetworkState(bool) {}

void HouseAds::OnApplicationPause(bool paused) {
    if (AdsSession* s = Live()) s->SetApplicationPaused(paused);
}

void HouseAds::LoadBanner(BannerSize, BannerPosition) {
    // One size and place on the desktop: the full-width strip at the bottom.
    if (AdsSession* s = Live()) s->LoadBanner();
}

void HouseAds::DisplayBanner() {
    if (AdsSession* s = Live()) s->DisplayBanner();
}

void HouseAds::HideBanner() {
    if (AdsSession* s = Live()) s->HideBanner();
}

void HouseAds::DestroyBanner() {
    if (AdsSession* s = Live()) s->DestroyBanner();
}

bool HouseAds::IsBannerLoaded() {
    AdsSession* s = Live();
    return s && s->IsBannerLoaded();
}

bool HouseAds::IsBannerVisible() {
    AdsSession* s = Live();
    return s && s->IsBannerVisible();
}

int HouseAds::BannerHeight() {
    // A height of 960 gives 67.2, rounded to 67. A height of 400 gives 28, so the minimum of 32
    // applies.
    return std::max(BANNER_MIN_PIXELS, static_cast<int>(std::lround(Screen::height * BANNER_SHARE)));
}

void HouseAds::SetBannerSortingOrder(int order) {
    S().bannerOrder = order;
}

int HouseAds::BannerSortingOrder() {
    return S().bannerOrder;
}

void HouseAds::LoadInterstitial() {
    if (AdsSession* s = Live()) s->LoadInterstitial();
}

bool HouseAds::IsInterstitialReady() {
    AdsSession* s = Live();
    return s && s->IsInterstitialReady();
}

void HouseAds::ShowInterstitial() {
    if (AdsSession* s = Live()) s->ShowInterstitial();
}

bool HouseAds::IsRewardedVideoAvailable() {
    AdsSession* s = Live();
    return s && s->IsRewardedVideoAvailable();
}

void HouseAds::ShowRewardedVideo(const std::string& placement) {
    if (AdsSession* s = Live()) s->ShowRewardedVideo(placement);
}

ShownAd HouseAds::Shown() {
    AdsSession* s = Live();
    return s ? s->Shown() : ShownAd::None;
}

float HouseAds::RewardedVideoProgress() {
    AdsSession* s = Live();
    return s ? s->VideoProgress() : 0.0f;
}

void HouseAds::CloseShownAd() {
    if (AdsSession* s = Live()) s->CloseShownAd();
}

void HouseAds::FinishRewardedVideo() {
    if (AdsSession* s = Live()) s->FinishRewardedVideo();
}

void HouseAds::ClickShownAd() {
    if (AdsSession* s = Live()) s->ClickShownAd();
}

void HouseAds::ClickBanner() {
    if (AdsSession* s = Live()) s->ClickBanner();
}

void HouseAds::SetDrawing(bool drawing) {
    S().drawing = drawing;
}

bool HouseAds::IsDrawing() {
    // An explicit SetDrawing wins either way; until then the answer follows whether there is a
    // display.
    return S().drawing.value_or(!Services::IsHeadless());
}

std::optional<Vector2> HouseAds::CloseButtonScreenPoint() {
    HouseAdsDriver* driver = S().driver.Get();
    if (!driver || !driver->view || Shown() == ShownAd::None) return std::nullopt;
    return driver->view->CloseButtonScreenPoint();
}

AdsSession* HouseAds::Session() {
    return Live();
}

void HouseAds::Pump(float unscaledSeconds) {
    // Not taken through Live, whose bare pointer would dangle once a listener's Init replaced the
    // session.
    std::shared_ptr<AdsSession> session = S().session;
    if (!session || !S().driver) return;
    // Time moves first, so what falls due in this frame is also reported in it.
    session->Advance(unscaledSeconds);
    session->DeliverEvents();
}

}  // namespace eng
