#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace eng {

// Text drawn in the world at its object's transform, depth-sorted with the sprites.
// `fontSize` is the em height in world units; the text is centred vertically on the object,
// and horizontally centred on it or starting (Left) / ending (Right) at it.
class TextMesh : public Component {
public:
    TextMesh() : Component(Drawable::Text) {}
    explicit TextMesh(std::string t, float size = 0.5f)
        : Component(Drawable::Text), fontSize(size), text_(std::move(t)) {}

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    Color color() const { return color_; }
    void SetColor(Color c);

    float fontSize = 0.5f;
    TextAlign alignment = TextAlign::Center;
    bool bold = true;
    int sortingOrder = 0;
    // An outline of `outlineWidth` world units in `outlineColor`; 0 for none.
    float outlineWidth = 0;
    Color outlineColor = Color::Black();

private:
    std::string text_;
    Color color_ = Color::White();
};

}  // namespace eng
