// A frame of Renderer: collected, compared with the last, drawn where it changed.
#include <SDL.h>

#include "engine/input/Camera.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldCollector.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UI.h"

namespace eng {

namespace {

constexpr int kWindowRasterBudget = 8;  // SVG rasterisations per window frame

// Shared by every renderer and never freed, so its destructor does not run at exit.
std::vector<PrepareRequest>& PrepareRequests() {
    static auto* requests = new std::vector<PrepareRequest>();
    return *requests;
}
// Goes up whenever a request is added or dropped. It is a count, not a flag, so that each renderer
// can compare it with the value it last worked for.
unsigned long g_requestsChanged = 1;

}  // namespace

// Each bounds list runs parallel to its item list, so index i means the same item in both. The
// union of the mask bounds goes to `maskBox`.
void Renderer::Impl::MeasureBounds(const Frame& f) {
    auto fill = [](const std::vector<DrawItem>& items, std::vector<PixelRect>& out) {
        out.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i) out[i] = ItemBounds(items[i]);
    };
    fill(f.world, worldBounds);
    fill(f.masks, maskBounds);
    fill(f.overlay, overlayBounds);
    maskBox = {};
    for (const PixelRect& m : maskBounds) maskBox = maskBox.Union(m);
}

// Makes the sprites asked for by Renderer::Prepare when they or the camera's scale changed,
// one rasterisation a frame: the first frames of a scene stay short.
void Renderer::Impl::MakePrepared() {
    auto& requests = PrepareRequests();
    // Dropping a dead owner's request counts as a change too, so the next round forgets what was
    // prepared and rebuilds it without that owner.
    if (std::erase_if(requests, [](const PrepareRequest& q) { return !q.owner; }) > 0) ++g_requestsChanged;
    const Camera* cam = Camera::main();
    if (!cache->keepsImages() || !cam || cam->orthographicSize <= 0) return;
    // Target pixels per world unit: a height of 1080 with an orthographic size of 5 gives 108.
    const float ppu = static_cast<float>(h) / (2 * cam->orthographicSize);
    if (preparedFor == g_requestsChanged && preparedPpu == ppu) return;
    // `preparing*` marks a round under way and `prepared*` a finished one. A round spread over
    // several frames thus goes on where it stopped instead of forgetting its work each frame.
    if (preparingFor != g_requestsChanged || preparingPpu != ppu) {
        cache->ForgetPrepared();
        compositor.BeginKeeping();
        preparingFor = g_requestsChanged;
        preparingPpu = ppu;
    }
    for (const PrepareRequest& q : requests) {
        const Sprite* s = q.sprite;
        if (!s || !s->file.ends_with(".svg") || s->pixelWidth <= 0) continue;
        // A sprite 216 pixels wide shown 4 units wide at 108 pixels per unit needs raster 2.
        const float raster = q.worldWidth * ppu / s->pixelWidth;
        if (!(raster > 0 && std::isfinite(raster))) continue;
        const int bucket = CompositeBucket(BucketOf(raster));
        if (!cache->IsPrepared(s, bucket)) {
            // A size the cache already holds is only marked as prepared and the loop goes on; one
            // that had to be made ends this frame's work.
            const bool made = !cache->Has(s, bucket);
            cache->Prepare(s, bucket);
            if (made) return;
        }
        if (q.keepTurn && KeepTurn(q)) return;
    }
    // Reached only by a pass that made nothing new, so the round closes one frame after its last
    // sprite or turned copy.
    preparedFor = g_requestsChanged;
    preparedPpu = ppu;
    compositor.EndKeeping();
}

// The turned copy the owner's sprite is drawn from as it is placed now, kept while the
// owner lives; true when it was made now.
bool Renderer::Impl::KeepTurn(const PrepareRequest& q) {
    const SpriteRenderer* sr = q.owner->GetComponent<SpriteRenderer>();
    DrawItem it;
    if (!sr || sr->sprite() != q.sprite || !WorldCollector::ItemOf(*sr, w, h, it) ||
        !(it.raster > 0 && std::isfinite(it.raster)))
        return false;
    const int bucket = CompositeBucket(BucketOf(it.raster));
    if (!cache->Has(q.sprite, bucket)) return false;  // not a size made from the prepared one
    const TextureRef tex = cache->ForSprite(q.sprite, bucket);
    return tex.image && compositor.KeepTurned(tex.image, tex.w, tex.h, it);
}

void Renderer::Impl::BeginFrame() {
    ++stats.frames;
    cache->SetOutputSize(w, h);
    stats.drawCalls = 0;
    rasterBudget = surface ? INT_MAX : kWindowRasterBudget;
    standIns = DirtyRegion(w, h);
    cache->BeginFrame();
    MakePrepared();
}

void Renderer::Impl::EndFrame() {
    cache->EndFrame();
    compositor.EndFrame();
    stats.rasterised = cache->rasterised();
    stats.textTextures = cache->textTextures();
    stats.textureBytes = static_cast<long>(cache->bytes());
    stats.textures = static_cast<int>(cache->count());
    stats.turnedCopies = compositor.turned();
    stats.keptTurns = compositor.kept();
}

void Renderer::Impl::DrawFrame(const Frame& f, DirtyRegion region) {
    BeginFrame();
    composite = cache->keepsImages() && compositor.Target(surface ? surface : SDL_GetWindowSurface(window));
    // Without a kept picture to draw over, a partial region would leave the rest of the target
    // undefined.
    if (!EnsureCanvas()) region = DirtyRegion::Whole(w, h);
    stats.dirtyPixels = region.Area();
    MeasureBounds(f);
    SetTarget(Picture());
    for (const PixelRect& d : region.rects())
        Fill(d, Byte(f.background.r), Byte(f.background.g), Byte(f.background.b), 255);
    // Splits the world into runs of neighbours with the same mask mode, keeping back-to-front
    // order: None, None, Inside, None gives [0,2), [2,3), [3,4).
    for (size_t i = 0; i < f.world.size();) {
        size_t j = i + 1;
        while (j < f.world.size() && f.world[j].mask == f.world[i].mask) ++j;
        if (f.world[i].mask == MaskMode::None)
            DrawItems(f.world, worldBounds, i, j, region);
        else
            DrawMaskedRun(f, i, j, region);
        i = j;
    }
    DrawItems(f.overlay, overlayBounds, 0, f.overlay.size(), region);
    // The canvas is copied whole even after a small change, since a window's back buffer need not
    // keep its pixels after a present.
    if (canvas) {
        SetTarget(nullptr);
        SDL_RenderCopy(r, canvas, nullptr, nullptr);
    }
    SetTarget(nullptr);
    EndFrame();
}

// Works on the frame Collect() gathered. Sizes already cached are skipped, so calling again after
// false resumes the work.
bool Renderer::MakeTextures(const std::function<bool()>& more) {
    Impl& m = *impl_;
    m.cache->SetOutputSize(m.w, m.h);
    for (const std::vector<DrawItem>* items : {&m.pending.world, &m.pending.masks, &m.pending.overlay})
        for (const DrawItem& it : *items) {
            int bucket = 0;
            if (it.kind != DrawKind::Sprite || !m.SpriteBucket(it, bucket) || m.cache->Has(it.sprite, bucket))
                continue;
            if (!more() || !m.cache->MakeInSlices(it.sprite, bucket, more)) return false;
        }
    return true;
}

void Renderer::Collect() {
    Frame& f = impl_->pending;
    f.width = impl_->w;
    f.height = impl_->h;
    f.world.clear();
    f.masks.clear();
    f.overlay.clear();
    CollectWorld(f);
    UI::CollectOverlay(f.overlay, f.width, f.height);
    GUI::RunFrame();
    GUI::AppendCommands(f.overlay, f.width, f.height);
}

const Frame& Renderer::collected() const {
    return impl_->pending;
}

// The cheap flags come first; the member-by-member frame comparison runs only when none of them is
// set.
bool Renderer::NeedsDraw() const {
    return impl_->force || !impl_->standIns.empty() || !impl_->hasDrawn || !(impl_->pending == impl_->drawn);
}

void Renderer::ForceRedraw() {
    impl_->force = true;
    impl_->maskValid = false;
    impl_->softMaskValid = false;
}

void Renderer::Draw() {
    Impl& m = *impl_;
    DirtyRegion region =
        m.force || !m.hasDrawn ? DirtyRegion::Whole(m.w, m.h) : DirtyRegion::Between(m.drawn, m.pending);
    // Must come before DrawFrame, which resets `standIns`.
    region.Add(m.standIns);
    m.DrawFrame(m.pending, std::move(region));
    // Copied, not moved: `pending` stays readable through collected() and compares equal until the
    // next Collect().
    impl_->drawn = impl_->pending;
    impl_->hasDrawn = true;
    impl_->force = false;
}

void Renderer::Draw(const Frame& frame) {
    impl_->DrawFrame(frame, DirtyRegion::Whole(impl_->w, impl_->h));
    // The target now shows a frame that `drawn` does not describe, so the next Draw() cannot rely
    // on a comparison and redraws everything.
    impl_->force = true;
}

void Renderer::Prepare(GameObject* owner, const Sprite* sprite, float worldWidth, bool keepTurn) {
    if (!owner || !sprite) return;
    // The owner is held weakly and the sprite by plain pointer, so the sprite must stay valid as
    // long as the owner lives.
    PrepareRequests().push_back({owner->WeakSelf(), sprite, worldWidth, keepTurn});
    ++g_requestsChanged;
}

void CollectWorld(Frame& frame) {
    static WorldCollector* collector = new WorldCollector();
    collector->Collect(frame);
}

}  // namespace eng
