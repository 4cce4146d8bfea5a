#include "game/GuideHand.h"

#include "config/Data.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Anim.h"
#include "game/HelpBoard.h"

namespace {

// World points of the finger tip: from the middle tray slot to the board, per board.
struct HandPath {
    eng::Vector3 start;
    eng::Vector3 end;
};
constexpr HandPath HAND_PATHS[HelpBoard::COUNT] = {
    {{0, -4.49f, -3.3f}, {0, 0.61f, -3.3f}},
    {{0, -4.58f, -3.0f}, {0.38f, 0.18f, -3.0f}},
    {{0, -4.44f, -3.0f}, {0, 0.18f, -3.0f}},
    {{0, -4.44f, -3.0f}, {0, 0.18f, -3.0f}},
};
// The hand hovers at this scale, presses down to 1 before it moves and lifts again at the end,
// so each pass of the loop starts where the last one ended.
constexpr float HAND_REST_SCALE = 1.2f;
constexpr float HAND_PRESS_SCALE = 1.0f;

}  // namespace

void GuideHand::Show(bool isActive) {
    sequence_.Kill(false);
    sequence_ = {};
    if (!hand) return;
    const bool show = isActive && Data::countHelp >= 0 && Data::countHelp < HelpBoard::COUNT;
    if (!show) {
        hand->gameObject()->SetActive(false);
        return;
    }
    const HandPath& path = HAND_PATHS[Data::countHelp];
    hand->SetPosition(path.start);
    hand->SetLocalScale(eng::Vector3::Uniform(HAND_REST_SCALE));
    sequence_ = eng::Anim::Sequence()
                    .Append(eng::Anim::Scale(hand, HAND_PRESS_SCALE, 0.3f).SetDelay(0.2f))
                    .Append(eng::Anim::Move(hand, path.end, 1.0f).SetDelay(0.3f))
                    .Append(eng::Anim::Scale(hand, HAND_REST_SCALE, 0.3f).SetDelay(0.5f))
                    .Append(eng::Anim::Move(hand, path.end, 0.7f))
                    .SetEase(eng::Ease::Linear)
                    .SetLoops(-1, eng::LoopType::Restart)
                    .SetOwner(hand->gameObject()->Life());
    hand->gameObject()->SetActive(true);
}
