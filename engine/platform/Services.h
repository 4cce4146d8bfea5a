#pragma once
#include <string>
#include <vector>

namespace eng {

// Desktop application services (and the web build's): the web browser, the clipboard and quitting. Main
// thread only.
class Services {
public:
    // Hands an http or https URL to the desktop's opener (xdg-open, started directly, never
    // through a shell). Anything else is logged and refused. Headless, the URL is only
    // recorded. Returns whether the URL was accepted.
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // The URLs whose opener could not be started or ended in failure since the last call
    // (polled once per frame by whoever tells the player); openers still running are not.
    static std::vector<std::string> TakeFailedUrls();
    // The program that opens URLs (tests); empty restores xdg-open.
    static void SetOpener(const std::string& program);

    // The web build's share: the browser's share sheet with the text and the PNG at imagePath
    // (none when empty), or a download of the picture and the text on the clipboard where the
    // browser has no sheet. Elsewhere returns false and the caller shares the desktop's way.
    static bool ShareInBrowser(const std::string& title, const std::string& text,
                               const std::string& imagePath);

    // The browser's prefers-reduced-motion; false on the desktop, which has no such wish.
    static bool PrefersReducedMotion();

    // Headless unless a display is present (DISPLAY or WAYLAND_DISPLAY set, and SDL's video
    // driver is not "dummy"); SetHeadless overrides that guess.
    static void SetHeadless(bool headless);
    static bool IsHeadless();
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    // The system clipboard while SDL's video subsystem is up, otherwise an in-memory copy.
    static void SetClipboardText(const std::string& text);
    static std::string GetClipboardText();

    // Asks the host to end the run after the current frame.
    static void Quit();
    static bool QuitRequested();

    // Forgets recorded URLs, the clipboard copy, the quit request and the headless choice.
    static void ResetForTests();
};

}  // namespace eng
