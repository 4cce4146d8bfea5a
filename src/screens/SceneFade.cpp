/*
 * Ties the scene load to the end of the fade, and returns the tween's handle, or an empty one when
 * there was nothing to fade.
 */
#include "screens/SceneFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "game/Manager.h"
#include "screens/UITween.h"

eng::AnimHandle SceneFade::FadeToScene(eng::Image* image, float seconds, const std::string& scene) {
    if (!image) {
        eng::World::LoadScene(scene);
        return {};
    }
    image->gameObject()->SetActive(true);
    image->enabled = true;
    // The name is captured by value, as the caller's string may be gone when the tween ends.
    return UITween::Color(image, eng::Color::Black(), seconds).OnComplete([scene] {
        eng::World::LoadScene(scene);
    });
}

eng::Image* SceneFade::ControllerImage() {
    Manager* manager = Manager::instance.Get();
    return manager ? manager->blackOut : nullptr;
}
