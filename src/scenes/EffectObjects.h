#pragma once

namespace eng {
class GameObject;
class SkeletonAnimation;
}  // namespace eng

// Scene data of the effects, for the GamePlay scene builder. Run after Data::Init.
//
// RegisterEffectTemplates() registers the World templates:
//   "0" … "5"   the burst of a cleared cell per jewel id (a pop with sparks flying out);
//   "Explosive" a bomb's explosion;  "Suggest" the hint marker, gently pulsing;
//   "Crack"     a crack marker (CrackController + SkeletonAnimation with the looping frame
//               animations "skyblue" … "orange");
//   "BlockEnd"  an end block (BlockEndGame showing end_block).
// BuildEffects() registers them and makes the pools "Pools", "PoolCrack" and "PoolsBlockEnd"
// at the origin, the light streak "FlashLight" with its mask-only sprite, and the two board
// decorations.
struct EffectObjects {
    eng::GameObject* pools = nullptr;
    eng::GameObject* poolCrack = nullptr;
    eng::GameObject* poolsBlockEnd = nullptr;
    eng::GameObject* flashLight = nullptr;
    // Decorations above and below the board, each with a one-shot animation "animation"
    // drawn at 24 poses per second; hand them to the controller.
    eng::SkeletonAnimation* decorationTop = nullptr;
    eng::SkeletonAnimation* decorationBot = nullptr;
};

void RegisterEffectTemplates();
EffectObjects BuildEffects();
