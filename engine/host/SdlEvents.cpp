/*
 * Turns SDL's key codes, UTF-8 text and mouse events into the engine's keys, code points and
 * bottom-left pixel positions. Nothing is kept between calls: decoded text is appended to the
 * caller's vector, and mouse changes go out through the references in MouseState. Button and
 * motion positions pass through ToScreen, which reads the window and renderer sizes each time and
 * so follows a resize.
 */
#include "engine/host/SdlEvents.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {

KeyCode MapKey(SDL_Keycode k) {
    // The offset arithmetic needs KeyCode's letters, and below its digits, to be consecutive and
    // in SDL's order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F12:
            return KeyCode::F12;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_TAB:
            return KeyCode::Tab;
        default:
            return KeyCode::None;
    }
}

bool KeyRepeats(KeyCode k) {
    return k == KeyCode::Backspace || k == KeyCode::Up || k == KeyCode::Down || k == KeyCode::Left ||
           k == KeyCode::Right;
}

void DecodeUtf8(const char* s, std::vector<char32_t>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(s);
    while (*p) {
        char32_t c = *p;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 following bytes. E2
        // 82 AC gives 2, then 0x82, then 0x20AC.
        if (extra) c &= (0x3F >> extra);
        ++p;
        // The terminating zero is no continuation byte, so a sequence cut short ends here without
        // reading past the string.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) c = (c << 6) | (*p & 0x3F);
        out.push_back(c);
    }
}

Vector2 ToScreen(SDL_Window* window, const Renderer& r, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    float sx = static_cast<float>(r.width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(r.height()) / static_cast<float>(std::max(1, wh));
    // With a 540x960 window on a 1080x1920 drawable, point (100, 60) becomes (200, 1800).
    return {static_cast<float>(x) * sx, static_cast<float>(r.height()) - static_cast<float>(y) * sy};
}

bool TakeMouseEvent(const SDL_Event& e, SDL_Window* window, const Renderer& r, MouseState m) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                m.touches.Press(ToScreen(window, r, e.button.x, e.button.y));
            // Other buttons are taken too, but make no touch.
            return true;
        case SDL_MOUSEMOTION:
            m.pointer = ToScreen(window, r, e.motion.x, e.motion.y);
            m.touches.Move(m.pointer);
            return true;
        case SDL_MOUSEWHEEL:
            // Adds up, since one frame may bring several wheel events; the frame loops zero it
            // after their step.
            m.wheel += e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                m.touches.Release(ToScreen(window, r, e.button.x, e.button.y));
            return true;
        default:
            return false;
    }
}

}  // namespace eng
