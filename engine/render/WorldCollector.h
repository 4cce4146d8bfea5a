#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"
#include "engine/render/DrawList.h"

namespace eng {

class GameObject;
class SpriteMask;
class SpriteRenderer;
class TextMesh;

// Gathers the world part of a frame through Camera::main(): sprites and text meshes sorted
// back to front, and the shapes of the sprite masks. Runs every frame, so it keeps its
// buffers from one frame to the next.
class WorldCollector {
public:
    void Collect(Frame& frame);
    // The item `sr` draws as on a width x height target now, on the target or off it; false
    // when it draws nothing.
    static bool ItemOf(const SpriteRenderer& sr, int width, int height, DrawItem& out);

private:
    struct Key {
        long z;
        int order;
        uint32_t index;  // creation order of the item
    };
    struct Placement {
        Affine2D screen;
        long z = 0;
    };

    void AddSprite(const SpriteRenderer& sr, const Placement& at);
    void AddText(const TextMesh& tm, const Placement& at);
    void AddMask(const SpriteMask& mask, const Placement& at);
    void Push(DrawItem&& item, long z, int order);
    void DropHiddenMasking();

    int width_ = 0, height_ = 0;
    std::vector<DrawItem> items_, masks_, scratch_;
    std::vector<Key> keys_;
};

}  // namespace eng
