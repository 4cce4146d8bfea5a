/*
 * Passes web links, shared pictures and the clipboard on to the desktop or the browser, and keeps
 * the quit request, all through static methods over one unlocked State. OpenURL checks a link
 * first, then only records it when headless, opens a tab in the web build, or starts an opener
 * process. That process is remembered and its exit status collected without waiting on a later
 * OpenURL or TakeFailedUrls, so a failure can surface well after OpenURL returned true. The
 * headless guess is made on first use and kept until it is set or reset.
 */
#include "engine/platform/Services.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Log.h"

// Handed to the opener so that it sees the same display and session variables as the game.
extern char** environ;

#ifdef __EMSCRIPTEN__
// A new tab that cannot reach back into the game's page.
// clang-format off
EM_JS(void, mw_open_tab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

// The share sheet where the browser has one (with the picture when it can take files),
// otherwise the picture is downloaded and the text goes to the clipboard.
EM_JS(int, mw_prefers_reduced_motion, (), {
    return (typeof matchMedia === "function" && matchMedia("(prefers-reduced-motion: reduce)").matches) ? 1 : 0;
});
EM_JS(void, mw_share, (const char* title, const char* text, const char* image), {
    var t = UTF8ToString(title), body = UTF8ToString(text), path = UTF8ToString(image);
    var file = null;
    if (path) {
        // readFile throws when the path does not exist; the share then goes on with the text
        // alone.
        try {
            file = new File([FS.readFile(path)], 'mirrowen.png', {type : 'image/png'});
        } catch (e) {
            console.warn('share: no picture at ' + path);
        }
    }
    var download = function() {
        if (navigator.clipboard)
            navigator.clipboard.writeText(body).then(function() {
                if (Module.mwNotice) Module.mwNotice(file ? 'Picture saved, text copied to the clipboard' : 'Text copied to the clipboard');
            }, function() {});
        if (!file) return;
        var a = document.createElement('a');
        a.href = URL.createObjectURL(file);
        a.download = file.name;
        document.body.appendChild(a);
        a.click();
        // The object URL and the link outlive the click by a second, so the download can start
        // before they are withdrawn.
        setTimeout(
            function() {
                URL.revokeObjectURL(a.href);
                a.remove();
            },
            1000);
    };
    var data = {title : t, text : body};
    if (file && navigator.canShare && navigator.canShare({files : [file]})) data.files = [file];
    if (navigator.share && (!file || data.files)) {
        navigator.share(data).catch(function(e) {
            // AbortError means the player closed the sheet, which must not trigger a download.
            if (e.name != 'AbortError') download();
        });
    } else {
        download();
    }
});
// clang-format on
#endif

namespace eng {

namespace {

constexpr size_t MAX_URL = 8192;

struct State {
    std::optional<bool> headless;
    std::vector<std::string> opened;
    std::string clipboard;
    bool quit = false;
    struct Child {
        pid_t pid;
        std::string url;
    };
    // Openers started but not yet collected, each with its URL so that a failure can name it.
    std::vector<Child> children;
    std::vector<std::string> failed;
    std::string opener = "xdg-open";
};

State& S() {
    static State state;
    return state;
}

// The dummy driver wins even when DISPLAY is set, and a variable that is set but empty counts as
// absent.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) return false;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

#ifndef __EMSCRIPTEN__
// Openers exit quickly once the browser has the URL; collect them without blocking. One that
// exits with a failure (no browser, no handler for the scheme) counts as a link not opened.
void ReapChildren() {
    auto& kids = S().children;
    for (size_t i = 0; i < kids.size();) {
        int status = 0;
        pid_t r = waitpid(kids[i].pid, &status, WNOHANG);
        if (r == 0) {
            ++i;
            continue;
        }
        // Death by a signal counts as failure too, since WIFEXITED is then false. When waitpid
        // itself fails (r < 0) the status says nothing, so the entry is dropped without a report.
        if (r > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            Log::Warning("the opener could not open " + kids[i].url);
            S().failed.push_back(kids[i].url);
        }
        // `i` stays put, because the next child slides into this place.
        kids.erase(kids.begin() + static_cast<long>(i));
    }
}
#endif

// Makes a refused URL fit for one log line: at most 200 bytes, with control characters as '?', so
// "a\nb" shows as "a?b".
std::string Shown(const std::string& url) {
    std::string out;
    for (char c : url.substr(0, 200)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

}  // namespace

bool Services::IsOpenableUrl(const std::string& url) {
    if (url.empty() || url.size() > MAX_URL) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;  // whitespace, controls and NUL never belong in a URL
    }
    size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    const size_t hostStart = colon + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    return (hostEnd == std::string::npos ? url.size() : hostEnd) > hostStart;
}

bool Services::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("refused to open a URL that is not http(s): \"" + Shown(url) + "\"");
        return false;
    }
    if (IsHeadless()) {
        S().opened.push_back(url);
        Log::Info("open URL (headless): " + url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    mw_open_tab(url.c_str());
    S().opened.push_back(url);
    return true;
#else
    ReapChildren();
    // argv wants writable strings, so both are copied into locals that live until the spawn call
    // returns.
    std::string program = S().opener;
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH for the program and returns the error number itself, which is why strerror
    // gets `err` and not errno. The URL is one argument and needs no quoting.
    int err = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        Log::Warning("could not start " + program + ": " + std::strerror(err));
        S().failed.push_back(url);
        return false;
    }
    S().children.push_back({pid, url});
    S().opened.push_back(url);
    return true;
#endif
}

bool Services::ShareInBrowser(const std::string& title, const std::string& text,
                              const std::string& imagePath) {
#ifdef __EMSCRIPTEN__
    // The sheet runs on by itself: true means the request was passed on, not that anything was
    // shared.
    mw_share(title.c_str(), text.c_str(), imagePath.c_str());
    return true;
#else
    (void)title, (void)text, (void)imagePath;
    return false;
#endif
}

bool Services::PrefersReducedMotion() {
#ifdef __EMSCRIPTEN__
    return mw_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}

std::vector<std::string> Services::TakeFailedUrls() {
#ifndef __EMSCRIPTEN__
    ReapChildren();
#endif
    std::vector<std::string> out;
    // The swap empties the stored list, so each failure is reported once.
    out.swap(S().failed);
    return out;
}

void Services::SetOpener(const std::string& program) {
    S().opener = program.empty() ? "xdg-open" : program;
}

void Services::SetHeadless(bool headless) {
    S().headless = headless;
}

bool Services::IsHeadless() {
    if (!S().headless) S().headless = !HasDisplay();
    return *S().headless;
}

const std::vector<std::string>& Services::OpenedUrls() {
    return S().opened;
}

void Services::ClearOpenedUrls() {
    S().opened.clear();
}

void Services::SetClipboardText(const std::string& text) {
    // The copy is kept even when SDL takes the text, so GetClipboardText has an answer without
    // video or when the system clipboard is empty.
    S().clipboard = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        Log::Warning(std::string("clipboard not available: ") + SDL_GetError());
}

std::string Services::GetClipboardText() {
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        // SDL allocated the text and the caller must free it, after `out` has its own copy.
        SDL_free(text);
        return out;
    }
    return S().clipboard;
}

void Services::Quit() {
    S().quit = true;
}

bool Services::QuitRequested() {
    return S().quit;
}

// `children` is left alone, so openers still running are collected by a later ReapChildren.
void Services::ResetForTests() {
    S().headless.reset();
    S().opened.clear();
    S().clipboard.clear();
    S().quit = false;
    S().failed.clear();
    S().opener = "xdg-open";
}

}  // namespace eng
