/*
 * Tries SDL's own message box first and falls back to a small hand-drawn window. For the fallback,
 * ShowDrawn starts video and the font library, Build fills a Drawn with window, textures and
 * layout, Paint draws it, and Dismisses decides which event ends the wait. Destroy then releases
 * whatever Build managed to create, so a half-built window takes the same way out as a finished
 * one.
 */
#include "engine/host/NoticeBox.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace eng {

namespace {

constexpr int WIDTH = 520;
constexpr int MARGIN = 24;
constexpr int BUTTON_W = 110;
constexpr int BUTTON_H = 40;
constexpr SDL_Color INK = {40, 36, 60, 255};
constexpr SDL_Color PAPER = {247, 244, 238, 255};
constexpr SDL_Color BUTTON = {86, 120, 222, 255};
constexpr SDL_Color BUTTON_INK = {255, 255, 255, 255};

// Owns its four SDL handles. The null defaults matter: Destroy tests each one, so it can run after
// Build has stopped at any step.
struct Drawn {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* message = nullptr;
    SDL_Texture* ok = nullptr;
    SDL_Rect messageRect{}, okRect{}, button{};
};

SDL_Texture* TextTexture(SDL_Renderer* r, TTF_Font* font, const std::string& text, SDL_Color ink, int wrap,
                         SDL_Rect& size) {
    // A wrap of 0 breaks lines at newlines only, which suits the one-word button label; the
    // message passes 520 - 2 * 24 = 472 pixels.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ink, static_cast<Uint32>(wrap));
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    size = {0, 0, s->w, s->h};
    SDL_FreeSurface(s);
    return t;
}

bool Build(Drawn& d, TTF_Font* font, const std::string& title, const std::string& text) {
    SDL_Rect m{}, o{};
    // Made hidden and laid out before it shows, so that it appears at its final height.
    d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH, 200,
                                SDL_WINDOW_HIDDEN);
    if (!d.window) return false;
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    if (!d.renderer) return false;
    d.message = TextTexture(d.renderer, font, text, INK, WIDTH - 2 * MARGIN, m);
    d.ok = TextTexture(d.renderer, font, "OK", BUTTON_INK, 0, o);
    if (!d.message || !d.ok) return false;
    // A message 40 pixels high gives 24 + 40 + 24 + 40 + 24 = 152. The button then starts at y =
    // 152 - 24 - 40 = 88, one margin below the text, which ends at 64.
    const int height = MARGIN + m.h + MARGIN + BUTTON_H + MARGIN;
    d.messageRect = {MARGIN, MARGIN, m.w, m.h};
    d.button = {WIDTH - MARGIN - BUTTON_W, height - MARGIN - BUTTON_H, BUTTON_W, BUTTON_H};
    d.okRect = {d.button.x + (BUTTON_W - o.w) / 2, d.button.y + (BUTTON_H - o.h) / 2, o.w, o.h};
    SDL_SetWindowSize(d.window, WIDTH, height);
    SDL_SetWindowPosition(d.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(d.window);
    SDL_RaiseWindow(d.window);
    return true;
}

void Paint(const Drawn& d) {
    SDL_SetRenderDrawColor(d.renderer, PAPER.r, PAPER.g, PAPER.b, 255);
    SDL_RenderClear(d.renderer);
    SDL_RenderCopy(d.renderer, d.message, nullptr, &d.messageRect);
    SDL_SetRenderDrawColor(d.renderer, BUTTON.r, BUTTON.g, BUTTON.b, 255);
    SDL_RenderFillRect(d.renderer, &d.button);
    SDL_RenderCopy(d.renderer, d.ok, nullptr, &d.okRect);
    SDL_RenderPresent(d.renderer);
}

bool Dismisses(const SDL_Event& e, const Drawn& d) {
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT:
            return e.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            return k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_ESCAPE || k == SDLK_SPACE;
        }
        case SDL_MOUSEBUTTONUP: {
            // The release decides, so a press can be abandoned by moving off the button first.
            const SDL_Point p{e.button.x, e.button.y};
            return SDL_PointInRect(&p, &d.button);
        }
        default:
            return false;
    }
}

void Destroy(Drawn& d) {
    // Textures go before the renderer that made them, and the renderer before its window, because
    // destroying a renderer also frees its textures.
    if (d.message) SDL_DestroyTexture(d.message);
    if (d.ok) SDL_DestroyTexture(d.ok);
    if (d.renderer) SDL_DestroyRenderer(d.renderer);
    if (d.window) SDL_DestroyWindow(d.window);
}

bool ShowDrawn(const std::string& title, const std::string& text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // True only if this call started the font library, so that the TTF_Quit below does not shut it
    // down for a caller already using it.
    const bool ttfStarted = TTF_WasInit() == 0 && TTF_Init() == 0;
    TTF_Font* font = TTF_OpenFont(Fonts::FontFile(false).c_str(), 17);
    Drawn d;
    const bool shown = font && Build(d, font, title, text);
    if (shown) {
        Paint(d);
        for (SDL_Event e; SDL_WaitEvent(&e);) {
            if (Dismisses(e, d)) break;
            if (e.type == SDL_WINDOWEVENT) Paint(d);  // exposed, resized
        }
    } else {
        // Logged before the cleanup, whose own SDL calls could replace the error text.
        Log::Warning(std::string("cannot show the message in a window: ") + SDL_GetError());
    }
    Destroy(d);
    if (font) TTF_CloseFont(font);
    if (ttfStarted) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

}  // namespace

bool NoticeBox::Show(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0)
        return true;
    return ShowDrawn(title, text);
}

}  // namespace eng
