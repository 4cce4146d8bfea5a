/*
 * Builds the replay list on the given canvas: a stretched root that carries the ReplayList, and in
 * it a frame with the dimmer and the panel. Only the frame is switched off at the end, so the
 * object with the component stays active while the list is hidden. The rows are made once, with
 * empty texts, and their number k is both their place in the list's vectors and the argument of
 * RowButton.
 */
#include "scenes/ReplayListObjects.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "replay/ReplayLibrary.h"
#include "scenes/UIKit.h"
#include "screens/ReplayList.h"

namespace {

constexpr eng::Vector2 PANEL_SIZE = {640, 1000};
// Rows from under the header down, then the close button under them.
constexpr float FIRST_ROW_Y = 270;
// Rows are 72 high, which leaves 10 between them; row 3 is centred at 270 - 3 * 82 = 24.
constexpr float ROW_STEP = 82;
constexpr eng::Vector2 ROW_SIZE = {580, 72};
constexpr float ROW_TEXT = 22;
constexpr float CLOSE_Y = -400;

// Must be called with k rising from 0, since push_back alone decides the index of a row.
void Row(ReplayList* list, eng::Transform* panel, int k) {
    eng::Image* face = UIKit::Picture("Row" + std::to_string(k), panel, "row_bg",
                                      {0, FIRST_ROW_Y - ROW_STEP * static_cast<float>(k)}, ROW_SIZE);
    UIKit::MakeButton(face, [k] {
        if (ReplayList* l = ReplayList::instance.Get()) l->RowButton(k);
    });
    eng::Text* text =
        UIKit::Label("Text", face->transform(), "", ROW_TEXT, {0, 0}, {ROW_SIZE.x - 30, ROW_SIZE.y});
    list->rows.push_back(face->gameObject());
    list->rowTexts.push_back(text);
}

}  // namespace

void BuildReplayList(eng::Transform* canvas) {
    eng::Transform* root = UIKit::Stretched("ReplayList", canvas)->transform();
    auto* list = root->gameObject()->AddComponent<ReplayList>();
    eng::RectTransform* frame = UIKit::Stretched("Frame", root);
    eng::Image* shade = UIKit::Shade(frame->transform());
    shade->enabled = true;  // shown and hidden with the list
    eng::Image* panel = UIKit::Panel("Panel", frame->transform(), PANEL_SIZE, "REPLAYS");
    // UIKit::Panel returns a hidden panel; here the frame does the hiding, so the panel itself has
    // to be on.
    panel->gameObject()->SetActive(true);
    eng::Transform* p = panel->transform();
    for (size_t k = 0; k < ReplayLibrary::MAX_LISTED; ++k) Row(list, p, static_cast<int>(k));
    list->emptyText = UIKit::Label("Empty", p, ReplayList::EMPTY_TEXT, 30, {0, 100}, {520, 200});
    list->emptyText->wrap = true;
    UIKit::TextButton(
        "ButtonClose", p, "button_green", "CLOSE", {0, CLOSE_Y}, {320, 100},
        [] {
            if (ReplayList* l = ReplayList::instance.Get()) l->SetActive(false);
        },
        "icon_close");
    list->frame = frame->gameObject();
    frame->gameObject()->SetActive(false);
}
