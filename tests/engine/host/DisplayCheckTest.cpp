/*
 * Checks when a display driver is refused, and what the refusal tells the player. Each case hands
 * DisplayCheck::Refusal a made-up environment, so no real display or process variable takes part.
 * An empty result means the driver is accepted; otherwise the text gives a reason and ends up
 * carrying the advice passed in.
 */
#include <gtest/gtest.h>

#include "engine/host/DisplayCheck.h"

namespace {

using eng::DisplayCheck;

const std::string ADVICE = "play from a desktop session, or run with --headless";

TEST(DisplayCheckTest, DriversThatDrawNowhereAreTakenOnlyWhenAskedFor) {
    struct Case {
        const char* what;
        DisplayCheck::Environment env;
        bool refused;
    };
    // Each environment lists the driver in use, the driver asked for, then the X and Wayland
    // display names, with nullptr for one not set. "offscreen" passes when asked for as
    // "OffScreen" or within "x11,offscreen", but not when the request is "x11" or empty.
    const Case cases[] = {
        {"a real display", {"x11", nullptr, ":0", nullptr}, false},
        {"wayland", {"wayland", nullptr, nullptr, "wayland-0"}, false},
        {"a console display without either variable", {"KMSDRM", nullptr, nullptr, nullptr}, false},
        {"offscreen fallback with no display", {"offscreen", nullptr, nullptr, nullptr}, true},
        {"dummy fallback with no display", {"dummy", nullptr, nullptr, nullptr}, true},
        {"offscreen fallback from an unreachable display", {"offscreen", nullptr, ":99", nullptr}, true},
        {"another driver asked for", {"offscreen", "x11", nullptr, nullptr}, true},
        {"an empty request", {"offscreen", "", nullptr, nullptr}, true},
        {"dummy asked for (the test suite)", {"dummy", "dummy", nullptr, nullptr}, false},
        {"offscreen asked for, any case", {"offscreen", "OffScreen", nullptr, nullptr}, false},
        {"offscreen in a list asked for", {"offscreen", "x11,offscreen", ":0", nullptr}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(!DisplayCheck::Refusal(c.env, ADVICE).empty(), c.refused) << c.what;
}

TEST(DisplayCheckTest, ARefusalSaysWhyAndHowToPlay) {
    const std::string none = DisplayCheck::Refusal({"offscreen", nullptr, nullptr, nullptr}, ADVICE);
    EXPECT_NE(none.find("no display"), std::string::npos) << none;
    EXPECT_NE(none.find(ADVICE), std::string::npos) << none;
    // A display name that is set but leads nowhere, here ":99", gets its own wording.
    const std::string unreachable = DisplayCheck::Refusal({"offscreen", nullptr, ":99", nullptr}, ADVICE);
    EXPECT_NE(unreachable.find("no display could be reached"), std::string::npos) << unreachable;
    EXPECT_NE(unreachable.find(ADVICE), std::string::npos) << unreachable;
}

}  // namespace
