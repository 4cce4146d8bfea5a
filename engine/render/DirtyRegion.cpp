#include "engine/render/DirtyRegion.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Rotated and scaled draws may round outward by a pixel or so.
constexpr int kMargin = 2;
// How far ahead an insertion or removal is looked for before two entries count as changed.
constexpr size_t kResyncWindow = 8;
// Two rectangles merge when their union wastes at most this many pixels: each rectangle
// costs a pass over the items, so many small neighbours are worse than one box.
constexpr long kMergeSlack = 32 * 32;
constexpr size_t kMaxRects = 24;

bool ShouldMerge(const PixelRect& a, const PixelRect& b) {
    return a.Intersects(b) || a.Union(b).area() <= a.area() + b.area() + kMergeSlack;
}

void MarkRange(std::vector<char>& marks, size_t from, size_t to) {
    std::fill(marks.begin() + static_cast<std::ptrdiff_t>(from),
              marks.begin() + static_cast<std::ptrdiff_t>(to), 1);
}

// Matches equal entries of `a` and `b` in order; what stays unmatched is marked. A pixel
// covered by matched entries only is drawn by the same sequence of draws in both lists.
void MarkChanges(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b, std::vector<char>& ma,
                 std::vector<char>& mb) {
    ma.assign(a.size(), 0);
    mb.assign(b.size(), 0);
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        bool resynced = false;
        for (size_t k = 1; k <= kResyncWindow && !resynced; ++k) {
            if (j + k < b.size() && a[i] == b[j + k]) {
                MarkRange(mb, j, j + k);  // inserted into b
                j += k;
                resynced = true;
            } else if (i + k < a.size() && a[i + k] == b[j]) {
                MarkRange(ma, i, i + k);  // removed from a
                i += k;
                resynced = true;
            }
        }
        if (!resynced) ma[i++] = 1, mb[j++] = 1;
    }
    MarkRange(ma, i, a.size());
    MarkRange(mb, j, b.size());
}

// Masked items are composited a run at a time, so a change inside or right next to a run
// (which may split or join runs) redraws the whole run.
void WidenToMaskRuns(const std::vector<DrawItem>& items, std::vector<char>& marks) {
    const size_t n = items.size();
    for (size_t i = 0; i < n;) {
        if (items[i].mask == MaskMode::None) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < n && items[j].mask == items[i].mask) ++j;
        bool touched = (i > 0 && marks[i - 1]) || (j < n && marks[j]);
        for (size_t k = i; k < j && !touched; ++k) touched = marks[k] != 0;
        if (touched) MarkRange(marks, i, j);
        i = j;
    }
}

void AddMarked(DirtyRegion& d, const std::vector<DrawItem>& items, const std::vector<char>& marks,
               const PixelRect* within = nullptr) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!marks[i]) continue;
        PixelRect b = ItemBounds(items[i]);
        d.Add(within ? b.Intersect(*within) : b);
    }
}

// An item seen only inside masks changes nothing outside them: it is redrawn where it
// meets the masks of either frame.
void AddMarkedWorld(DirtyRegion& d, const std::vector<DrawItem>& items, const std::vector<char>& marks,
                    const std::vector<PixelRect>& maskBoxes) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!marks[i]) continue;
        PixelRect b = ItemBounds(items[i]);
        if (items[i].mask != MaskMode::Inside) {
            d.Add(b);
            continue;
        }
        for (const PixelRect& m : maskBoxes) d.Add(b.Intersect(m));
    }
}

std::vector<PixelRect> MaskBoxes(const Frame& a, const Frame& b) {
    std::vector<PixelRect> boxes;
    boxes.reserve(a.masks.size() + b.masks.size());
    for (const DrawItem& m : a.masks) boxes.push_back(ItemBounds(m));
    if (!(a.masks == b.masks))
        for (const DrawItem& m : b.masks) boxes.push_back(ItemBounds(m));
    return boxes;
}

PixelRect MaskedBox(const Frame& f) {
    PixelRect box;
    for (const DrawItem& it : f.world)
        if (it.mask != MaskMode::None) box = box.Union(ItemBounds(it));
    return box;
}

}  // namespace

bool PixelRect::Intersects(const PixelRect& o) const {
    return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect ItemBounds(const DrawItem& it) {
    const float xs[4] = {it.origin.x, it.origin.x + it.axisX.x, it.origin.x + it.axisY.x,
                         it.origin.x + it.axisX.x + it.axisY.x};
    const float ys[4] = {it.origin.y, it.origin.y + it.axisX.y, it.origin.y + it.axisY.y,
                         it.origin.y + it.axisX.y + it.axisY.y};
    // Far off-target coordinates are clamped before the conversion to int.
    auto lo = [](const float* v) {
        return static_cast<int>(std::floor(std::clamp(*std::min_element(v, v + 4), -1e6f, 1e6f))) - kMargin;
    };
    auto hi = [](const float* v) {
        return static_cast<int>(std::ceil(std::clamp(*std::max_element(v, v + 4), -1e6f, 1e6f))) + kMargin;
    };
    PixelRect r{lo(xs), lo(ys), 0, 0};
    r.w = hi(xs) - r.x;
    r.h = hi(ys) - r.y;
    if (it.clipped) r = r.Intersect({it.clipX, it.clipY, it.clipW, it.clipH});
    return r;
}

DirtyRegion DirtyRegion::Whole(int width, int height) {
    DirtyRegion d(width, height);
    d.AddWhole();
    return d;
}

DirtyRegion DirtyRegion::Between(const Frame& last, const Frame& next) {
    DirtyRegion d(next.width, next.height);
    if (last.width != next.width || last.height != next.height || !(last.background == next.background)) {
        d.AddWhole();
        return d;
    }
    std::vector<char> ma, mb;
    MarkChanges(last.world, next.world, ma, mb);
    WidenToMaskRuns(last.world, ma);
    WidenToMaskRuns(next.world, mb);
    const std::vector<PixelRect> maskBoxes = MaskBoxes(last, next);
    AddMarkedWorld(d, last.world, ma, maskBoxes);
    AddMarkedWorld(d, next.world, mb, maskBoxes);
    if (!(last.masks == next.masks)) {
        // A mask only matters where a masked item can be.
        const PixelRect masked = MaskedBox(last).Union(MaskedBox(next));
        if (!masked.empty()) {
            MarkChanges(last.masks, next.masks, ma, mb);
            AddMarked(d, last.masks, ma, &masked);
            AddMarked(d, next.masks, mb, &masked);
        }
    }
    MarkChanges(last.overlay, next.overlay, ma, mb);
    AddMarked(d, last.overlay, ma);
    AddMarked(d, next.overlay, mb);
    return d;
}

void DirtyRegion::Add(PixelRect r) {
    r = r.Intersect({0, 0, w_, h_});
    if (r.empty()) return;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects_.size(); ++i) {
            if (!ShouldMerge(rects_[i], r)) continue;
            r = r.Union(rects_[i]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    rects_.push_back(r);
    if (rects_.size() > kMaxRects) Collapse();
}

void DirtyRegion::Add(const DirtyRegion& other) {
    for (const PixelRect& r : other.rects_) Add(r);
}

void DirtyRegion::Collapse() {
    PixelRect box;
    for (const PixelRect& r : rects_) box = box.Union(r);
    rects_.assign(1, box);
}

bool DirtyRegion::Intersects(const PixelRect& r) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& d) { return d.Intersects(r); });
}

long DirtyRegion::Area() const {
    long sum = 0;
    for (const PixelRect& r : rects_) sum += r.area();
    return sum;
}

}  // namespace eng
