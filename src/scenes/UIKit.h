#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
struct Sprite;
}  // namespace eng

// Building blocks of the screens' scene data: canvases, pictures, labels, buttons, shades
// and dialog panels in the game's look. Positions and sizes are canvas units (720 × 1280
// reference), relative to the anchor point in the parent.
class UIKit {
public:
    static constexpr eng::Vector2 CENTER = {0.5f, 0.5f};
    static constexpr eng::Color INK = eng::Color::FromBytes(30, 20, 70);
    static constexpr eng::Color GOLD = eng::Color::FromBytes(255, 215, 90);
    static constexpr eng::Color HEADER_INK = eng::Color::FromBytes(95, 50, 10);
    // The yellow band at the top of the panel sprite.
    static constexpr float HEADER_HEIGHT = 125;

    static const eng::Sprite* Sprite(const std::string& name);
    // The keyboard focus mark: a gold ring that rounds as the buttons do.
    static void UseFocusRing();

    static eng::Transform* Canvas(const std::string& name, int sortingOrder);
    static eng::RectTransform* Rect(const std::string& name, eng::Transform* parent, eng::Vector2 pos,
                                    eng::Vector2 size, eng::Vector2 anchor = CENTER);
    // Fills its parent.
    static eng::RectTransform* Stretched(const std::string& name, eng::Transform* parent);
    static eng::Image* Picture(const std::string& name, eng::Transform* parent, const std::string& sprite,
                               eng::Vector2 pos, eng::Vector2 size, eng::Vector2 anchor = CENTER);
    static eng::Text* Label(const std::string& name, eng::Transform* parent, const std::string& text,
                            float fontSize, eng::Vector2 pos, eng::Vector2 size,
                            eng::Color color = eng::Color::White());

    // A pressable picture: `onClick` on release, with the press feedback unless told not to.
    static eng::Button* MakeButton(eng::Image* face, std::function<void()> onClick, bool clickEffect = true,
                                   bool oneClick = false);
    // A wide glossy button with a caption and an optional icon on its left.
    static eng::RectTransform* TextButton(const std::string& name, eng::Transform* parent,
                                          const std::string& sprite, const std::string& caption,
                                          eng::Vector2 pos, eng::Vector2 size, std::function<void()> onClick,
                                          const std::string& icon = "");
    // A round button with a white glyph.
    static eng::RectTransform* IconButton(const std::string& name, eng::Transform* parent,
                                          const std::string& icon, eng::Vector2 pos, float size,
                                          std::function<void()> onClick);

    // A bar that picks 0 to 100 (see eng::Slider), with a gold fill and a round handle.
    static eng::Slider* MakeSlider(const std::string& name, eng::Transform* parent, eng::Vector2 pos,
                                   eng::Vector2 size, std::function<void(int)> onChange);

    // A full-screen dimmer, disabled until its dialog opens.
    static eng::Image* Shade(eng::Transform* parent, float alpha = 0.65f, const std::string& name = "Shade");
    // A dialog panel with its title in the header band, centred, hidden.
    static eng::Image* Panel(const std::string& name, eng::Transform* parent, eng::Vector2 size,
                             const std::string& heading, eng::Vector2 pos = {0, 0});
};
