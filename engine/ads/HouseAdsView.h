#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class AdDemoBoard;
class AdsSession;
class Canvas;
class GameObject;
class Image;
class Text;

// The house ads on screen, inside the application's play column: a strip at the bottom for
// the banner, under the application's dialogs (HouseAds::SetBannerSortingOrder), whose two
// lines shrink to fit the strip at every window size; a full-window card for the
// interstitial and a full-window player with a progress bar for the rewarded video, whose
// card plays a small self-playing game of the board it promotes. Each full-window overlay
// takes every touch under it and has a close button at the top right of its card, clear of
// the application's own controls at the window's edges; the interstitial's counts down its
// seconds first. Headlines shrink to fit their line. It animates nothing through the
// value-animation library, which an ad on screen pauses.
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
        Text* closeMark = nullptr;
        float headlineSize = 0;
        float headlineWidth = 0;
    };
    // The font size at which `text` fits `width` canvas units on one line, at most `size`.
    static float FittingSize(const std::string& text, float size, float width);

private:
    void BuildBanner();
    void BuildInterstitial();
    void BuildVideo();
    Panel BuildPanel(const char* name, Color shade);
    Text* AddCloseButton(GameObject* card);
    void RefreshClose(Panel& panel, const AdsSession& session);
    void RefreshBanner(const AdsSession& session);
    struct LineFit {
        std::string text;
        float size = 0;
        float width = 0;
    };
    static void FitBannerLine(Text* line, float size, LineFit& fit);
    void RefreshVideo(const AdsSession& session);

    Canvas* canvas_ = nullptr;
    // The banner's own canvas, among the application's (HouseAds::SetBannerSortingOrder).
    Canvas* bannerCanvas_ = nullptr;
    LineFit headlineFit_;
    LineFit bodyFit_;
    Panel banner_;
    Panel interstitial_;
    Panel video_;
    AdDemoBoard* demo_ = nullptr;
    Image* progressFill_ = nullptr;
    Text* countdown_ = nullptr;
};

}  // namespace eng
