#include "screens/Share.h"

#include <filesystem>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Anim.h"
#include "engine/ui/Graphic.h"
#include "screens/UITween.h"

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

// The desktop's share sheet: the text on the clipboard, the picture left in the cache.
void Share::OpenSheet(bool withImage) {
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
    noticeTimer_.Kill();
    eng::Anim::Kill(static_cast<eng::Graphic*>(notice));
    eng::Anim::Kill(static_cast<eng::Graphic*>(noticeBack));
    notice->SetText(text);
    notice->SetColor(WithAlpha(notice->color(), 1));
    if (noticeBack) noticeBack->SetColor(WithAlpha(noticeBack->color(), NOTICE_ALPHA));
    noticeRoot->SetActive(true);
    eng::Weak<Share> self = WeakSelf<Share>();
    noticeTimer_ = eng::Anim::DelayedCall(NOTICE_SECONDS, [self] {
                       if (self) self->FadeNotice();
                   }).SetOwner(Life());
}

void Share::FadeNotice() {
    if (noticeBack) UITween::Color(noticeBack, WithAlpha(noticeBack->color(), 0), NOTICE_FADE_SECONDS);
    UITween::Color(notice, WithAlpha(notice->color(), 0), NOTICE_FADE_SECONDS)
        .OnComplete([root = noticeRoot->WeakSelf()] {
            if (root) root->SetActive(false);
        });
}
