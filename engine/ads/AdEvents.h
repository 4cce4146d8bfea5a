#pragma once
#include "engine/ads/AdTypes.h"
#include "engine/ui/UIEvent.h"

namespace eng {

// Everything the ad provider reports, grouped by ad kind. Listeners run on the main thread,
// from the frame loop, never inside the call that caused the event.
struct AdEvents {
    UIEvent<> bannerLoaded;
    UIEvent<const AdError&> bannerLoadFailed;
    UIEvent<> bannerClicked;
    UIEvent<> bannerScreenPresented;
    UIEvent<> bannerScreenDismissed;
    UIEvent<> bannerLeftApplication;

    UIEvent<> interstitialReady;
    UIEvent<const AdError&> interstitialLoadFailed;
    UIEvent<> interstitialOpened;
    UIEvent<> interstitialClosed;
    UIEvent<> interstitialShowSucceeded;
    UIEvent<const AdError&> interstitialShowFailed;
    UIEvent<> interstitialClicked;

    UIEvent<bool> videoAvailabilityChanged;
    UIEvent<> videoOpened;
    UIEvent<> videoStarted;
    UIEvent<> videoEnded;
    UIEvent<const AdError&> videoShowFailed;
    UIEvent<const AdPlacement&> videoClicked;
    UIEvent<const AdPlacement&> videoRewarded;
    UIEvent<> videoClosed;
};

}  // namespace eng
