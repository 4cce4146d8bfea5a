// The desktop side of TextInput; the browser's is WebTextInput.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/host/SdlTextInput.h"

#include <algorithm>

#include "engine/host/SdlEvents.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"

namespace eng {

namespace {

// Drawable pixels (origin bottom-left) to window points (origin top-left).
SDL_Rect ToWindow(SDL_Window* window, ScreenRect r) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(ww) / static_cast<float>(std::max(1, Screen::width));
    const float sy = static_cast<float>(wh) / static_cast<float>(std::max(1, Screen::height));
    // The rectangle's top edge measured from the top: y 200 and height 100 on a 1920 pixel screen
    // give 1620, which is 810 in a window 960 points high.
    const float top = static_cast<float>(Screen::height) - (r.y + r.height);
    return {static_cast<int>(r.x * sx), static_cast<int>(top * sy), static_cast<int>(r.width * sx),
            static_cast<int>(r.height * sy)};
}

}  // namespace

void InstallTextInput(SDL_Window* window) {
    TextInput::Platform p;
    // The callback holds the bare window pointer, so it must not run after the window is
    // destroyed.
    p.begin = [window](const std::string&, ScreenRect where, int) {
        SDL_Rect r = ToWindow(window, where);
        SDL_SetTextInputRect(&r);
    };
    TextInput::SetPlatform(std::move(p));
}

bool PasteIfPasteKey(const SDL_Keysym& key, std::vector<char32_t>& typed) {
    const bool ctrlV = key.sym == SDLK_v && (key.mod & KMOD_CTRL) != 0;
    const bool shiftInsert = key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT) != 0;
    // With no field editing, false lets the key go on to the ordinary key mapping.
    if (!(ctrlV || shiftInsert) || !TextInput::Editing()) return false;
    if (char* text = SDL_GetClipboardText()) {
        DecodeUtf8(text, typed);
        // SDL allocates the clipboard text and the caller must free it; DecodeUtf8 has already
        // copied out the characters.
        SDL_free(text);
    }
    // The key is used up even when the clipboard gave nothing.
    return true;
}

}  // namespace eng
#endif
