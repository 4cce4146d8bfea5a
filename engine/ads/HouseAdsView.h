#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class AdsSession;
class Canvas;
class GameObject;
class Image;
class Text;

// The house ads on screen: a strip at the bottom for the banner, a full-window card for the
// interstitial and a full-window player with a progress bar for the rewarded video. Each
// full-window overlay has a close button at the top right and takes every touch under it.
// It animates nothing through the value-animation library, which an ad on screen pauses.
class HouseAdsView : public Component {
public:
    void Awake() override;
    void Refresh(const AdsSession& session);
    // Hides every ad (drawing switched off).
    void Clear();
    // Centre of the close button of the overlay shown, in screen pixels.
    Vector2 CloseButtonScreenPoint() const;

    struct Panel {
        GameObject* root = nullptr;
        Text* headline = nullptr;
        Text* body = nullptr;
    };

private:
    void BuildBanner();
    void BuildInterstitial();
    void BuildVideo();
    Panel BuildPanel(const char* name, Color shade);
    void AddCloseButton(GameObject* parent);
    void RefreshBanner(const AdsSession& session);
    void RefreshVideo(const AdsSession& session);

    Canvas* canvas_ = nullptr;
    Panel banner_;
    Panel interstitial_;
    Panel video_;
    Image* progressFill_ = nullptr;
    Text* countdown_ = nullptr;
};

}  // namespace eng
