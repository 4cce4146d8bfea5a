/*
 * Builds the effect objects of the board scene in code: short-lived ones as named World templates,
 * lasting ones directly. BuildEffects() registers the templates first, then makes the pool
 * objects, which refer to them only by name, so a name must be spelled alike in both places. The
 * burst, explosion and hint templates start their own tweens as they are made, while cracks and
 * decorations carry skeleton clips built here. Sprites come from UIKit by names put together from
 * a jewel id or an art prefix.
 */
#include "scenes/EffectObjects.h"

#include <cmath>
#include <string>
#include <vector>

#include "config/PlayerOptions.h"
#include "effects/BlockEndGame.h"
#include "effects/CrackController.h"
#include "effects/CustomSkeleton.h"
#include "effects/FlashLight.h"
#include "effects/PoolCrack.h"
#include "effects/Pools.h"
#include "effects/PoolsBlockEnd.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Anim.h"
#include "scenes/UIKit.h"

namespace {

// Jewel ids run from 0 to 5. The count drives the burst templates, their pool entries and the
// crack clips, so raising it needs burst_, jewel_ and crack_ art for the new id and another entry
// in CrackController's mStatus.
constexpr int JEWEL_KINDS = 6;
constexpr int SPARKS = 6;
constexpr float SPARK_SIZE = 0.2f;
constexpr float SPARK_REACH = 0.7f;
// A burst's flash swells to this scale; its pool keeps it made at that size.
constexpr float BURST_FULL_SCALE = 1.25f;
// With reduced motion the clearing flash is a short, dimmer glow that does not swell.
constexpr float REDUCED_FLASH_ALPHA = 0.6f;
constexpr float REDUCED_FLASH_SECONDS = 0.2f;
constexpr float CRACK_FRAME_SECONDS = 0.1f;
constexpr int CRACK_FRAMES = 4;
constexpr float STREAK_ANGLE = -45;
constexpr float DECORATION_SCALE = 0.6f;
constexpr eng::Vector3 DECORATION_TOP = {-2.95f, 5.75f, -4.6f};
constexpr eng::Vector3 DECORATION_BOT = {3.0f, -3.15f, -0.5f};

// A positive size forces a square of that side; with the default 0 the renderer keeps the size it
// has on its own.
eng::SpriteRenderer* AddSprite(eng::GameObject* go, const std::string& sprite, float size = 0) {
    auto* r = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite(sprite));
    if (size > 0) r->size = {size, size};
    return r;
}

// A flash that swells and fades, and sparks in the jewel's colour flying outwards.
eng::GameObject* MakeBurst(int id) {
    eng::GameObject* root = eng::World::Create(std::to_string(id));
    eng::GameObject* flash = eng::World::Create("Flash", root->transform());
    eng::SpriteRenderer* glow = AddSprite(flash, "burst_" + std::to_string(id));
    // Both variants start at half scale; the reduced-motion one stays there and only fades.
    flash->transform()->SetLocalScale(eng::Vector3::Uniform(0.5f));
    if (PlayerOptions::ReducedMotion()) {
        // A short soft glow in place of the swelling flash.
        glow->SetColor({1, 1, 1, REDUCED_FLASH_ALPHA});
        eng::Anim::Fade(glow, 0, REDUCED_FLASH_SECONDS);
    } else {
        eng::Anim::Scale(flash->transform(), BURST_FULL_SCALE, 0.45f);
        // The fade ends at 0.15 + 0.4 = 0.55 s, after the swell is done at 0.45 s and together
        // with the sparks, whose move takes 0.55 s and whose fade ends at 0.25 + 0.3 s.
        eng::Anim::Fade(glow, 0, 0.4f).SetDelay(0.15f);
    }
    for (int k = 0; k < SPARKS; ++k) {
        // Six sparks sit 60 degrees apart, starting at 30: k = 0 gives 30, k = 1 gives 90
        // (straight up), k = 5 gives 330. The float 360 keeps the division exact for counts that
        // do not divide it.
        const float angle = (360.0f / SPARKS * k + 30) * eng::DEG2RAD;
        eng::GameObject* spark = eng::World::Create("Spark", root->transform());
        spark->transform()->SetLocalPosition({0, 0, -0.01f});
        eng::SpriteRenderer* r = AddSprite(spark, "jewel_" + std::to_string(id), SPARK_SIZE);
        eng::Vector3 to(std::cos(angle) * SPARK_REACH, std::sin(angle) * SPARK_REACH, -0.01f);
        eng::Anim::LocalMove(spark->transform(), to, 0.55f);
        eng::Anim::Scale(spark->transform(), 0.3f, 0.55f).SetEase(eng::Ease::InQuad);
        eng::Anim::Fade(r, 0, 0.3f).SetDelay(0.25f);
    }
    return root;
}

eng::GameObject* MakeExplosive() {
    eng::GameObject* root = eng::World::Create("Explosive");
    eng::GameObject* fire = eng::World::Create("Fire", root->transform());
    eng::SpriteRenderer* r = AddSprite(fire, "explosion");
    fire->transform()->SetLocalScale(eng::Vector3::Uniform(0.3f));
    eng::Anim::Scale(fire->transform(), 1.2f, 0.35f).SetEase(eng::Ease::OutBack);
    // The fade waits for the 0.35 s growth to finish, so the whole explosion lasts 0.65 s.
    eng::Anim::Fade(r, 0, 0.3f).SetDelay(0.35f);
    return root;
}

// The pulse lives on a child: the board sets the marker's own scale.
eng::GameObject* MakeSuggest() {
    eng::GameObject* root = eng::World::Create("Suggest");
    eng::GameObject* glow = eng::World::Create("Glow", root->transform());
    eng::SpriteRenderer* r = AddSprite(glow, "suggest");
    if (PlayerOptions::ReducedMotion()) return root;
    // Scale and fade share duration, easing and endless yoyo, which keeps them in step: the glow
    // is largest when it is dimmest, and a full pulse takes 1.2 s.
    eng::Anim::Scale(glow->transform(), 1.08f, 0.6f)
        .SetEase(eng::Ease::InOutSine)
        .SetLoops(-1, eng::LoopType::Yoyo);
    eng::Anim::Fade(r, 0.55f, 0.6f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo);
    return root;
}

eng::GameObject* MakeCrack() {
    eng::GameObject* root = eng::World::Create("Crack");
    AddSprite(root, "crack_0_0");
    auto* skeleton = root->AddComponent<eng::SkeletonAnimation>();
    auto* crack = root->AddComponent<CrackController>();
    // Each colour gets its own clip of four frames, 0.4 s a round. The clip takes its name from
    // the controller's mStatus entry at the same index, so the order of mStatus must match the
    // colour number in the art names.
    for (int c = 0; c < JEWEL_KINDS; ++c) {
        std::vector<const eng::Sprite*> frames;
        for (int f = 0; f < CRACK_FRAMES; ++f)
            frames.push_back(UIKit::Sprite("crack_" + std::to_string(c) + "_" + std::to_string(f)));
        skeleton->AddClip(eng::SkeletonClip::Frames(crack->mStatus[c], "", frames, CRACK_FRAME_SECONDS));
    }
    crack->mSkeletonGraphic = skeleton;
    crack->mTransform = root->transform();
    return root;
}

eng::GameObject* MakeBlockEnd() {
    eng::GameObject* root = eng::World::Create("BlockEnd");
    root->AddComponent<BlockEndGame>()->spriteRenderer = AddSprite(root, "end_block");
    return root;
}

eng::GameObject* MakeFlashLight() {
    eng::GameObject* go = eng::World::Create("FlashLight");
    go->transform()->SetPosition(FlashLight::START);
    go->transform()->SetLocalEulerAngles({0, 0, STREAK_ANGLE});
    AddSprite(go, "light_streak")->maskInteraction = eng::MaskInteraction::VisibleInsideMask;
    go->AddComponent<FlashLight>()->mTransform = go->transform();
    return go;
}

// A one-shot wave: the arm swings about its shoulder while the body bobs.
eng::SkeletonClip WaveClip(float armSign) {
    eng::SkeletonClip clip("animation", 1.2f);
    auto& arm = clip.Bone("arm");
    // The sign mirrors the swing: at 0.3 s the arm is at 28 degrees for +1 and at -28 for -1.
    // First and last keys are equal, so the wave ends in the pose it began with, and the last key
    // falls on the clip's 1.2 s length.
    for (auto [t, deg] : {std::pair{0.0f, 0.0f}, {0.3f, 28.0f}, {0.6f, -6.0f}, {0.9f, 22.0f}, {1.2f, 0.0f}})
        arm.rotation.push_back({t, {0, 0, deg * armSign}, eng::Ease::InOutSine});
    auto& body = clip.Bone("body");
    // Height is 2 - s, so the body squashes as it widens: at 0.3 s it is 1.06 wide and 0.94 tall.
    for (auto [t, s] : {std::pair{0.0f, 1.0f}, {0.3f, 1.06f}, {0.6f, 0.98f}, {0.9f, 1.04f}, {1.2f, 1.0f}})
        body.scale.push_back({t, {s, 2 - s, 1}, eng::Ease::InOutSine});
    return clip;
}

eng::SkeletonAnimation* MakeDecoration(const std::string& name, const std::string& art, eng::Vector3 at,
                                       eng::Vector3 shoulder, float armSign) {
    eng::GameObject* root = eng::World::Create(name);
    root->transform()->SetPosition(at);
    root->transform()->SetLocalScale(eng::Vector3::Uniform(DECORATION_SCALE));
    // The child names "body" and "arm" are the bone names used in WaveClip(); rename them
    // together.
    eng::GameObject* body = eng::World::Create("body", root->transform());
    AddSprite(body, art + "_body");
    eng::GameObject* arm = eng::World::Create("arm", root->transform());
    // The arm turns about its own origin, so this offset is the shoulder joint. It is in the
    // root's space: 0.456 becomes about 0.27 units on screen after the 0.6 scale.
    arm->transform()->SetLocalPosition(shoulder);
    AddSprite(arm, art + "_arm");
    auto* skeleton = root->AddComponent<eng::SkeletonAnimation>();
    skeleton->AddClip(WaveClip(armSign));
    skeleton->startingAnimation = "animation";
    skeleton->startingLoop = true;
    root->AddComponent<CustomSkeleton>()->skeletonAnimation = skeleton;
    return skeleton;
}

eng::GameObject* MakePools() {
    eng::GameObject* go = eng::World::Create("Pools");
    auto* pools = go->AddComponent<Pools>();
    for (int id = 0; id < JEWEL_KINDS; ++id) {
        pools->objectPrefabs.push_back(std::to_string(id));
        const eng::Sprite* flash = UIKit::Sprite("burst_" + std::to_string(id));
        // The width is read from the sprite, hence the null check; a missing picture skips only
        // the preparation, and the pool entry stays.
        if (flash) eng::Renderer::Prepare(go, flash, flash->width() * BURST_FULL_SCALE);
    }
    pools->objectPrefabs.push_back("Explosive");
    pools->objectPrefabs.push_back("Suggest");
    return go;
}

}  // namespace

void RegisterEffectTemplates() {
    // The id is captured by value because the stored function can run after the loop variable is
    // gone.
    for (int id = 0; id < JEWEL_KINDS; ++id)
        eng::World::RegisterPrefab(std::to_string(id), [id] { return MakeBurst(id); });
    eng::World::RegisterPrefab("Explosive", MakeExplosive);
    eng::World::RegisterPrefab("Suggest", MakeSuggest);
    eng::World::RegisterPrefab("Crack", MakeCrack);
    eng::World::RegisterPrefab("BlockEnd", MakeBlockEnd);
}

EffectObjects BuildEffects() {
    RegisterEffectTemplates();
    EffectObjects out;
    out.pools = MakePools();
    out.poolCrack = eng::World::Create("PoolCrack");
    out.poolCrack->AddComponent<PoolCrack>()->objectPrefab = "Crack";
    out.poolsBlockEnd = eng::World::Create("PoolsBlockEnd");
    out.poolsBlockEnd->AddComponent<PoolsBlockEnd>()->objectPrefab = "BlockEnd";
    out.flashLight = MakeFlashLight();
    // The two decorations mirror each other: the shoulder lies on opposite sides and the arm sign
    // is reversed.
    out.decorationTop =
        MakeDecoration("DecorationTop", "deco_left", DECORATION_TOP, {0.456f, -0.049f, -0.01f}, 1);
    out.decorationBot =
        MakeDecoration("DecorationBot", "deco_right", DECORATION_BOT, {-0.439f, -0.048f, -0.01f}, -1);
    return out;
}
