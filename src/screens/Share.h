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
// desktop the text goes to the clipboard, the screenshot stays in the cache directory, and
// a short notice says so. One for the whole run.
class Share : public eng::Component {
public:
    static inline eng::Weak<Share> instance;
    static inline const std::string SUBJECT = "Mirrowen";
    static inline const std::string IMAGE_NAME = "shared img.png";
    static constexpr float NOTICE_SECONDS = 2.5f;
    static constexpr float NOTICE_FADE_SECONDS = 0.4f;
    static constexpr float NOTICE_ALPHA = 0.8f;

    // The notice: a strip with a line of text, hidden while nothing was shared.
    eng::GameObject* noticeRoot = nullptr;
    eng::Image* noticeBack = nullptr;
    eng::Text* notice = nullptr;

    void Awake() override;
    // Fades the notice out on real time: scene changes stop every animation, not this.
    void Update() override;
    void ShareClick(bool isShareImage);
    // Where the screenshot goes.
    static std::string ImagePath();
    // What the clipboard receives: the subject and the link.
    static std::string ShareText();

private:
    eng::Routine TakeSSAndShare(bool isShareImage);
    static bool WriteScreenshot();
    void OpenSheet(bool withImage);
    void ShowNotice(const std::string& text);
    void SetNoticeAlpha(float share);
    double noticeShownAt_ = 0;
};
