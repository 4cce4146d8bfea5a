#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace eng {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace eng

// The options dialog, opened from the settings: effects and music volumes, reduced motion,
// text size, a high-contrast board, and the way to the controls screen. Each change applies and is stored at
// once; closing goes back to the settings.
class Options : public eng::Component {
public:
    static inline eng::Weak<Options> instance;

    eng::Image* blackImage = nullptr;
    eng::GameObject* frame = nullptr;
    eng::Slider* effectsSlider = nullptr;
    eng::Slider* musicSlider = nullptr;
    eng::Text* effectsValue = nullptr;
    eng::Text* musicValue = nullptr;
    eng::Text* motionValue = nullptr;
    eng::Text* textSizeValue = nullptr;
    eng::Text* contrastValue = nullptr;

    void Awake() override;
    void Start() override;

    void SetActive(bool isActive);
    bool IsOpen() const;
    void SetEffectsVolume(int percent);
    void SetMusicVolume(int percent);
    void MotionButton();
    void TextSizeButton();
    void ContrastButton();
    // Opens the controls screen over the options.
    void ControlsButton();
    void CloseButton();

private:
    void Show();
    int idPopupBefore_ = 0;
};
