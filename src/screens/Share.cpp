/*
 * Shares the game's link, with a screenshot if asked, and shows short notices about the outcome.
 * ShareClick starts a coroutine that waits for the end of the frame, then OpenSheet tries the
 * browser's sheet and falls back to the clipboard and the pictures folder. The screenshot goes to
 * one fixed cache path first, and both routes read it from there. Update times the notice and also
 * reports links that failed to open.
 */
#include "screens/Share.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/platform/UserDirs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

void Share::Awake() {
    // A component that does not get the instance stops here, so it is not kept across scene loads.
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

std::string Share::PicturePathFor(const std::string& folder, const std::string& stamp) {
    if (folder.empty()) return "";
    const std::filesystem::path dir(folder);
    std::error_code ec;
    // Tries the plain name, then " (2)" up to " (99)", and gives an empty string if all are taken.
    // A lookup that fails counts as a free name, which leaves the error to the copy that follows.
    for (int n = 1; n < 100; ++n) {
        const std::string suffix = n == 1 ? "" : " (" + std::to_string(n) + ")";
        const std::filesystem::path p = dir / (SUBJECT + " " + stamp + suffix + ".png");
        if (!std::filesystem::exists(p, ec)) return p.string();
    }
    return "";
}

namespace {

// The wall clock's local time, for the picture's name only.
std::string LocalStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Hyphens stand in for the colons of the time, which some file systems refuse in names. The
    // text is 10 + 1 + 8 = 19 characters, within the 32 of the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H-%M-%S", &local);
    return text;
}

}  // namespace

void Share::ShareClick(bool isShareImage) {
    StartCoroutine(TakeSSAndShare(isShareImage));
}

eng::Routine Share::TakeSSAndShare(bool isShareImage) {
    // The picture is of the frame the player saw when pressing.
    co_await eng::EndOfFrame{};
    OpenSheet(isShareImage);
}

bool Share::WriteScreenshot() {
    const std::string path = ImagePath();
    // Written under another name and then renamed, so a failed screenshot does not damage the
    // picture already at the final path.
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

// A copy of the cache's picture for the player to keep.
bool Share::KeepInPictures() {
    const std::string folder = eng::UserDirs::Pictures();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::string target = PicturePathFor(folder, LocalStamp());
    if (target.empty() || ec) {
        eng::Log::Warning("share: no pictures folder to keep the screenshot in" +
                          (ec ? ": " + ec.message() : ""));
        return false;
    }
    // Without an overwrite option the copy fails if the target has appeared since the name was
    // picked, so an existing picture is kept.
    std::filesystem::copy_file(ImagePath(), target, ec);
    if (ec) {
        eng::Log::Warning("share: cannot write " + target + ": " + ec.message());
        return false;
    }
    eng::Log::Info("share: screenshot saved to " + target);
    return true;
}

// The browser's share sheet in the web build; on the desktop the text goes on the clipboard and
// the picture into the pictures folder.
void Share::OpenSheet(bool withImage) {
    const bool written = withImage && WriteScreenshot();
    if (eng::Services::ShareInBrowser(SUBJECT, ShareText(), written ? ImagePath() : "")) return;
    eng::Services::SetClipboardText(ShareText());
    if (!withImage) {
        ShowNotice(COPIED_TEXT);
        return;
    }
    // The order matters: without a new screenshot, KeepInPictures would copy whatever older
    // picture the cache still holds.
    ShowNotice(written && KeepInPictures() ? SAVED_TEXT : NOT_SAVED_TEXT);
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
    // Unscaled time keeps the notice running when game time is slowed or stopped. A new text
    // restarts the full display time.
    noticeShownAt_ = eng::Time::unscaledTime;
    SetNoticeAlpha(1);
    noticeRoot->SetActive(true);
}

void Share::Update() {
    // Checked before the returns below, so a failed link is reported even when no notice is
    // showing.
    if (!eng::Services::TakeFailedUrls().empty()) ShowNotice(LINK_FAILED_TEXT);
    if (!noticeRoot || !noticeRoot->activeSelf()) return;
    const double shown = eng::Time::unscaledTime - noticeShownAt_;
    if (shown >= NOTICE_SECONDS + NOTICE_FADE_SECONDS) {
        noticeRoot->SetActive(false);
        return;
    }
    // Stays 0 for the first NOTICE_SECONDS, which holds the notice at full strength; halfway
    // through the fade the share is 0.5.
    const double fading = std::max(0.0, shown - NOTICE_SECONDS);
    SetNoticeAlpha(static_cast<float>(1 - fading / NOTICE_FADE_SECONDS));
}

void Share::SetNoticeAlpha(float share) {
    if (notice) notice->SetColor(WithAlpha(notice->color(), share));
    // The backing is NOTICE_ALPHA opaque at most, so its alpha is scaled from there and fades in
    // step with the text.
    if (noticeBack) noticeBack->SetColor(WithAlpha(noticeBack->color(), NOTICE_ALPHA * share));
}
