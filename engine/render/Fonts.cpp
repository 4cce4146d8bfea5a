#include "engine/render/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace eng {

namespace {

constexpr size_t kMaxBlocks = 768;
constexpr size_t kMaxFonts = 48;
constexpr std::streamoff kMaxFontBytes = std::streamoff{64} << 20;

struct FontKey {
    bool bold;
    int px;
    int outline;
    auto operator<=>(const FontKey&) const = default;
};

struct KeyLess {
    bool operator()(const TextKey& a, const TextKey& b) const {
        return std::tie(a.px, a.bold, a.outline, a.wrap, a.align, a.text) <
               std::tie(b.px, b.bold, b.outline, b.wrap, b.align, b.text);
    }
};

struct Block {
    SDL_Surface* surface = nullptr;
    Vector2 size;
    unsigned long lastUse = 0;
    bool released = false;  // pixels freed, size kept
};

struct FontEntry {
    TTF_Font* font = nullptr;
    unsigned long lastUse = 0;
    // Pen advances of glyphs laid out one by one, in 1/64 pixel; -1 for a glyph that
    // cannot be (its ink reaches past its advance).
    std::map<unsigned char, int> advances;
};

// Leaked on purpose: no destructor may run after SDL_ttf has been shut down at exit.
struct State {
    bool ready = false;
    bool failed = false;
    std::vector<char> fileData[2];  // plain and bold
    std::set<std::string> missing;  // font files that could not be read
    std::map<FontKey, FontEntry> fonts;
    std::map<TextKey, Block, KeyLess> blocks;
    unsigned long clock = 0;
};

State& S() {
    static State* s = new State();
    return *s;
}

bool Ready() {
    State& s = S();
    if (s.ready) return true;
    if (s.failed) return false;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError());
        s.failed = true;
        return false;
    }
    s.ready = true;
    return true;
}

// The font file of a style, read when the style is first used (the plain one often never is).
const std::vector<char>* FileData(bool bold) {
    State& s = S();
    auto& data = s.fileData[bold ? 1 : 0];
    if (!data.empty()) return &data;
    const std::string file = Fonts::FontFile(bold);
    if (s.missing.count(file)) return nullptr;
    // Read at its size: growing the buffer while reading left a megabyte for a 700 KB file.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size > 0 && size <= kMaxFontBytes) {
        data.resize(static_cast<size_t>(size));
        in.seekg(0);
        in.read(data.data(), size);
        data.resize(static_cast<size_t>(in.gcount()));
    }
    if (!data.empty()) return &data;
    s.missing.insert(file);
    Log::Error("fonts: cannot read " + file);
    return nullptr;
}

TTF_Font* Font(bool bold, int px, int outline) {
    if (!Ready()) return nullptr;
    State& s = S();
    px = std::clamp(px, 1, 1024);
    auto& slot = s.fonts[FontKey{bold, px, outline}];
    slot.lastUse = ++s.clock;
    if (slot.font) return slot.font;
    const std::vector<char>* data = FileData(bold);
    if (!data) {
        s.fonts.erase(FontKey{bold, px, outline});
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
    slot.font = TTF_OpenFontRW(rw, 1, px);
    if (!slot.font) {
        Log::Error(std::string("fonts: ") + TTF_GetError());
        s.fonts.erase(FontKey{bold, px, outline});
        return nullptr;
    }
    TTF_SetFontHinting(slot.font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(slot.font, outline);
    if (s.fonts.size() > kMaxFonts) {
        auto oldest = s.fonts.end();
        for (auto it = s.fonts.begin(); it != s.fonts.end(); ++it)
            if (it->second.font != slot.font &&
                (oldest == s.fonts.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        if (oldest != s.fonts.end()) {
            TTF_CloseFont(oldest->second.font);
            s.fonts.erase(oldest);
        }
    }
    return slot.font;
}

void EvictBlocks() {
    State& s = S();
    if (s.blocks.size() <= kMaxBlocks) return;
    std::vector<unsigned long> uses;
    uses.reserve(s.blocks.size());
    for (auto& [k, b] : s.blocks) uses.push_back(b.lastUse);
    std::nth_element(uses.begin(), uses.begin() + uses.size() / 4, uses.end());
    unsigned long cut = uses[uses.size() / 4];
    for (auto it = s.blocks.begin(); it != s.blocks.end();) {
        if (it->second.lastUse <= cut) {
            if (it->second.surface) SDL_FreeSurface(it->second.surface);
            it = s.blocks.erase(it);
        } else {
            ++it;
        }
    }
}

// Renders the block's pixels (white glyphs) and takes its size from them.
void RenderBlock(TTF_Font* font, const TextKey& key, Block& b) {
    if (key.text.empty()) {
        b.size = {0, static_cast<float>(TTF_FontHeight(font))};
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    bool multi = key.wrap > 0 || key.text.find('\n') != std::string::npos;
    if (multi) {
        TTF_SetFontWrappedAlign(font, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                      : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_LEFT);
        b.surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white,
                                                   static_cast<Uint32>(std::max(0, key.wrap)));
    } else {
        b.surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    }
    if (b.surface && b.surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(b.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(b.surface);
        b.surface = converted;
    }
    if (b.surface)
        b.size = {static_cast<float>(b.surface->w), static_cast<float>(b.surface->h)};
    else
        b.size = {0, static_cast<float>(TTF_FontHeight(font))};
}

// The block of `key`; its pixels are rendered again when they were released and `pixels` is set.
Block* Get(const TextKey& key, bool pixels) {
    State& s = S();
    auto it = s.blocks.find(key);
    if (it != s.blocks.end()) {
        Block& b = it->second;
        b.lastUse = ++s.clock;
        if (pixels && b.released) {
            TTF_Font* font = Font(key.bold, key.px, key.outline);
            if (!font) return nullptr;
            RenderBlock(font, key, b);
            b.released = false;
        }
        return &b;
    }
    TTF_Font* font = Font(key.bold, key.px, key.outline);
    if (!font) return nullptr;
    Block b;
    b.lastUse = ++s.clock;
    RenderBlock(font, key, b);
    auto [pos, ok] = s.blocks.emplace(key, b);
    (void)ok;
    Block* out = &pos->second;
    EvictBlocks();
    // Eviction never removes the block just made (it has the newest use).
    return out;
}

// Glyphs whose pen positions are their advances alone: the digits and the signs of numbers
// (none of them kerns in the game's fonts).
bool NumberText(const TextKey& key) {
    if (key.text.empty() || key.wrap > 0) return false;
    return key.text.find_first_not_of("0123456789+-.,:#%/") == std::string::npos;
}

// A glyph's box as SDL_ttf keeps it, without the outline: left and top of its ink from the
// pen and the baseline, its size, and the advance.
struct Metrics {
    int left = 0, top = 0, width = 0, rows = 0, advance = 0;
};

// The glyph's box and its pen advance in 1/64 pixel. SDL_ttf reports advances rounded up to
// whole pixels while its layout adds exact ones and floors each pen position; the exact
// advance shows as the width of 64 glyphs in a row (the last pen in whole pixels), read once.
bool MetricsOf(FontEntry& f, unsigned char c, Metrics& m) {
    const int outline = TTF_GetFontOutline(f.font);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, rounded = 0;
    if (TTF_GlyphMetrics32(f.font, c, &minx, &maxx, &miny, &maxy, &rounded) != 0) return false;
    // The reported right and top edges include twice the outline.
    m.left = minx;
    m.width = maxx - 2 * outline - minx;
    m.top = maxy - 2 * outline;
    m.rows = m.top - miny;
    auto [it, fresh] = f.advances.emplace(c, -1);
    if (fresh) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.font, std::string(64, static_cast<char>(c)).c_str(), &w, &h) != 0) return false;
        const int advance = w - 2 * outline + std::min(0, m.left);
        // Only when the pen, not the last glyph's ink, ends the row is that its advance.
        if (advance > 0 && (63 * advance) / 64 + m.left + m.width <= advance) it->second = advance;
    }
    m.advance = it->second;
    return m.advance > 0;
}

}  // namespace

// The block of a text spans the glyphs' ink and pens from (minx, miny), shifted right and down
// when ink would start before the pen or above the line; each glyph's own block is the same
// for the glyph alone, so the glyph's block lands at the text's shift minus its own.
bool Fonts::Layout(const TextKey& key, GlyphRun& run) {
    if (!NumberText(key)) return false;
    TTF_Font* font = Font(key.bold, key.px, key.outline);
    if (!font) return false;
    FontEntry& entry = S().fonts[FontKey{key.bold, std::clamp(key.px, 1, 1024), key.outline}];
    const int outline = TTF_GetFontOutline(font), ascent = TTF_FontAscent(font) - 2 * outline;
    std::vector<Metrics> m(key.text.size());
    std::vector<int> pens(key.text.size());
    int pen = 0, minx = 0, maxx = 0, miny = 0, maxy = TTF_FontHeight(font);
    for (size_t i = 0; i < key.text.size(); ++i) {
        Metrics& g = m[i];
        if (!MetricsOf(entry, static_cast<unsigned char>(key.text[i]), g)) return false;
        pens[i] = pen / 64;
        minx = std::min(minx, pens[i] + g.left);
        maxx = std::max(maxx, pens[i] + g.left + g.width);
        miny = std::min(miny, ascent - g.top);
        maxy = std::max(maxy, ascent - g.top + g.rows);
        pen += g.advance;
    }
    maxx = std::max(maxx, pen / 64);
    run.size = {static_cast<float>(maxx - minx + 2 * outline), static_cast<float>(maxy - miny + 2 * outline)};
    run.glyphs.clear();
    for (size_t i = 0; i < key.text.size(); ++i) {
        const int ownX = std::max(0, -m[i].left), ownY = std::max(0, m[i].top - ascent);
        run.glyphs.push_back({key.text.substr(i, 1), pens[i] - minx - ownX, -miny - ownY});
    }
    return true;
}

std::string Fonts::FontFile(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    std::filesystem::path local = std::filesystem::path(Resources::Root()) / "Fonts" / name;
    if (std::filesystem::is_regular_file(local, ec)) return local.string();
    return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

Vector2 Fonts::Measure(const TextKey& key) {
    Block* b = Get(key, false);
    return b ? b->size : Vector2{0, 0};
}

int Fonts::LineHeight(int px, bool bold) {
    TTF_Font* f = Font(bold, px, 0);
    return f ? TTF_FontHeight(f) : px;
}

SDL_Surface* Fonts::Render(const TextKey& key) {
    Block* b = Get(key, true);
    return b ? b->surface : nullptr;
}

void Fonts::Release(const TextKey& key) {
    auto it = S().blocks.find(key);
    if (it == S().blocks.end() || !it->second.surface) return;
    SDL_FreeSurface(it->second.surface);
    it->second.surface = nullptr;
    it->second.released = true;
}

void Fonts::Clear() {
    State& s = S();
    for (auto& [k, b] : s.blocks)
        if (b.surface) SDL_FreeSurface(b.surface);
    s.blocks.clear();
    for (auto& [k, f] : s.fonts) TTF_CloseFont(f.font);
    s.fonts.clear();
    for (auto& data : s.fileData) data = {};
    s.missing.clear();
}

}  // namespace eng
