/*
 * Pumps before it draws, so the overlay shows this frame's state; the session is fetched after the
 * pump because a listener may have replaced it.
 */
#include "engine/ads/HouseAdsDriver.h"

#include "engine/ads/AdsSession.h"
#include "engine/ads/HouseAds.h"
#include "engine/ads/HouseAdsView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace eng {

void HouseAdsDriver::Update() {
    HouseAds::Pump(Time::unscaledDeltaTime);
    AdsSession* session = HouseAds::Session();
    if (!session || !HouseAds::IsDrawing()) {
        if (view) view->Clear();
        return;
    }
    if (!view) view = gameObject()->AddComponent<HouseAdsView>();
    view->Refresh(*session);
}

}  // namespace eng
