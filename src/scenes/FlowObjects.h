#pragma once

namespace eng {
class GameObject;
class Image;
class SpriteRenderer;
class Transform;
}  // namespace eng

// Scene data of the game flow, for the GamePlay scene builder. Run after Data::Init.
//
// BuildFlowObjects() makes:
//   - "FadeCanvas" with "BlackOut": a full-screen black image, opaque, over every other canvas
//     but the ads; the scene fades in from it and the Home buttons fade out to it;
//   - "SpriteEnd": the end-of-game caption over the board's centre, hidden, resting at scale 1;
//   - "BoomLayer": the bomb board's extra scenery behind the board, hidden;
//   - "GuidHand": the tutorial's pointing hand, hidden; its origin is the finger tip.
struct FlowObjects {
    eng::Image* blackOut = nullptr;
    eng::SpriteRenderer* spriteEnd = nullptr;
    eng::GameObject* boomLayer = nullptr;
    eng::Transform* guidHand = nullptr;
};

FlowObjects BuildFlowObjects();
