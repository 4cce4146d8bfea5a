#pragma once
#include <string>

#include "engine/tween/AnimHandle.h"

namespace eng {
class Image;
}

// Leaving a scene: a full-screen image is shown and fades to black, then the next scene
// loads. Without an image the scene loads at once.
class SceneFade {
public:
    static eng::AnimHandle FadeToScene(eng::Image* image, float seconds, const std::string& scene);
    // The board scene's full-screen image, which its game controller hands over when it
    // starts; null elsewhere.
    static void SetControllerImage(eng::Image* image);
    static eng::Image* ControllerImage();
};
