/*
 * Keeps the open controllers in a map by SDL instance id and turns their button and left-stick
 * events into one queue of presses. Handle takes SDL's events one at a time, opening and closing
 * controllers as they come and go, and TakeButtons empties the queue for the frame. Releases are
 * taken but not queued, so a reader sees presses and not how long a button is held.
 */
#include "engine/host/SdlGamepads.h"

#include "engine/core/Log.h"

namespace eng {

SdlGamepads::SdlGamepads() {
    // Remembered so that the destructor quits the subsystem only if this call started it.
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) Log::Info(std::string("gamepads: none, ") + SDL_GetError());
    // Controllers already plugged in arrive as added events too.
}

SdlGamepads::~SdlGamepads() {
    // Controllers are closed while the subsystem still runs, because quitting it first would leave
    // these pointers stale.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PadButton SdlGamepads::FromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::None;
    }
}

bool SdlGamepads::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index; in a removed one, and in button and
            // axis events, it is the instance id that keys `pads_`.
            Open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            // A press from a controller that is not in the map is dropped, yet the event still
            // counts as taken.
            if (pads_.count(e.cbutton.which))
                if (PadButton b = FromSdl(e.cbutton.button); b != PadButton::None) pressed_.push_back(b);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (auto it = pads_.find(e.caxis.which); it != pads_.end())
                Stick(it->second, e.caxis.axis, e.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERDEVICEREMAPPED:
            return true;
        default:
            return false;
    }
}

void SdlGamepads::Open(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (pads_.count(id)) {
        SDL_GameControllerClose(c);  // opened twice: SDL counts the references
        return;
    }
    pads_[id].controller = c;
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("gamepads: connected ") + (name ? name : "a controller"));
}

void SdlGamepads::Close(SDL_JoystickID id) {
    auto it = pads_.find(id);
    // A controller that never opened has no entry, so its removal does nothing.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    Log::Info("gamepads: disconnected");
}

void SdlGamepads::Stick(Pad& pad, Uint8 axis, Sint16 value) {
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& state = horizontal ? pad.leftX : pad.leftY;
    // Two thresholds keep a trembling stick from repeating. Values 17000, 12000, 17000 give one
    // press, as 12000 is neither a push nor a release; after 7000 clears the state, 17000 presses
    // again.
    const int pushed = value >= STICK_PRESS ? 1 : value <= -STICK_PRESS ? -1 : 0;
    // Comparing with the last direction lets a swing straight from 17000 to -17000 press the
    // opposite way without a stop in the middle.
    if (pushed != 0 && pushed != state) {
        state = pushed;
        // SDL's y axis grows downwards.
        if (horizontal)
            pressed_.push_back(pushed > 0 ? PadButton::DpadRight : PadButton::DpadLeft);
        else
            pressed_.push_back(pushed > 0 ? PadButton::DpadDown : PadButton::DpadUp);
    } else if (value > -STICK_RELEASE && value < STICK_RELEASE) {
        state = 0;
    }
}

std::vector<PadButton> SdlGamepads::TakeButtons() {
    std::vector<PadButton> out;
    // Swapping with an empty vector hands each press out once.
    out.swap(pressed_);
    return out;
}

}  // namespace eng
