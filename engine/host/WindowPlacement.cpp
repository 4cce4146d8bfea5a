/*
 * Turns a window placement into one line of five comma-separated fields and back, through the
 * preference store. Reading starts from the caller's fallback and overwrites size, position and
 * fullscreen independently, each only if its own fields pass. A wrong field count leaves the whole
 * fallback in place.
 */
#include "engine/host/WindowPlacement.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace eng {

namespace {

// The whole text must be one number: empty text, a leading space or trailing characters fail. The
// range is checked before narrowing to int, and `out` is untouched on failure.
bool ParseField(const std::string& text, long long lo, long long hi, int& out) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',') && parts.size() < 6) parts.push_back(part);
    return parts;
}

// With a display 1920 wide at x 0, a 540 wide window at x -476 shows 64 points and passes; at -477
// it fails.
bool ReachesADisplay(int x, int y, int w, const std::vector<DesktopRect>& displays) {
    for (const DesktopRect& d : displays) {
        const int left = std::max(x, d.x), right = std::min(x + w, d.x + d.w);
        const bool topInside = y >= d.y && y < d.y + d.h - WindowPlacement::MIN_VISIBLE;
        if (right - left >= WindowPlacement::MIN_VISIBLE && topInside) return true;
    }
    return false;
}

}  // namespace

std::string WindowPlacement::ToText() const {
    std::ostringstream out;
    out << width << ',' << height << ',';
    if (hasPosition)
        out << x << ',' << y;
    else
        out << ',';
    out << ',' << (fullscreen ? 1 : 0);
    return out.str();
}

WindowPlacement WindowPlacement::FromText(const std::string& text, const WindowPlacement& fallback,
                                          const std::vector<DesktopRect>& displays) {
    WindowPlacement p = fallback;
    if (text.empty()) return p;
    const std::vector<std::string> f = SplitCommas(text);
    if (f.size() != 5) {
        Log::Warning("window: the remembered placement \"" + text.substr(0, 64) +
                     "\" is not W,H,X,Y,F; ignored");
        return p;
    }
    int w = 0, h = 0, full = 0;
    // Width and height stand or fall together: 300,900 keeps both fallback values.
    if (ParseField(f[0], MIN_WIDTH, MAX_SIDE, w) && ParseField(f[1], MIN_HEIGHT, MAX_SIDE, h)) {
        p.width = w;
        p.height = h;
    }
    int x = 0, y = 0;
    // Uses the width settled above, which may be the fallback's.
    if (ParseField(f[2], -MAX_SIDE, MAX_SIDE, x) && ParseField(f[3], -MAX_SIDE, MAX_SIDE, y) &&
        ReachesADisplay(x, y, p.width, displays)) {
        p.hasPosition = true;
        p.x = x;
        p.y = y;
    }
    if (ParseField(f[4], 0, 1, full)) p.fullscreen = full == 1;
    return p;
}

WindowPlacement WindowPlacement::Load(const WindowPlacement& fallback,
                                      const std::vector<DesktopRect>& displays) {
    return FromText(PreferenceStore::GetString(KEY), fallback, displays);
}

void WindowPlacement::Save() const {
    PreferenceStore::SetString(KEY, ToText());
    if (!PreferenceStore::Save()) Log::Warning("window: could not keep the window's placement");
}

}  // namespace eng
