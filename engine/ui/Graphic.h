#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace eng {

// Where a UI object landed this frame: its rectangle in its own space and the map from
// that space to target pixels (origin top-left, y down), plus the clip of its masks.
struct UIPlacement {
    Affine2D m;
    LocalRect rect;
    DrawItem clip;  // only the clip fields are used
    int targetW = 0, targetH = 0;
};

// Something a canvas draws and hit-tests. Parent before children is the draw order;
// inactive objects and disabled graphics are neither drawn nor hit.
class Graphic : public Component {
public:
    Graphic() : Component(UiPart::Graphic) {}
    Color color() const { return color_; }
    void SetColor(Color c);
    // Receives pointer hits (and so blocks what lies under it).
    bool raycastTarget = true;

    // Bumped by every visible-state setter of the UI.
    static unsigned long changeCounter;

    virtual void Emit(std::vector<DrawItem>& out, const UIPlacement& p) const = 0;
    virtual bool Raycast(Vector2 local, const LocalRect& rect) const;
    RectTransform* rectTransform() const;

protected:
    Color color_ = Color::White();
};

// A sprite stretched over the rectangle (Simple), nine-sliced (Sliced: the borders keep
// their size, the middle stretches) or cut by fillAmount (Filled). With no sprite it is a
// solid rectangle of its colour (a shade, a bar).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;  // sprite pixels
    };

    Image() = default;
    explicit Image(const Sprite* s) : sprite_(s) {}

    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* s);
    // The rectangle takes the sprite's size in canvas units.
    void SetNativeSize();

    Type type = Type::Simple;
    bool preserveAspect = false;
    // With preserveAspect: the sprite covers the rectangle (its overflow is cut by the
    // screen) instead of fitting inside it. A background that fills any window shape.
    bool envelope = false;
    Border border;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: fills from the left / bottom; 1: from the right / top
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

    void Emit(std::vector<DrawItem>& out, const UIPlacement& p) const override;

private:
    const Sprite* sprite_ = nullptr;
    float fillAmount_ = 1;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
TextAlign HorizontalOf(TextAnchor a);
VAlign VerticalOf(TextAnchor a);

// A text laid out in the rectangle. Text does not take pointer hits unless asked.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    explicit Text(std::string t, float size = 36) : Text() {
        text_ = std::move(t);
        fontSize = size;
    }

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);

    float fontSize = 36;  // canvas units
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = false;       // wrap lines at the rectangle's width
    bool keepsSize = false;  // not grown by interfaceScale (a text packed tight by its neighbours)
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    bool shadow = false;
    Vector2 shadowOffset{2, -2};
    Color shadowColor{0, 0, 0, 0.5f};

    // The player's text size for every text of the interface (1 is as designed). A larger
    // size grows each text only as far as its rectangle's width allows (and a little past
    // its height), so that nothing is cut off or runs into its neighbours.
    static float interfaceScale;
    static void SetInterfaceScale(float scale);

    void Emit(std::vector<DrawItem>& out, const UIPlacement& p) const override;
    // The laid-out block of the current text (the caret goes after it).
    TextPlacement Measure(const UIPlacement& p) const;
    // The font size drawn in this placement: fontSize grown by interfaceScale where it fits.
    float DrawnSize(const UIPlacement& p) const;

private:
    TextParams Params(const UIPlacement& p) const;
    TextPlacement MeasureAt(const UIPlacement& p, float size) const;
    std::string text_;
};

// Clips this object and its children to its rectangle (its bounding box on screen).
class RectMask2D : public Component {
public:
    RectMask2D() : Component(UiPart::Clip) {}
};

}  // namespace eng
