/*
 * Feeds stored placement strings through WindowPlacement::FromText, together with a fallback and a
 * list of displays, and checks which parts survive. Size, position and the fullscreen flag are
 * judged separately, so a bad value costs its own group, while a wrong number of fields discards
 * the whole text. A second test sends a placement through ToText and FromText and compares the
 * texts.
 */
#include <gtest/gtest.h>

#include "engine/host/WindowPlacement.h"

namespace {

using eng::DesktopRect;
using eng::WindowPlacement;

const std::vector<DesktopRect> ONE_DISPLAY = {{0, 0, 1920, 1080}};
// The second display starts at x 1920, where the first ends. A window at x 2000 is therefore 80
// pixels into it, and on no display at all once only ONE_DISPLAY is passed.
const std::vector<DesktopRect> TWO_DISPLAYS = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};

// The fallback handed to FromText. Its 540 by 960 differs from the stored 700 by 800, so a row
// shows which of the two sizes was taken.
WindowPlacement Default() {
    WindowPlacement p;
    p.width = 540;
    p.height = 960;
    return p;
}

struct Case {
    const char* what;
    const char* text;
    std::vector<DesktopRect> displays;
    int width, height;
    bool hasPosition;
    int x, y;
    bool fullscreen;
};

TEST(WindowPlacementTest, WhatComesBackFromTheStoreIsKeptOnlyWhereItIsSound) {
    const Case cases[] = {
        {"nothing stored", "", ONE_DISPLAY, 540, 960, false, 0, 0, false},
        {"a whole placement", "700,800,40,50,1", ONE_DISPLAY, 700, 800, true, 40, 50, true},
        {"no position", "700,800,,,0", ONE_DISPLAY, 700, 800, false, 0, 0, false},
        {"on the second display", "700,800,2000,100,0", TWO_DISPLAYS, 700, 800, true, 2000, 100, false},
        {"the second display went away", "700,800,2000,100,0", ONE_DISPLAY, 700, 800, false, 0, 0, false},
        {"title bar above the screen", "700,800,40,-30,0", ONE_DISPLAY, 700, 800, false, 0, 0, false},
        {"too small", "100,120,40,50,0", ONE_DISPLAY, 540, 960, true, 40, 50, false},
        {"too large", "99999,800,40,50,0", ONE_DISPLAY, 540, 960, true, 40, 50, false},
        {"not numbers", "wide,tall,x,y,yes", ONE_DISPLAY, 540, 960, false, 0, 0, false},
        {"trailing garbage in a number", "700px,800,40,50,0", ONE_DISPLAY, 540, 960, true, 40, 50, false},
        {"fullscreen flag out of range", "700,800,40,50,7", ONE_DISPLAY, 700, 800, true, 40, 50, false},
        {"too few fields", "700,800", ONE_DISPLAY, 540, 960, false, 0, 0, false},
        {"too many fields", "700,800,40,50,0,9,9", ONE_DISPLAY, 540, 960, false, 0, 0, false},
        {"no display known", "700,800,40,50,0", {}, 700, 800, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement p = WindowPlacement::FromText(c.text, Default(), c.displays);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.hasPosition, c.hasPosition);
        // Without an expected position the zeros in the row are only fillers, so x and y are not
        // compared.
        if (c.hasPosition) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
        }
        EXPECT_EQ(p.fullscreen, c.fullscreen);
    }
}

TEST(WindowPlacementTest, APlacementReadsBackAsItWasWritten) {
    WindowPlacement p;
    p.width = 1024;
    p.height = 700;
    p.hasPosition = true;
    p.x = 1930;
    p.y = 12;
    p.fullscreen = true;
    // x 1930 lies on the second display alone, so the position survives only because TWO_DISPLAYS
    // is passed.
    const WindowPlacement back = WindowPlacement::FromText(p.ToText(), Default(), TWO_DISPLAYS);
    EXPECT_EQ(back.ToText(), p.ToText());
    p.hasPosition = false;
    EXPECT_EQ(WindowPlacement::FromText(p.ToText(), Default(), TWO_DISPLAYS).ToText(), p.ToText());
}

}  // namespace
