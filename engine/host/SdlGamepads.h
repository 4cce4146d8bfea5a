#pragma once
#include <SDL.h>

#include <map>
#include <vector>

#include "engine/input/Input.h"

namespace eng {

// The game controllers SDL sees, opened as they are plugged in and closed as they go, while
// the game runs. Their presses reach the game as Input's pad buttons; a stick pushed past
// the half of its travel counts as one press of the d-pad that way, until it comes back.
class SdlGamepads {
public:
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True for the controller events it took.
    bool Handle(const SDL_Event& e);
    // The presses since the last call.
    std::vector<PadButton> TakeButtons();
    int Count() const { return static_cast<int>(pads_.size()); }

    static PadButton FromSdl(Uint8 button);
    static constexpr Sint16 STICK_PRESS = 16000;
    static constexpr Sint16 STICK_RELEASE = 8000;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        // Per stick axis: -1, 0 or 1, the direction it was last pushed.
        int leftX = 0, leftY = 0;
    };
    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    void Stick(Pad& pad, Uint8 axis, Sint16 value);
    bool ready_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    std::vector<PadButton> pressed_;
};

}  // namespace eng
