/*
 * Fades an image to black and loads the next scene when the fade completes. The board's image is
 * remembered through a weak handle, so once destroyed it reads back as null.
 */
#include "screens/SceneFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "screens/UITween.h"

eng::AnimHandle SceneFade::FadeToScene(eng::Image* image, float seconds, const std::string& scene) {
    if (!image) {
        eng::World::LoadScene(scene);
        return {};
    }
    image->gameObject()->SetActive(true);
    image->enabled = true;
    // The callback copies the name, since the caller's string may be gone by then.
    return UITween::Color(image, eng::Color::Black(), seconds).OnComplete([scene] {
        eng::World::LoadScene(scene);
    });
}

namespace {

eng::Weak<eng::Image>& Controller() {
    static eng::Weak<eng::Image> image;
    return image;
}

}  // namespace

void SceneFade::SetControllerImage(eng::Image* image) {
    Controller() = image ? image->WeakSelf<eng::Image>() : eng::Weak<eng::Image>();
}

eng::Image* SceneFade::ControllerImage() {
    return Controller().Get();
}
