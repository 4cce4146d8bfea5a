/*
 * Makes the special items and the round's clock out of engine objects and hooks their parts up to
 * the components that drive them. The four item makers are handed over as named templates, while
 * the three pools and the clock are created at once. Each maker fills in the sprite, text and
 * child fields its component declares, so a part added here has to be wired to its field as well.
 * Objects that must start hidden are switched off after they are wired.
 */
#include "scenes/ItemObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "items/Bomb.h"
#include "items/PoolAddTime.h"
#include "items/PoolsBomb.h"
#include "items/PoolsRocket.h"
#include "items/Rocket.h"
#include "items/RocketFly.h"
#include "items/TimeAdd.h"
#include "items/TimeCount.h"
#include "scenes/UIKit.h"

namespace {

constexpr float ITEM_SIZE = 0.8f;
// Counts sit just in front of their item, on its dark centre.
constexpr float COUNT_Z = -0.02f;
constexpr float COUNT_SIZE = 0.34f;
constexpr eng::Vector3 BOMB_COUNT_POS = {-0.03f, -0.06f, COUNT_Z};
constexpr eng::Vector3 JEWEL_COUNT_POS = {0, -0.02f, COUNT_Z};
// A new rocket grows from this to the board's block scale.
constexpr float ROCKET_START_SCALE = 0.3f;
constexpr eng::Vector2 FLY_SIZE = {0.6f, 1.2f};
constexpr eng::Vector2 TRAIL_SIZE = {0.4f, 2.2f};
// The trail hangs behind the rocket's nozzle, just behind the rocket itself.
constexpr eng::Vector3 TRAIL_POS = {0, -1.45f, 0.01f};
// The clock: its dial over TimeAdd::CLOCK_POINT, where collected jewels fly.
constexpr eng::Vector2 FRAME_SIZE = {3.6f, 0.7f};
constexpr float DIAL_X = -1.42f;
// The frame is moved right by the dial's own offset so that the dial lands on the point: with
// DIAL_X at -1.42 the frame's centre is 1.42 to the right of CLOCK_POINT, and the dial text at
// local x -1.42 falls back on it.
constexpr eng::Vector3 FRAME_POS = {TimeAdd::CLOCK_POINT.x - DIAL_X, TimeAdd::CLOCK_POINT.y,
                                    TimeAdd::CLOCK_POINT.z};
constexpr float BAR_CENTRE_X = 0.38f;
// Smaller z is nearer the viewer. The bar lies 0.01 in front of the frame and the time text, at
// twice this, 0.02 in front.
constexpr float BAR_Z = -0.01f;
constexpr float TIME_SIZE = 0.2f;
constexpr float BONUS_SIZE = 0.36f;
const eng::Color INK = eng::Color::FromBytes(28, 15, 68);
const eng::Color BONUS_GREEN = eng::Color::FromBytes(120, 255, 190);

// The position is local to the parent, so the text follows its item when that moves or scales. It
// starts empty, and the outline grows with the size: 0.34 gives about 0.041.
eng::TextMesh* CountText(eng::Transform* parent, eng::Vector3 at, float size, eng::Color color) {
    eng::GameObject* go = eng::World::Create("Count", parent);
    go->transform()->SetLocalPosition(at);
    auto* text = go->AddComponent<eng::TextMesh>("", size);
    text->SetColor(color);
    text->outlineWidth = size * 0.12f;
    text->outlineColor = INK;
    return text;
}

eng::SpriteRenderer* SpriteChild(const std::string& name, eng::Transform* parent, const std::string& sprite,
                                 eng::Vector2 size) {
    eng::GameObject* go = eng::World::Create(name, parent);
    auto* r = go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite(sprite));
    r->size = size;
    return r;
}

eng::GameObject* MakeBomb() {
    eng::GameObject* go = eng::World::Create("Bomb");
    auto* bomb = go->AddComponent<Bomb>();
    bomb->spriteIdle = UIKit::Sprite("bomb");
    bomb->spriteHot = UIKit::Sprite("bomb_hot");
    bomb->body = SpriteChild("Body", go->transform(), "bomb", {ITEM_SIZE, ITEM_SIZE});
    bomb->txtCount = CountText(go->transform(), BOMB_COUNT_POS, COUNT_SIZE, eng::Color::White());
    // Only the text's own object is switched off; the Bomb component on the parent stays active.
    bomb->txtCount->gameObject()->SetActive(false);
    return go;
}

eng::GameObject* MakeRocket() {
    eng::GameObject* go = eng::World::Create("Rocket");
    go->AddComponent<Rocket>();
    go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("rocket"))->size = {ITEM_SIZE, ITEM_SIZE};
    // The sprite is on the root, so the root's scale shrinks it too: 0.8 × 0.3 makes a new rocket
    // 0.24 wide.
    go->transform()->SetLocalScale(eng::Vector3::Uniform(ROCKET_START_SCALE));
    return go;
}

eng::GameObject* MakeRocketFly() {
    eng::GameObject* go = eng::World::Create("RocketFly");
    go->AddComponent<RocketFly>();
    SpriteChild("Trail", go->transform(), "rocket_trail", TRAIL_SIZE)
        ->transform()
        ->SetLocalPosition(TRAIL_POS);
    SpriteChild("Body", go->transform(), "rocket_fly", FLY_SIZE);
    return go;
}

eng::GameObject* MakeTimeAdd() {
    eng::GameObject* go = eng::World::Create("TimeAdd");
    auto* jewel = go->AddComponent<TimeAdd>();
    go->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("time_jewel"))->size = {ITEM_SIZE, ITEM_SIZE};
    jewel->txtCount = CountText(go->transform(), JEWEL_COUNT_POS, COUNT_SIZE, eng::Color::White());
    jewel->txtCount->gameObject()->SetActive(false);
    return go;
}

void MakeClock() {
    eng::GameObject* go = eng::World::Create("TimeCount");
    auto* clock = go->AddComponent<TimeCount>();
    eng::GameObject* frame = eng::World::Create("Frame", go->transform());
    frame->transform()->SetPosition(FRAME_POS);
    frame->AddComponent<eng::SpriteRenderer>(UIKit::Sprite("clock_frame"))->size = FRAME_SIZE;
    clock->frame = frame;
    clock->sprRender =
        SpriteChild("Bar", frame->transform(), "time_bar", {TimeCount::BAR_WIDTH, TimeCount::BAR_HEIGHT});
    clock->sprRender->transform()->SetLocalPosition({BAR_CENTRE_X, 0, BAR_Z});
    clock->barSprite = UIKit::Sprite("time_bar");
    clock->barLowSprite = UIKit::Sprite("time_bar_low");
    // The left edge of the full bar, in the frame's local x. It is derived from the bar's centre,
    // so both have to change together.
    clock->barLeft = BAR_CENTRE_X - TimeCount::BAR_WIDTH / 2;
    clock->txtTime = CountText(frame->transform(), {DIAL_X, -0.01f, BAR_Z * 2}, TIME_SIZE, clock->timeColor);
    clock->addTime = CountText(frame->transform(), TimeCount::BONUS_START, BONUS_SIZE, BONUS_GREEN);
    clock->addTime->gameObject()->SetActive(false);
    // The frame is hidden rather than the TimeCount object, which keeps the component active while
    // bar, dial text and bonus text all disappear with their parent.
    frame->SetActive(false);
}

}  // namespace

void RegisterItemTemplates() {
    eng::World::RegisterPrefab("Bomb", MakeBomb);
    eng::World::RegisterPrefab("Rocket", MakeRocket);
    eng::World::RegisterPrefab("RocketFly", MakeRocketFly);
    eng::World::RegisterPrefab("TimeAdd", MakeTimeAdd);
}

// Templates come first, so their names are known before any pool exists to ask for them.
void BuildItemObjects() {
    RegisterItemTemplates();
    eng::World::Create("PoolsBomb")->AddComponent<PoolsBomb>();
    eng::World::Create("PoolsRocket")->AddComponent<PoolsRocket>();
    eng::World::Create("PoolAddTime")->AddComponent<PoolAddTime>();
    MakeClock();
}
