#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;

namespace eng {

// Text rasterisation with SDL_ttf: one font object per style and pixel size, and a cache of
// rendered text blocks (white glyphs on transparent, tinted when drawn) whose sizes stay
// cached after their pixels are released. Works without a display; the first call
// initialises SDL_ttf.
class Fonts {
public:
    // Size in pixels of the rendered block; an empty text measures {0, line height}.
    static Vector2 Measure(const TextKey& key);
    static int LineHeight(int px, bool bold);
    // The cached block, owned by the cache and valid until the next call; null when empty.
    static SDL_Surface* Render(const TextKey& key);
    // Frees the pixels of a block once they are uploaded; its size stays cached and a later
    // Render draws the pixels again.
    static void Release(const TextKey& key);
    // assets/Fonts/<name>.ttf when present, else the system copy of the DejaVu fonts.
    static std::string FontFile(bool bold);
    // Drops every font and cached block (tests).
    static void Clear();
};

}  // namespace eng
