#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

// The share action: the game's name and store link, with a screenshot when asked. On the
// desktop the text goes to the clipboard, the screenshot is written to the cache directory
// and kept in the player's pictures folder under a dated name, and a short notice below the
// top bar, clear of every button, says so. One for the whole run.
class Share : public eng::Component {
public:
    static inline eng::Weak<Share> instance;
    static inline const std::string SUBJECT = "Mirrowen";
    static inline const std::string IMAGE_NAME = "shared img.png";
    static constexpr float NOTICE_SECONDS = 2.5f;
    static constexpr float NOTICE_FADE_SECONDS = 0.4f;
    static constexpr float NOTICE_ALPHA = 0.8f;
    static inline const std::string SAVED_TEXT = "Screenshot saved to Pictures";
    static inline const std::string NOT_SAVED_TEXT = "Couldn't save the screenshot";
    static inline const std::string COPIED_TEXT = "Link copied to the clipboard";
    static inline const std::string LINK_FAILED_TEXT = "Couldn't open the link";

    // The notice: a strip with a line of text, hidden while nothing was shared.
    eng::GameObject* noticeRoot = nullptr;
    eng::Image* noticeBack = nullptr;
    eng::Text* notice = nullptr;

    void Awake() override;
    // Fades the notice out on real time: scene changes stop every animation, not this. Also
    // tells the player when a store or policy link found no browser.
    void Update() override;
    void ShareClick(bool isShareImage);
    // Where the screenshot goes.
    static std::string ImagePath();
    // What the clipboard receives: the subject and the link.
    static std::string ShareText();
    // The picture kept for the player: "Mirrowen YYYY-MM-DD HH-MM-SS.png" in the pictures
    // folder, with " (2)", " (3)"... when that name is taken. Empty without a folder.
    static std::string PicturePathFor(const std::string& folder, const std::string& stamp);
    // Shows a short line in the notice strip (also the links' failure notice).
    void ShowNotice(const std::string& text);

private:
    eng::Routine TakeSSAndShare(bool isShareImage);
    static bool WriteScreenshot();
    static bool KeepInPictures();
    void OpenSheet(bool withImage);
    void SetNoticeAlpha(float share);
    double noticeShownAt_ = 0;
};
