/*
 * Makes the UI objects that screens are put together from; each call creates the object, places it
 * and adds its components. The helpers build on one another: Rect anchors an object, Picture and
 * Label put a graphic on it, MakeButton makes a picture pressable, and the larger widgets combine
 * these. Pictures ignore presses by default, so the one part of a widget that should react turns
 * raycastTarget on. Shades and panels come back hidden, and the caller shows them.
 */
#include "scenes/UIKit.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "screens/ButtonClickEffect.h"

namespace {

// Borders of the panel sprite that keep their size when it is stretched.
constexpr eng::Image::Border PANEL_BORDER = {40, 60, 40, 130};
constexpr eng::Image::Border BUTTON_BORDER = {50, 50, 50, 50};
// The ring's corners as round as the buttons' (their height is about twice their radius).
constexpr float FOCUS_RING_BORDER = 52;
constexpr float FOCUS_RING_MARGIN = 12;
// Glyph size as a share of the button's height: a button 100 high gets an icon of 62.
constexpr float ICON_SHARE = 0.62f;
constexpr float CAPTION_MARGIN = 22;

}  // namespace

// Names are given without the folder: "icon_save" loads "Sprites/icon_save".
const eng::Sprite* UIKit::Sprite(const std::string& name) {
    return eng::Resources::LoadSprite("Sprites/" + name);
}

// Made without a parent, so each canvas is a root object, and its sorting order places it among
// the other canvases.
eng::Transform* UIKit::Canvas(const std::string& name, int sortingOrder) {
    eng::GameObject* go = eng::UI::CreateObject(name, nullptr);
    go->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    return go->transform();
}

// Both anchors are the same point, so sizeDelta is the real size and does not follow the parent's;
// pos is the offset from that point.
eng::RectTransform* UIKit::Rect(const std::string& name, eng::Transform* parent, eng::Vector2 pos,
                                eng::Vector2 size, eng::Vector2 anchor) {
    eng::RectTransform* rt = eng::UI::RectOf(eng::UI::CreateObject(name, parent));
    rt->SetAnchors(anchor, anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

eng::RectTransform* UIKit::Stretched(const std::string& name, eng::Transform* parent) {
    eng::RectTransform* rt = eng::UI::RectOf(eng::UI::CreateObject(name, parent));
    rt->Stretch();
    return rt;
}

eng::Image* UIKit::Picture(const std::string& name, eng::Transform* parent, const std::string& sprite,
                           eng::Vector2 pos, eng::Vector2 size, eng::Vector2 anchor) {
    eng::RectTransform* rt = Rect(name, parent, pos, size, anchor);
    // An empty name means no sprite at all, which gives a plain rectangle for SetColor, and Sprite
    // is not asked to load it.
    auto* image = rt->gameObject()->AddComponent<eng::Image>(sprite.empty() ? nullptr : Sprite(sprite));
    image->raycastTarget = false;
    return image;
}

eng::Text* UIKit::Label(const std::string& name, eng::Transform* parent, const std::string& text,
                        float fontSize, eng::Vector2 pos, eng::Vector2 size, eng::Color color) {
    eng::RectTransform* rt = Rect(name, parent, pos, size);
    auto* label = rt->gameObject()->AddComponent<eng::Text>(text, fontSize);
    label->SetColor(color);
    // The outline grows with the letters: 2.1 at size 30. Callers that want another width set it
    // afterwards, as Panel does.
    label->outlineWidth = fontSize * 0.07f;
    label->outlineColor = INK;
    return label;
}

// Sets static fields of FocusNavigator, so the mark changes for all screens at once.
void UIKit::UseFocusRing() {
    eng::FocusNavigator::markColor = GOLD;
    eng::FocusNavigator::markSprite = Sprite("focus_ring");
    eng::FocusNavigator::markBorder = FOCUS_RING_BORDER;
    eng::FocusNavigator::markMargin = FOCUS_RING_MARGIN;
}

// Takes a finished picture and makes its object pressable; Picture left raycastTarget off, and
// without it the button would get no presses.
eng::Button* UIKit::MakeButton(eng::Image* face, std::function<void()> onClick, bool clickEffect,
                               bool oneClick) {
    face->raycastTarget = true;
    auto* button = face->gameObject()->AddComponent<eng::Button>();
    button->onClick.AddListener(std::move(onClick));
    // Added after the Button, because ButtonClickEffect looks for one on its own object when it
    // wakes.
    if (clickEffect) face->gameObject()->AddComponent<ButtonClickEffect>()->oneClick = oneClick;
    return button;
}

eng::RectTransform* UIKit::TextButton(const std::string& name, eng::Transform* parent,
                                      const std::string& sprite, const std::string& caption, eng::Vector2 pos,
                                      eng::Vector2 size, std::function<void()> onClick,
                                      const std::string& icon) {
    eng::Image* face = Picture(name, parent, sprite, pos, size);
    face->type = eng::Image::Type::Sliced;
    face->border = BUTTON_BORDER;
    MakeButton(face, std::move(onClick));
    // Example for 320 by 100 with an icon: the icon is 62 wide and centred at -105, so the text
    // starts at -74 and ends at 138, which makes a caption 212 wide centred at 32. Without an icon
    // the text runs from -138 to 138, centred at 0.
    const float iconSize = size.y * ICON_SHARE;
    float textLeft = -size.x / 2 + CAPTION_MARGIN;
    if (!icon.empty()) {
        const float iconX = -size.x / 2 + size.y * 0.55f;
        Picture("Icon", face->transform(), icon, {iconX, 4}, {iconSize, iconSize});
        textLeft = iconX + iconSize / 2;
    }
    // The caption is centred in what the icon leaves free.
    const float textRight = size.x / 2 - CAPTION_MARGIN;
    Label("Caption", face->transform(), caption, size.y * 0.34f, {(textLeft + textRight) / 2, 4},
          {textRight - textLeft, size.y});
    return face->rectTransform();
}

eng::RectTransform* UIKit::IconButton(const std::string& name, eng::Transform* parent,
                                      const std::string& icon, eng::Vector2 pos, float size,
                                      std::function<void()> onClick) {
    eng::Image* face = Picture(name, parent, "button_round", pos, {size, size});
    MakeButton(face, std::move(onClick));
    // The glyph sits slightly above the middle, 2.52 up on a button of 84. Its name "Icon" is used
    // to find it again, so keep it.
    Picture("Icon", face->transform(), icon, {0, size * 0.03f}, {size * ICON_SHARE, size * ICON_SHARE});
    return face->rectTransform();
}

// The track object holds the Slider and takes the presses; the fill and the handle on top keep
// Picture's default and let them through.
eng::Slider* UIKit::MakeSlider(const std::string& name, eng::Transform* parent, eng::Vector2 pos,
                               eng::Vector2 size, std::function<void(int)> onChange) {
    eng::Image* track = Picture(name, parent, "progress_bg", pos, size);
    track->raycastTarget = true;
    eng::Image* fill = Picture("Fill", track->transform(), "progress_fill", {0, 0}, size);
    fill->type = eng::Image::Type::Filled;
    // The handle is larger than the bar is high: 44 on a bar of 20.
    const float knob = size.y * 2.2f;
    eng::RectTransform* handle =
        Picture("Handle", track->transform(), "button_round", {0, 0}, {knob, knob})->rectTransform();
    auto* slider = track->gameObject()->AddComponent<eng::Slider>();
    slider->fill = fill;
    slider->handle = handle;
    slider->onValueChanged.AddListener(std::move(onChange));
    return slider;
}

eng::Image* UIKit::Shade(eng::Transform* parent, float alpha, const std::string& name) {
    eng::Image* shade = eng::UI::CreateShade(parent, {0.02f, 0.0f, 0.08f, alpha}, name);
    // Only the image is disabled and its object stays active, so showing the shade means setting
    // enabled, not SetActive.
    shade->enabled = false;
    return shade;
}

eng::Image* UIKit::Panel(const std::string& name, eng::Transform* parent, eng::Vector2 size,
                         const std::string& heading, eng::Vector2 pos) {
    eng::Image* panel = Picture(name, parent, "panel", pos, size);
    panel->type = eng::Image::Type::Sliced;
    panel->border = PANEL_BORDER;
    // The panel takes presses so that nothing under it reacts through its gaps.
    panel->raycastTarget = true;
    // Centres the title in the header band, 4 up: in a panel 1000 high that is 500 - 62.5 + 4 =
    // 441.5.
    eng::Text* title = Label("Heading", panel->transform(), heading, 46,
                             {0, size.y / 2 - HEADER_HEIGHT / 2 + 4}, {size.x - 100, HEADER_HEIGHT});
    // Dark letters with a light outline, the reverse of Label's default, and a fixed width of 2 in
    // place of 46 * 0.07 = 3.22.
    title->SetColor(HEADER_INK);
    title->outlineColor = eng::Color::FromBytes(255, 240, 190);
    title->outlineWidth = 2;
    // Switches off the whole object, so children added later by the caller stay hidden with it
    // until it is activated.
    panel->gameObject()->SetActive(false);
    return panel;
}
