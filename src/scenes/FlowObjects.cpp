#include "scenes/FlowObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"
#include "scenes/UIKit.h"

namespace {

// Over the screens and dialogs; the ads' own overlay stays above it.
constexpr int FADE_CANVAS_ORDER = 1000;
// Centre of the board at rest, in front of the board and the carried pieces.
constexpr eng::Vector3 CAPTION_POS = {0, 0.8f, -5.0f};
constexpr eng::Vector2 CAPTION_SIZE = {5.6f, 2.1f};
// Behind the board, in front of the background.
constexpr float BOOM_LAYER_Z = 40.0f;
constexpr eng::Vector2 BOOM_LAYER_SIZE = {9.6f, 9.6f * 16 / 9};
// The picture is 120 × 140 with the finger tip 32 left of and 60 above its centre; drawn at
// 0.8 unit per 100 pixels, about one cell per finger.
constexpr eng::Vector2 HAND_SIZE = {0.96f, 1.12f};
constexpr eng::Vector3 HAND_TIP_TO_CENTRE = {0.256f, -0.48f, 0};

eng::Image* MakeBlackOut() {
    eng::GameObject* canvasGo = eng::UI::CreateObject("FadeCanvas", nullptr);
    canvasGo->AddComponent<eng::Canvas>()->sortingOrder = FADE_CANVAS_ORDER;
    return eng::UI::CreateShade(canvasGo->transform(), eng::Color::Black(), "BlackOut");
}

eng::SpriteRenderer* MakeCaption() {
    eng::GameObject* go = eng::World::Create("SpriteEnd");
    go->transform()->SetPosition(CAPTION_POS);
    auto* sprite = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("caption_no_moves"));
    sprite->size = CAPTION_SIZE;
    go->SetActive(false);
    return sprite;
}

eng::GameObject* MakeBoomLayer() {
    eng::GameObject* go = eng::World::Create("BoomLayer");
    go->transform()->SetPosition({0, 0, BOOM_LAYER_Z});
    go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("boom_layer"))->size = BOOM_LAYER_SIZE;
    go->SetActive(false);
    return go;
}

eng::Transform* MakeGuidHand() {
    eng::GameObject* go = eng::World::Create("GuidHand");
    eng::GameObject* picture = eng::World::Create("HandPicture", go->transform());
    picture->transform()->SetLocalPosition(HAND_TIP_TO_CENTRE);
    picture->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("hand"))->size = HAND_SIZE;
    go->SetActive(false);
    return go->transform();
}

}  // namespace

FlowObjects BuildFlowObjects() {
    FlowObjects out;
    out.blackOut = MakeBlackOut();
    out.spriteEnd = MakeCaption();
    out.boomLayer = MakeBoomLayer();
    out.guidHand = MakeGuidHand();
    return out;
}
