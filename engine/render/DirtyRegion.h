#pragma once
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

// A rectangle of target pixels (origin top-left); empty when either side is 0 or less.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long area() const { return empty() ? 0 : static_cast<long>(w) * h; }
    bool Intersects(const PixelRect& o) const;
    PixelRect Intersect(const PixelRect& o) const;
    // The smallest rectangle holding both (an empty side is ignored).
    PixelRect Union(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

// Every pixel a draw can touch: the box of its parallelogram with a margin for the
// renderer's rounding, cut by the item's clip rectangle.
PixelRect ItemBounds(const DrawItem& item);

// The parts of a target that must be drawn again: disjoint rectangles inside the target.
// Drawing only there (clipped) and keeping the rest of the last image gives the same
// pixels as drawing the whole frame.
class DirtyRegion {
public:
    DirtyRegion(int width, int height) : w_(width), h_(height) {}
    static DirtyRegion Whole(int width, int height);
    // Where `next` can look different from `last`: the items, masks and overlay entries
    // that changed, appeared or went away, and the whole target when its size or
    // background colour changed.
    static DirtyRegion Between(const Frame& last, const Frame& next);

    // Adds a rectangle (cut to the target); overlapping or nearly adjoining rectangles merge.
    void Add(PixelRect r);
    void AddWhole() { Add({0, 0, w_, h_}); }
    void Add(const DirtyRegion& other);
    const std::vector<PixelRect>& rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    bool Intersects(const PixelRect& r) const;
    long Area() const;

private:
    void Collapse();

    int w_ = 0, h_ = 0;
    std::vector<PixelRect> rects_;
};

}  // namespace eng
