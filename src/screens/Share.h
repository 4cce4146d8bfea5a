#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace eng {
class Text;
}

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

    // The notice line; hidden while nothing was shared.
    eng::Text* notice = nullptr;

    void Awake() override;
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
};
