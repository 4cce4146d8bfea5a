#pragma once
#include <string>

namespace eng {

// The ad units a session can be started with.
inline constexpr const char* AD_UNIT_REWARDED_VIDEO = "rewardedvideo";
inline constexpr const char* AD_UNIT_INTERSTITIAL = "interstitial";
inline constexpr const char* AD_UNIT_BANNER = "banner";
inline constexpr const char* DEFAULT_REWARDED_PLACEMENT = "DefaultRewardedVideo";

// The small records that ad events carry.

struct AdError {
    int code = 0;
    std::string description;
};

// Where a rewarded video was shown and what it grants.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

// The full-window ad (or the rewarded video) being shown.
enum class ShownAd { None, Interstitial, RewardedVideo };

// One house ad: a headline and a line under it, and what it promotes (a tag of the
// application's own: an ad never promotes what the player is using, see
// HouseAds::SetCurrentPromotion). `demoBoardSize` > 0 lets a rewarded video play a short
// self-playing game on a board of that size.
struct AdCreative {
    std::string headline;
    std::string body;
    std::string promotes;
    int demoBoardSize = 0;
};

}  // namespace eng
