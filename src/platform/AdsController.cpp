#include "platform/AdsController.h"

#include <set>
#include <string>
#include <vector>

#include "config/Data.h"
#include "engine/ads/HouseAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/tween/Anim.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"

namespace {

// The house ads promote the game's other game types, each tagged with the type it promotes
// (never the one being played) and the board size of its self-playing preview. Board sizes
// keep their no-break spaces so that "10 × 10" never breaks over two lines.
eng::AdCreative Promotion(const char* headline, const char* body, int type) {
    const GameType* t = GameType::Find(type);
    return {headline, body, std::to_string(type), t ? t->matrixN : 0};
}

std::vector<eng::AdCreative> Promotions() {
    return {
        Promotion("Try the bomb board", "Clear the bombs before their count runs out.", GameType::BOMBS),
        Promotion("Beat the clock", "120 seconds on the clock. Clear lines to win more time.",
                  GameType::TIMED),
        Promotion("Go big on 10\u00a0\u00d7\u00a010", "More room, longer lines, bigger scores.",
                  GameType::PLAIN_10),
        Promotion("Back to the classic 8\u00a0\u00d7\u00a08", "Just you, the board and three pieces.",
                  GameType::PLAIN_8),
    };
}

// The boards a new player cannot open yet; the plain 8 × 8 is always open.
const std::set<std::string> LOCKED_BOARDS = {
    std::to_string(GameType::TIMED), std::to_string(GameType::PLAIN_10), std::to_string(GameType::BOMBS)};

// Whatever ad shows next promotes another board than the one being played, and one the
// player can open.
void PromoteOtherBoards() {
    eng::HouseAds::SetLockedPromotions(Data::AllTypesOpen() ? std::set<std::string>{} : LOCKED_BOARDS);
    eng::HouseAds::SetCurrentPromotion(std::to_string(Data::idTypeGame));
}

// A listener that does nothing once the controller is gone.
template <class... Args>
auto Bind(eng::Weak<AdsController> self, void (AdsController::*handler)(Args...)) {
    return [self, handler](Args... args) {
        if (AdsController* c = self.Get()) (c->*handler)(args...);
    };
}

}  // namespace

std::string AdsController::APP_KEY() {
    return eng::Settings::Get("ad_app_key", "7f2c9a0b");
}

void AdsController::Awake() {
    eng::ClaimInstance(instance, this);
}

void AdsController::Start() {
    // A controller that does not hold the instance must not initialise the provider or add a
    // second set of listeners.
    if (instance.Get() != this) return;
    // The creatives are handed over before Init and the first load, so they are in place when ads
    // are requested.
    eng::HouseAds::SetCreatives(Promotions());
    eng::HouseAds::Init(APP_KEY(),
                        {eng::AD_UNIT_REWARDED_VIDEO, eng::AD_UNIT_INTERSTITIAL, eng::AD_UNIT_BANNER});
    eng::HouseAds::ShouldTrackNetworkState(true);
    RequestBanner();
    RequestInterstitial();
    RequestReward();
}

void AdsController::RequestBanner() {
    eng::HouseAds::LoadBanner(eng::BannerSize::Smart, eng::BannerPosition::Bottom);
    eng::AdEvents& events = eng::HouseAds::Events();
    auto self = WeakSelf<AdsController>();
    events.bannerLoaded.AddListener(Bind(self, &AdsController::BannerAdLoadedEvent));
    events.bannerLoadFailed.AddListener(Bind(self, &AdsController::BannerAdLoadFailedEvent));
    events.bannerClicked.AddListener(Bind(self, &AdsController::BannerAdClickedEvent));
    events.bannerScreenPresented.AddListener(Bind(self, &AdsController::BannerAdScreenPresentedEvent));
    events.bannerScreenDismissed.AddListener(Bind(self, &AdsController::BannerAdScreenDismissedEvent));
    events.bannerLeftApplication.AddListener(Bind(self, &AdsController::BannerAdLeftApplicationEvent));
}

// Loads the first interstitial and attaches the listeners. Later loads go straight to HouseAds
// from InterstitialAdClosedEvent, so the handlers are not attached again for each ad.
void AdsController::RequestInterstitial() {
    eng::HouseAds::LoadInterstitial();
    eng::AdEvents& events = eng::HouseAds::Events();
    auto self = WeakSelf<AdsController>();
    events.interstitialReady.AddListener(Bind(self, &AdsController::InterstitialAdReadyEvent));
    events.interstitialLoadFailed.AddListener(Bind(self, &AdsController::InterstitialAdLoadFailedEvent));
    events.interstitialShowSucceeded.AddListener(
        Bind(self, &AdsController::InterstitialAdShowSucceededEvent));
    events.interstitialShowFailed.AddListener(Bind(self, &AdsController::InterstitialAdShowFailedEvent));
    events.interstitialClicked.AddListener(Bind(self, &AdsController::InterstitialAdClickedEvent));
    events.interstitialOpened.AddListener(Bind(self, &AdsController::InterstitialAdOpenedEvent));
    events.interstitialClosed.AddListener(Bind(self, &AdsController::InterstitialAdClosedEvent));
}

void AdsController::RequestReward() {
    // Rewarded videos load by themselves.
    eng::AdEvents& events = eng::HouseAds::Events();
    auto self = WeakSelf<AdsController>();
    events.videoAvailabilityChanged.AddListener(
        Bind(self, &AdsController::RewardedVideoAvailabilityChangedEvent));
    events.videoOpened.AddListener(Bind(self, &AdsController::RewardedVideoAdOpenedEvent));
    events.videoStarted.AddListener(Bind(self, &AdsController::RewardedVideoAdStartedEvent));
    events.videoEnded.AddListener(Bind(self, &AdsController::RewardedVideoAdEndedEvent));
    events.videoShowFailed.AddListener(Bind(self, &AdsController::RewardedVideoAdShowFailedEvent));
    events.videoClicked.AddListener(Bind(self, &AdsController::RewardedVideoAdClickedEvent));
    events.videoRewarded.AddListener(Bind(self, &AdsController::RewardedVideoAdRewardedEvent));
    events.videoClosed.AddListener(Bind(self, &AdsController::RewardedVideoAdClosedEvent));
}

void AdsController::ShowBanner() {
    // Set again before each display, since the game type may have changed since the last ad.
    PromoteOtherBoards();
    eng::HouseAds::DisplayBanner();
}

void AdsController::HideBanner() {
    eng::HouseAds::HideBanner();
}

bool AdsController::IsLoadedInterstitial() {
    // A replay plays the game, not its ads.
    if (ReplayPlayer::Active()) return false;
    return eng::HouseAds::IsInterstitialReady();
}

void AdsController::ShowInterstitial() {
    PromoteOtherBoards();
    eng::HouseAds::ShowInterstitial();
}

bool AdsController::IsLoadedReward() {
    // The replay's own record says whether the offer was made; the video it stands for is
    // closed by the replay.
    if (ReplayPlayer::Active()) return true;
    return eng::HouseAds::IsRewardedVideoAvailable();
}

void AdsController::ShowReward() {
    if (!IsLoadedReward()) return;
    Data::isFinishVideoReward = false;
    Data::isViewVideo = true;
    eng::Anim::PauseAll();
    if (ReplayPlayer::Active()) return;
    PromoteOtherBoards();
    eng::HouseAds::ShowRewardedVideo();
}

void AdsController::ApplicationPause(bool isPaused) {
    eng::HouseAds::OnApplicationPause(isPaused);
}

int AdsController::BannerHeight() {
    return eng::HouseAds::BannerHeight();
}

// A load can finish after the player has changed scene, so the scene is checked on arrival: the
// banner shows in GamePlay and is hidden anywhere else.
void AdsController::BannerAdLoadedEvent() {
    if (eng::World::ActiveSceneName() == "GamePlay")
        ShowBanner();
    else
        HideBanner();
}

void AdsController::InterstitialAdOpenedEvent() {
    eng::Anim::PauseAll();
}

// Resumes the tweens stopped on opening, then loads the next interstitial, so that one can be
// ready for the next ShowInterstitial.
void AdsController::InterstitialAdClosedEvent() {
    eng::Anim::PlayAll();
    eng::HouseAds::LoadInterstitial();
}

// Marks the video as earned. RewardedVideoAdClosedEvent reads the flag, so a close without this
// event before it counts as skipped.
void AdsController::RewardedVideoAdRewardedEvent(const eng::AdPlacement&) {
    Data::isFinishVideoReward = true;
}

void AdsController::RewardedVideoAdClosedEvent() {
    ReplayRecorder::Record(Replay::Kind::VIDEO_CLOSED, Data::isFinishVideoReward ? 1 : 0);
    eng::Anim::PlayAll();
    // A player who skipped the video is not shown an interstitial at the next game over.
    if (!Data::isFinishVideoReward) Data::isShowInterstitial = false;
}
