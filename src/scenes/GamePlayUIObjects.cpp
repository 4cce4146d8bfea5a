#include "scenes/GamePlayUIObjects.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "scenes/UIKit.h"
#include "screens/DailyBanner.h"
#include "screens/GamePlayUI.h"
#include "screens/ScoreAndEffect.h"
#include "screens/TutorialHint.h"

namespace {

// The bar lives in the world, like its texts and the settings button drawn over it.
constexpr eng::Vector3 BAR_POS = {0, 5.95f, -4.5f};
constexpr eng::Vector2 BAR_SIZE = {7.6f, 1.3f};
constexpr eng::Vector3 SCORE_POS = {-0.35f, 5.8f, -4.6f};
constexpr eng::Vector3 BEST_CAPTION_POS = {1.55f, 6.15f, -4.6f};
constexpr eng::Vector3 BEST_POS = {1.55f, 5.72f, -4.6f};
constexpr float SCORE_SIZE = 0.72f;
constexpr float BEST_SIZE = 0.42f;
constexpr float CAPTION_SIZE = 0.26f;

// Label colours by jewel id: sky, green, pink, red, purple, orange.
constexpr std::array<eng::Color, 6> JEWEL_COLORS = {
    eng::Color::FromBytes(120, 215, 255), eng::Color::FromBytes(130, 230, 110),
    eng::Color::FromBytes(255, 140, 210), eng::Color::FromBytes(255, 105, 100),
    eng::Color::FromBytes(190, 140, 255), eng::Color::FromBytes(255, 185, 80)};

// The position is in world space even though the text has a parent, so pass where it should
// appear, not an offset. The outline grows with the text: size 0.72 gets a width of 0.0576.
eng::TextMesh* MakeText(const std::string& name, eng::Transform* parent, eng::Vector3 at, float size,
                        const std::string& text) {
    eng::GameObject* go = eng::World::Create(name, parent);
    go->transform()->SetPosition(at);
    auto* mesh = go->AddComponent<eng::TextMesh>(text, size);
    mesh->outlineWidth = size * 0.08f;
    mesh->outlineColor = eng::Color::FromBytes(30, 20, 70);
    return mesh;
}

eng::GameObject* MakeBar() {
    eng::GameObject* go = eng::World::Create("GamePlayUI");
    eng::GameObject* bg = eng::World::Create("Bar", go->transform());
    bg->transform()->SetPosition(BAR_POS);
    bg->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("bar_bg"))->size = BAR_SIZE;
    auto* ui = go->AddComponent<GamePlayUI>();
    ui->txtScore = MakeText("Score", go->transform(), SCORE_POS, SCORE_SIZE, "0");
    MakeText("BestCaption", go->transform(), BEST_CAPTION_POS, CAPTION_SIZE, "BEST")
        ->SetColor(eng::Color::FromBytes(255, 215, 90));
    ui->txtBest = MakeText("Best", go->transform(), BEST_POS, BEST_SIZE, "0");
    return go;
}

// Hidden and at scale 0 until a clear grows it.
eng::GameObject* Resting(eng::GameObject* go) {
    go->transform()->SetLocalScale(eng::Vector3::Uniform(0));
    go->SetActive(false);
    return go;
}

eng::GameObject* MakeScoreAndEffect() {
    eng::GameObject* go = eng::World::Create("ScoreAndEffect");
    auto* se = go->AddComponent<ScoreAndEffect>();
    for (size_t id = 0; id < JEWEL_COLORS.size(); ++id) {
        eng::TextMesh* text = MakeText("Score_" + std::to_string(id), go->transform(), {}, SCORE_SIZE, "0");
        text->SetColor(JEWEL_COLORS[id]);
        se->scores.push_back(Resting(text->gameObject())->transform());
        se->txtScores.push_back(text);
    }
    for (int k = 0; k < 4; ++k) se->effects[k] = UIKit::Sprite("praise_" + std::to_string(k + 2));
    eng::GameObject* praise = eng::World::Create("Praise", go->transform());
    se->sprEffect = praise->AddComponent<eng::SpriteRenderer>(se->effects[0]);
    se->effect = Resting(praise)->transform();
    // The board's background marks its column, on every board size.
    if (const eng::Sprite* board = UIKit::Sprite("board_bg")) se->columnHalfWidth = board->width() / 2;
    return go;
}

// Between the board's top row and the bar, in front of both.
constexpr eng::Vector3 HINT_POS = {0, 4.72f, -4.6f};
constexpr float HINT_SIZE = 0.25f;

eng::GameObject* MakeTutorialHint() {
    eng::GameObject* go = eng::World::Create("TutorialHint");
    auto* hint = go->AddComponent<TutorialHint>();
    // A child, so that hiding the line leaves the component running.
    hint->text = MakeText("Line", go->transform(), HINT_POS, HINT_SIZE, "");
    hint->text->SetColor(eng::Color::FromBytes(255, 236, 170));
    return go;
}

// The daily game's line takes the tutorial's place: a daily game never teaches.
eng::GameObject* MakeDailyBanner() {
    eng::GameObject* go = eng::World::Create("DailyBanner");
    auto* banner = go->AddComponent<DailyBanner>();
    banner->text = MakeText("Line", go->transform(), HINT_POS, HINT_SIZE, "");
    banner->text->SetColor(UIKit::GOLD);
    banner->text->gameObject()->SetActive(false);
    return go;
}

}  // namespace

GamePlayUIObjects BuildGamePlayUI() {
    GamePlayUIObjects out;
    out.gamePlayUI = MakeBar();
    out.scoreAndEffect = MakeScoreAndEffect();
    out.tutorialHint = MakeTutorialHint();
    MakeDailyBanner();
    return out;
}
