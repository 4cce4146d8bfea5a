/*
 * Builds small frames by hand, changes a copy and checks which pixels DirtyRegion::Between marks
 * for redrawing. Each change case names pixels that must be in the region and pixels that must
 * stay out, so both a missed redraw and a wasteful one fail. The later tests cover the
 * whole-target cases, runs of masked items, the way added rectangles are clipped, split and
 * merged, and the bounds of a single item.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DirtyRegion.h"

namespace eng {
namespace {

constexpr int W = 400, H = 300;

DrawItem Box(float x, float y, float w, float h, MaskMode mask = MaskMode::None) {
    DrawItem it;
    it.SetRect(x, y, w, h);
    it.mask = mask;
    return it;
}

// A row of ten 20-pixel boxes along the top, a masked box over the middle and two masks.
Frame Scene() {
    Frame f;
    f.width = W;
    f.height = H;
    // Box i covers x from 10 + 38i up to 30 + 38i: box 2 starts at 86, box 4 at 162 and box 9 at
    // 352. The probe pixels below are picked from these spans.
    for (int i = 0; i < 10; ++i) f.world.push_back(Box(10.0f + 38 * i, 10, 20, 20));
    f.world.push_back(Box(100, 100, 200, 100, MaskMode::Inside));
    f.masks.push_back(Box(110, 110, 30, 30));
    f.masks.push_back(Box(250, 160, 30, 30));
    f.overlay.push_back(Box(0, 280, 400, 20));
    return f;
}

// Tests a single pixel as a 1 x 1 rectangle.
bool Covers(const DirtyRegion& d, int x, int y) {
    return d.Intersects({x, y, 1, 1});
}

// The change is applied to a copy of Scene() and compared with an untouched one, so the cases
// don't build on each other.
struct ChangeCase {
    const char* what;
    std::function<void(Frame&)> change;
    std::vector<std::pair<int, int>> redrawn;  // pixels that must be in the region
    std::vector<std::pair<int, int>> kept;     // pixels that must not
};

TEST(DirtyRegionTest, OnlyThePlacesAChangeCanReachAreRedrawn) {
    const ChangeCase cases[] = {
        {"a box moved: its old and new place",
         [](Frame& f) { f.world[2].origin.y += 50; },
         {{86, 20}, {86, 70}},
         {{20, 20}, {200, 20}, {200, 290}}},
        {"a box inserted early in the list: the boxes after it are untouched",
         [](Frame& f) { f.world.insert(f.world.begin() + 1, Box(40, 200, 10, 10)); },
         {{45, 205}},
         {{48, 20}, {352, 20}, {20, 20}}},
        {"two changes at opposite ends stay apart",
         [](Frame& f) {
             // One bounding rectangle around both boxes would also take in the boxes at x 124 and
             // 200, which is what the kept pixels rule out.
             f.world[0].color.a = 0.5f;
             f.world[9].color.a = 0.5f;
         },
         {{20, 20}, {362, 20}},
         {{200, 20}, {124, 20}}},
        {"a removed box: only where it was",
         [](Frame& f) { f.world.erase(f.world.begin() + 4); },
         {{162, 20}},
         {{124, 20}, {200, 20}}},
        {"a sprite seen inside masks moved: only where the masks are",
         [](Frame& f) { f.world[10].origin.x += 5; },
         {{120, 120}, {260, 170}},
         {{200, 150}, {160, 180}}},
        {"a mask switched off: only where it meets masked items",
         [](Frame& f) { f.masks.pop_back(); },
         {{260, 170}},
         {{120, 120}, {200, 150}}},
        {"a mask moved away from every masked item changes nothing",
         [](Frame& f) {
             // The masked box covers x 100 to 300 and y 100 to 200, and this mask lies near (10,
             // 250), so they never meet. Even the pixel (20, 260) inside the mask must stay out,
             // since a mask has no ink of its own.
             f.masks.push_back(Box(10, 250, 20, 20));
             f.masks.back().origin.x += 1;
         },
         {},
         {{20, 260}, {120, 120}}},
        {"an overlay entry recoloured",
         [](Frame& f) { f.overlay[0].color = Color::FromBytes(1, 2, 3); },
         {{200, 290}},
         {{200, 20}}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Frame before = Scene(), after = Scene();
        c.change(after);
        DirtyRegion d = DirtyRegion::Between(before, after);
        for (auto [x, y] : c.redrawn) EXPECT_TRUE(Covers(d, x, y)) << x << ", " << y;
        for (auto [x, y] : c.kept) EXPECT_FALSE(Covers(d, x, y)) << x << ", " << y;
    }
}

TEST(DirtyRegionTest, TheSameFrameRedrawsNothingAndANewSizeOrBackgroundRedrawsAll) {
    EXPECT_TRUE(DirtyRegion::Between(Scene(), Scene()).empty());
    Frame other = Scene();
    other.background = Color::White();
    EXPECT_EQ(DirtyRegion::Between(Scene(), other).Area(), long{W} * H);
    Frame wider = Scene();
    // A new width counts over the new target: 410 x 300 = 123000 pixels, not the old 120000.
    wider.width = W + 10;
    EXPECT_EQ(DirtyRegion::Between(Scene(), wider).Area(), long{W + 10} * H);
}

TEST(DirtyRegionTest, AChangeBesideAMaskedRunRedrawsTheWholeRun) {
    // Taking out the plain box between two masked ones joins them into one run, which is
    // composited differently where they overlap.
    Frame before;
    before.width = W;
    before.height = H;
    // The masked boxes cover 100 to 150 and 120 to 170 on both axes, so they share 120 to 150. The
    // probe at (130, 130) lies there, although neither masked box changes itself.
    before.world = {Box(100, 100, 50, 50, MaskMode::Inside), Box(10, 250, 10, 10),
                    Box(120, 120, 50, 50, MaskMode::Inside)};
    before.masks = {Box(90, 90, 100, 100)};
    Frame after = before;
    after.world.erase(after.world.begin() + 1);
    DirtyRegion d = DirtyRegion::Between(before, after);
    EXPECT_TRUE(Covers(d, 130, 130)) << "where the masked items overlap";
    EXPECT_TRUE(Covers(d, 15, 255));
}

TEST(DirtyRegionTest, RectanglesStayDisjointInsideTheTargetAndNeighboursMerge) {
    DirtyRegion d(W, H);
    // The first two overlap. The third is cut at the target's edge to 100 x 100 and the fourth to
    // the 5 x 5 corner at the origin. The last two end and start at x 170 and 171, leaving a gap
    // one pixel wide.
    const PixelRect added[] = {{10, 10, 50, 50},   {40, 40, 50, 50},  {300, 200, 200, 200},
                               {-20, -20, 25, 25}, {150, 10, 20, 20}, {171, 10, 20, 20}};
    long sum = 0;
    for (const PixelRect& r : added) d.Add(r);
    for (size_t i = 0; i < d.rects().size(); ++i) {
        const PixelRect& r = d.rects()[i];
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= W && r.y + r.h <= H);
        for (size_t j = i + 1; j < d.rects().size(); ++j) EXPECT_FALSE(r.Intersects(d.rects()[j]));
        sum += r.area();
    }
    // With no overlaps the areas add up without counting a pixel twice.
    EXPECT_EQ(sum, d.Area());
    for (const PixelRect& r : added) {
        // The clipped rectangle is used because parts outside the target are never kept; its first
        // and last pixels must both be covered.
        PixelRect inside = r.Intersect({0, 0, W, H});
        EXPECT_TRUE(d.Intersects({inside.x, inside.y, 1, 1}));
        EXPECT_TRUE(d.Intersects({inside.x + inside.w - 1, inside.y + inside.h - 1, 1, 1}));
    }
    EXPECT_TRUE(Covers(d, 170, 15)) << "the gap between two close neighbours joins them";
    EXPECT_FALSE(Covers(d, 200, 150)) << "far apart rectangles are not boxed together";
}

TEST(DirtyRegionTest, ItemBoundsHoldARotatedQuadAndStopAtItsClip) {
    DrawItem it;
    it.origin = {100, 50};
    it.axisX = {50, 50};
    // The axes are full edges from the origin corner, so the corners are (100, 50), (150, 100),
    // (100, 150) and (50, 100), and the bounds must reach from 50 to 150 both ways.
    it.axisY = {-50, 50};  // a square turned 45 degrees
    PixelRect b = ItemBounds(it);
    // Inequalities leave room for bounds that are rounded outwards; too small a box would leave
    // stale pixels behind.
    EXPECT_LE(b.x, 50);
    EXPECT_GE(b.x + b.w, 150);
    EXPECT_LE(b.y, 50);
    EXPECT_GE(b.y + b.h, 150);
    it.SetClip(60, 60, 10, 10);
    EXPECT_EQ(ItemBounds(it), (PixelRect{60, 60, 10, 10}));
}

}  // namespace
}  // namespace eng
