#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/MouseTouch.h"

namespace eng {

class Renderer;

// Translations from SDL's events to the engine's input, shared by the desktop and web loops.
KeyCode MapKey(SDL_Keycode k);
// Keys whose auto-repeat counts as presses: Backspace deletes on, arrows move on.
bool KeyRepeats(KeyCode k);
void DecodeUtf8(const char* s, std::vector<char32_t>& out);
// Window points to drawable pixels with the origin at the bottom-left.
Vector2 ToScreen(SDL_Window* window, const Renderer& r, int x, int y);

// The mouse as a window sees it: the left button as touches, where the pointer is, the
// wheel's turn this frame.
struct MouseState {
    MouseTouch& touches;
    Vector2& pointer;
    float& wheel;
};
// Takes a mouse button, motion or wheel event into `m`; false for any other event.
bool TakeMouseEvent(const SDL_Event& e, SDL_Window* window, const Renderer& r, MouseState m);

}  // namespace eng
