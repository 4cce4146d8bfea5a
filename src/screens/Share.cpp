#include "screens/Share.h"

#include <algorithm>
#include <filesystem>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

void Share::Awake() {
    if (!eng::ClaimInstance(instance, this)) return;
    eng::World::DontDestroyOnLoad(gameObject());
    if (noticeRoot) noticeRoot->SetActive(false);
}

std::string Share::ImagePath() {
    return (std::filesystem::path(eng::Application::TemporaryCachePath()) / IMAGE_NAME).string();
}

std::string Share::ShareText() {
    return SUBJECT + "\n" + Data::LINK_SHARE();
}

void Share::ShareClick(bool isShareImage) {
    StartCoroutine(TakeSSAndShare(isShareImage));
}

eng::Routine Share::TakeSSAndShare(bool isShareImage) {
    // The picture is of the frame the player saw when pressing.
    co_await eng::EndOfFrame{};
    OpenSheet(isShareImage && WriteScreenshot());
}

bool Share::WriteScreenshot() {
    const std::string path = ImagePath();
    const std::string temporary = path + ".tmp";
    if (!eng::Renderer::Screenshot(temporary)) {
        eng::Log::Warning("share: no screenshot written");
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        eng::Log::Warning("share: cannot replace " + path + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// The browser's share sheet in the web build; on the desktop the text goes on the clipboard and
// the picture is left in the cache.
void Share::OpenSheet(bool withImage) {
    if (eng::Services::ShareInBrowser(SUBJECT, ShareText(), withImage ? ImagePath() : "")) return;
    eng::Services::SetClipboardText(ShareText());
    std::string text = "Link copied to the clipboard";
    if (withImage) text += "\nScreenshot saved: " + ImagePath();
    ShowNotice(text);
}

namespace {

eng::Color WithAlpha(eng::Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

void Share::ShowNotice(const std::string& text) {
    if (!notice || !noticeRoot) return;
    notice->SetText(text);
    noticeShownAt_ = eng::Time::unscaledTime;
    SetNoticeAlpha(1);
    noticeRoot->SetActive(true);
}

void Share::Update() {
    if (!noticeRoot || !noticeRoot->activeSelf()) return;
    const double shown = eng::Time::unscaledTime - noticeShownAt_;
    if (shown >= NOTICE_SECONDS + NOTICE_FADE_SECONDS) {
        noticeRoot->SetActive(false);
        return;
    }
    const double fading = std::max(0.0, shown - NOTICE_SECONDS);
    SetNoticeAlpha(static_cast<float>(1 - fading / NOTICE_FADE_SECONDS));
}

void Share::SetNoticeAlpha(float share) {
    if (notice) notice->SetColor(WithAlpha(notice->color(), share));
    if (noticeBack) noticeBack->SetColor(WithAlpha(noticeBack->color(), NOTICE_ALPHA * share));
}
