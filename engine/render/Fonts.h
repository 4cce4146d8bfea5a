#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Surface;

namespace eng {

// A one-line text laid out as its glyphs, each drawn from a block of its own: where each
// glyph's block lands in the text's block (in texture pixels from its top-left), and the
// text's block size, as SDL_ttf would render the whole text.
struct GlyphRun {
    struct Glyph {
        std::string text;  // the glyph's UTF-8
        int x = 0, y = 0;
    };
    Vector2 size;
    std::vector<Glyph> glyphs;
};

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
    // A text made only of digits and the signs that go with numbers is laid out from glyphs:
    // a counting score then reuses ten glyph blocks instead of making a block per value.
    // False (and `run` untouched) for any other text, which is rendered whole.
    static bool Layout(const TextKey& key, GlyphRun& run);
    // Whether texts are drawn from glyph runs where they can be (tests and benchmarks draw
    // them whole to compare).
    static inline bool glyphRuns = true;
    // assets/Fonts/<name>.ttf when present, else the system copy of the DejaVu fonts.
    static std::string FontFile(bool bold);
    // Drops every font, font file and cached block (tests).
    static void Clear();
};

}  // namespace eng
