/*
 * Attaches a virtual SDL joystick shaped like a game controller, lets a test set its buttons and
 * axes, and passes the resulting events to eng::SdlGamepads. What Button and Axis set reaches the
 * pads at a later Pump.
 */
#pragma once
#include <SDL.h>

#include <vector>

#include "engine/host/SdlGamepads.h"

// A stand-in controller from SDL's virtual joysticks: no device needed.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    bool ok() const { return joystick_ != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    void Unplug() {
        if (!joystick_) return;
        // The instance id is read while the joystick is still open, because the handle is gone
        // after the close.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        // Device indices shift as joysticks come and go, so the device is looked up again by its
        // instance id.
        for (int k = 0; k < SDL_NumJoysticks(); ++k)
            if (SDL_JoystickGetDeviceInstanceID(k) == id) SDL_JoystickDetachVirtual(k);
    }

    // SDL's events so far, through the game's controller handling: the presses since last time.
    static std::vector<eng::PadButton> Pump(eng::SdlGamepads& pads) {
        // The update turns the state set since the last call into events, which the loop then
        // drains.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e);
        return pads.TakeButtons();
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
