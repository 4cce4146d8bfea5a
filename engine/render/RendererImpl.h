// The state and parts of Renderer, shared by its files by concern (Renderer.cpp: making and
// releasing the renderer; RendererFrame.cpp: a frame from collection to the end;
// RendererItems.cpp: drawing items; RendererMasks.cpp: masked runs; RendererCapture.cpp:
// reading the pixels back).
#pragma once
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/DirtyRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftCompositor.h"
#include "engine/render/TextureCache.h"

namespace eng {

struct PrepareRequest {
    Weak<GameObject> owner;
    const Sprite* sprite = nullptr;
    float worldWidth = 0;
    bool keepTurn = false;
};

struct Renderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    int w = 0, h = 0;
    bool gpuMasks = false;
    bool software = false;
    bool fastCompositing = true;
    SDL_BlendMode inside{}, outside{}, premultiplied{};
    SDL_Texture* white = nullptr;
    // The last image of an accelerated renderer, whose back buffer is lost at each present;
    // the software renderer's target keeps its pixels and needs none.
    SDL_Texture* canvas = nullptr;
    SDL_Texture* layer = nullptr;
    SDL_Texture* mask = nullptr;
    SDL_Texture* stream = nullptr;
    int targetsW = 0, targetsH = 0, canvasW = 0, canvasH = 0;
    bool maskValid = false;
    std::vector<DrawItem> maskDrawn;
    std::unique_ptr<TextureCache> cache;
    Frame pending, drawn;
    bool hasDrawn = false, force = true;
    // Items drawn with a stand-in texture are drawn again once theirs is made.
    DirtyRegion standIns{0, 0};
    long standInsUsed = 0;
    int rasterBudget = INT_MAX;
    Stats stats;
    PixelRect area;  // the dirty rectangle being drawn
    bool clipOn = false;
    PixelRect clip;
    std::vector<PixelRect> worldBounds, maskBounds, overlayBounds;
    PixelRect maskBox;
    std::vector<Uint32> bufL, bufM;
    // Software only: draws onto the output go through the compositor where it can.
    SoftCompositor compositor;
    bool composite = false, onOutput = false;
    bool softMaskValid = false;
    std::vector<DrawItem> softMaskDrawn;
    // The requests and the camera scale the cache's prepared sprites were made for.
    unsigned long preparedFor = 0, preparingFor = 0;
    float preparedPpu = 0, preparingPpu = 0;

    static constexpr int kWhiteSide = 256;  // the software renderer tiles solids with it

    // Texture pixels per sprite pixel are quantised to 8 steps per octave, so a sprite drawn
    // at a steady size is rasterised once and a resized window gets crisp new textures.
    // Only for a positive, finite raster: the logarithm of anything else has no int.
    static int BucketOf(float raster);
    static Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
    static SDL_Rect Sdl(const PixelRect& p) { return {p.x, p.y, p.w, p.h}; }
    // `within`, cut by the item's own clip.
    static PixelRect ClipIn(const DrawItem& it, const PixelRect& within) {
        return it.clipped ? within.Intersect({it.clipX, it.clipY, it.clipW, it.clipH}) : within;
    }

    ~Impl() { Release(); }
    // The frame's picture: the canvas when there is one, else the output.
    SDL_Texture* Picture() const { return canvas; }

    // Making and releasing (Renderer.cpp).
    void ReleaseTextures();
    void Release();
    bool MakeHeadless(int width, int height);
    SDL_Texture* MakeWhite(int side);
    bool Setup();
    bool EnsureCanvas();

    // A frame (RendererFrame.cpp).
    void MeasureBounds(const Frame& f);
    void MakePrepared();
    bool KeepTurn(const PrepareRequest& q);
    void BeginFrame();
    void EndFrame();
    void DrawFrame(const Frame& f, DirtyRegion region);

    // Items (RendererItems.cpp).
    void SetTarget(SDL_Texture* t);
    void ClipTo(const PixelRect& c);
    bool ApplyClip(const DrawItem& it);
    void Fill(const PixelRect& p, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca);
    static int CompositeBucket(int bucket);
    // The texture size an item's sprite is drawn at; false when it draws nothing.
    bool SpriteBucket(const DrawItem& it, int& bucket) const;
    TextureRef SpriteTexture(const DrawItem& it);
    void CopyStretched(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst, const DrawItem& it);
    bool CopyTurned(const TextureRef& t, const SDL_Rect& src, const SDL_FRect& dst, double angle, int flip,
                    const DrawItem& it);
    bool Composite(const TextureRef& tex, const DrawItem& it);
    void DrawTexture(const TextureRef& in, const DrawItem& it);
    bool TileSolid(const DrawItem& it);
    void DrawOne(const DrawItem& it);
    void DrawItems(const std::vector<DrawItem>& items, const std::vector<PixelRect>& bounds, size_t from,
                   size_t to, const DirtyRegion& region);

    // Masked runs (RendererMasks.cpp).
    void EnsureTargets();
    void BuildMask(const Frame& f);
    void CompositeOnGpu(const std::vector<PixelRect>& parts, bool inMask);
    void ReadParts(const std::vector<PixelRect>& parts, std::vector<Uint32>& buf);
    void CompositeOnCpu(const std::vector<PixelRect>& parts, bool inMask);
    bool CompositeItem(const DrawItem& it, const PixelRect& c);
    bool BuildSoftMask(const Frame& f);
    bool CompositeMaskedRun(const Frame& f, size_t from, size_t to, const std::vector<PixelRect>& parts,
                            bool inMask);
    void DrawMaskedRun(const Frame& f, size_t from, size_t to, const DirtyRegion& region);
};

}  // namespace eng
