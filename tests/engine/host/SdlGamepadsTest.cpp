/*
 * Feeds a virtual SDL controller into SdlGamepads and checks which presses come out. A test
 * changes the pad's state, then pumps, and the pump returns the presses found since the one
 * before. Plugging and unplugging also show in Count() only after a pump, so each change here is
 * followed by one.
 */
#include <gtest/gtest.h>

#include "engine/host/SdlGamepads.h"
#include "support/VirtualPad.h"

namespace {

using eng::PadButton;

std::vector<PadButton> Pump(eng::SdlGamepads& pads) {
    return VirtualPad::Pump(pads);
}

TEST(SdlGamepads, AControllerPluggedInWhileRunningPressesAndIsForgottenWhenUnplugged) {
    eng::SdlGamepads pads;
    Pump(pads);
    // The count must start at zero, so a controller already attached to the machine stops the test
    // here.
    ASSERT_EQ(pads.Count(), 0);
    // The second round plugs in a fresh pad after the first was unplugged, which shows that
    // nothing left from the old one blocks or doubles it.
    for (int round = 0; round < 2; ++round) {
        auto pad = std::make_unique<VirtualPad>();
        ASSERT_TRUE(pad->ok()) << SDL_GetError();
        Pump(pads);
        EXPECT_EQ(pads.Count(), 1) << "round " << round;

        struct Press {
            SDL_GameControllerButton sdl;
            PadButton button;
        };
        const Press presses[] = {{SDL_CONTROLLER_BUTTON_A, PadButton::A},
                                 {SDL_CONTROLLER_BUTTON_B, PadButton::B},
                                 {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
                                 {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
                                 {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DpadUp},
                                 {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DpadLeft}};
        for (const Press& p : presses) {
            pad->Button(p.sdl, true);
            // Comparing the whole vector also catches a second, unwanted press from the same
            // button.
            EXPECT_EQ(Pump(pads), std::vector<PadButton>{p.button})
                << SDL_GameControllerGetStringForButton(p.sdl);
            pad->Button(p.sdl, false);
            EXPECT_TRUE(Pump(pads).empty()) << "a release presses nothing";
        }
        pad->Unplug();
        Pump(pads);
        EXPECT_EQ(pads.Count(), 0) << "round " << round;
    }
}

TEST(SdlGamepads, AStickPushedPastHalfWayPressesOnceUntilItComesBack) {
    eng::SdlGamepads pads;
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    Pump(pads);
    struct Step {
        SDL_GameControllerAxis axis;
        Sint16 value;
        std::vector<PadButton> pressed;
    };
    // The steps build on one another, as the stick stays where the last one left it. Full travel
    // is about 32767, so 30000 is well past half way, while 12000 is below it but not low enough
    // to let go; only the return to 0 arms the next press. Swinging from 30000 to -30000 presses
    // the opposite direction without a stop at the centre. The first LEFTY step comes with LEFTX
    // still at -30000, so each axis is tracked by itself.
    const Step steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, {PadButton::DpadRight}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32000, {}},  // held over: no second press
        {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},  // between the marks: still held
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, 30000, {PadButton::DpadRight}},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, {PadButton::DpadLeft}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {PadButton::DpadUp}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, 30000, {PadButton::DpadDown}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},  // the other stick moves nothing
    };
    for (const Step& s : steps) {
        pad.Axis(s.axis, s.value);
        EXPECT_EQ(Pump(pads), s.pressed) << SDL_GameControllerGetStringForAxis(s.axis) << " " << s.value;
    }
}

}  // namespace
